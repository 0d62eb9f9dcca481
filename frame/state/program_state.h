// The program-wide state that the main module owns for the whole run and hands to every
// module by reference. Plain data; modules add what they share here.
#ifndef VLM_FRAME_STATE_PROGRAM_STATE_H_
#define VLM_FRAME_STATE_PROGRAM_STATE_H_

#include <cstdint>
#include <string>

#include "frame/state/modes.h"

namespace vlm {

// Named colours every screen draws with (text-mode colour numbers 0-15).
struct ColourRoles {
  int textFore = 7;
  int textBack = 0;
  int accentFore = 7;
  int fieldBack = 0;
  int barBack = 7;
  int frameFore = 7;
  int memoBack = 7;
  // The two arguments of the text-pointer shape.
  int pointerA = -2;
  int pointerB = -2;
};

struct ProgramState {
  std::string catalogName = "CATALOG";
  std::string dataFileName = "CATALOG.DAT";
  std::string formatFileName = "CATALOG.SET";
  std::string memoFileName = "CATALOG.MEM";
  std::string macroFileName = "CATALOG.MCR";

  int16_t screenMode = kModeMainScreen;
  int16_t outputDestination = kToMonitor;
  int16_t beepOn = 0;
  bool mousePresent = false;
  std::string commandTail;

  ColourRoles colours;
  int colourScheme = 0;  // scheme number s: 0 monochrome, 1..5 colour schemes

  // True while a quick view collects its list (the mode label on row 2 is then left alone).
  bool quickViewCollecting = false;

  // Set by the exit item; the key loop ends the program when it sees it.
  bool quitRequested = false;
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_PROGRAM_STATE_H_
