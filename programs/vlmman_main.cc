// VLMMAN: prints the user manual VLM.DOC and the order form ORDER.FRM of the current
// folder on the printer VLM prints on.
#include <cstdio>
#include <memory>

#include "frame/toolbox/toolbox.h"
#include "manual/manual_printer.h"
#include "platform/command_processor.h"
#include "platform/dos_files.h"
#include "platform/printer.h"
#include "platform/terminal/terminal_console.h"

int main() {
  using namespace vlm;
  platform::TerminalConsole console;
  if (!console.ok()) {
    std::fprintf(stderr, "VLMMAN: %s\n", console.error().c_str());
    return 1;
  }
  platform::DosFiles files = platform::DosFiles::fromEnvironment();
  std::unique_ptr<platform::Printer> printer = platform::printerFromEnvironment();
  platform::HostCommandProcessor commands(console);
  platform::Platform machine{console, files, *printer, commands};
  Toolbox tb(machine);
  ManualOutcome outcome = runManualPrinter(tb, *printer);
  if (outcome == ManualOutcome::kComplete) tb.waitTicks(18);
  return 0;
}
