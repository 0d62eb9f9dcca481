// What the terminal can do: whether it can show the screen at all, colours, cursor
// shapes, mouse. Read once from the environment and the terminfo entry of TERM.
#ifndef VLM_PLATFORM_TERMINAL_TERMINAL_CAPS_H_
#define VLM_PLATFORM_TERMINAL_TERMINAL_CAPS_H_

#include <string>

#include "platform/terminal/screen_writer.h"

namespace vlm::platform {

// The facts the choice is made from.
struct TerminalTraits {
  std::string term;            // TERM
  std::string colorTerm;       // COLORTERM
  bool monoRequested = false;  // VLM_MONO=1, or NO_COLOR set to any value but ""
  bool terminfoFound = false;
  int colours = -1;               // terminfo "colors"
  bool rgb = false;               // terminfo "RGB" (direct colour)
  bool cursorShapes = false;      // terminfo "Ss"
  bool cursorAddressing = false;  // terminfo "cup"
  std::string enterScreen;        // terminfo "smcup"
  std::string leaveScreen;        // terminfo "rmcup"
};

struct TerminalCaps {
  // The terminal can place the cursor anywhere on the screen; without that the screen
  // cannot be drawn, and refusal says why and which TERM would do.
  bool usable = true;
  std::string refusal;
  ColourMode colourMode = ColourMode::kAnsi16;
  bool mouse = false;
  bool cursorShapes = false;
  // The terminal is asked to tell Ctrl-ENTER from Ctrl-J (xterm's modifyOtherKeys level 1
  // and the first flag of the kitty keyboard protocol); a terminal that knows neither
  // ignores the request. Not sent to consoles that would take it for something else.
  bool keyboardModes = false;
  std::string enterScreen;
  std::string leaveScreen;
};

TerminalCaps chooseCaps(const TerminalTraits& traits);

// Reads the traits of the terminal on fd (environment and terminfo).
TerminalTraits readTraits(int fd);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_TERMINAL_TERMINAL_CAPS_H_
