// VLMOVL: shows the PCX picture named on the command line full-screen and waits for a key.
//
// Start: reset the mouse, detect the adapter (a lone Hercules card needs its graphics
// driver), pick the message colours (monochrome unless an EGA or VGA colour screen is
// found, or when "/B" is given), set up the screen for the adapter found, then show the
// picture (".PCX" is added to a name without a ".") and " Push any key... " on row 25.
// When there is no picture to show (no name, no such file, a file that cannot be read or
// is no run-length coded PCX picture) the prompt's line says why after the prompt.
#ifndef VLM_VIEWER_VIEWER_H_
#define VLM_VIEWER_VIEWER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/graphics/graphics_adapter.h"
#include "platform/graphics/graphics_display.h"
#include "platform/graphics/video_bios.h"

namespace vlm::viewer {

inline constexpr std::string_view kNoFileName = "No filename for graphics image";
inline constexpr std::string_view kPushAnyKey = " Push any key... ";
// Why no picture is shown, said after the prompt on row 25 (after the file's name).
inline constexpr std::string_view kFileNotFound = "file not found";
inline constexpr std::string_view kFileUnreadable = "the file cannot be read";
inline constexpr std::string_view kNotPcx = "not a PCX picture";
inline constexpr std::string_view kUnsupportedEncoding = "unsupported encoding";
inline constexpr std::string_view kHerculesDriverNeeded =
    "The Hercules graphics driver must be loaded before VLMOVL is run.";
inline constexpr std::string_view kPressAnyKeyToEnd = "Press any key to end.";
inline constexpr std::string_view kGraphicsRequired = "Graphics adapter required.";

// Text attributes of the viewer's own messages.
struct MessageSet {
  uint8_t prompt;
  uint8_t notice;
};
inline constexpr MessageSet kMonochromeMessages{0x0F, 0x07};
inline constexpr MessageSet kColourMessages{0x0E, 0x0C};

struct ViewerMachine {
  platform::Console& console;
  platform::DosFiles& files;
  platform::GraphicsAdapter& card;
  platform::VideoBios& bios;  // answers the adapter probes (usually the card itself)
  platform::GraphicsDisplay& display;
};

struct ViewerOutcome {
  int exitCode = 0;
  // A message the program ended with, for repeating once the screen is given back.
  std::string message;
};

// Sets up the screen for an adapter code and returns the code the rest of the run uses
// (640 x 480 monochrome goes on as a colour VGA; codes without a set-up of their own get
// the EGA 640 x 350 one), or -1 when no graphics can be shown.
int setUpScreen(int adapterCode, platform::GraphicsAdapter& card);

ViewerOutcome runViewer(std::string_view commandLine, ViewerMachine& machine);

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_VIEWER_H_
