// VLMOVL: the picture viewer. The command line names the PCX picture to show.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/dos_files.h"
#include "platform/graphics/graphics_adapter.h"
#include "platform/graphics/graphics_display.h"
#include "platform/terminal/terminal_console.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  using namespace vlm;
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  platform::DosFiles files = platform::DosFiles::fromEnvironment();
  std::unique_ptr<platform::GraphicsDisplay> display = platform::graphicsDisplayFromEnvironment();
  viewer::ViewerOutcome outcome;
  {
    platform::TerminalConsole console;
    if (!console.ok()) {
      std::fprintf(stderr, "VLMOVL: %s\n", console.error().c_str());
      return 1;
    }
    platform::GraphicsAdapter card(console.adapterType() == 6);
    viewer::ViewerMachine machine{console, files, card, card, *display};
    outcome = viewer::runViewer(commandLine, machine);
  }
  // The terminal is ours again: repeat the last words where the user can read them.
  if (!outcome.message.empty()) std::fprintf(stderr, "VLMOVL: %s\n", outcome.message.c_str());
  return outcome.exitCode;
}
