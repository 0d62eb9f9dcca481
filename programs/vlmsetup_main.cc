// VLMSETUP: installs the system from the distribution folder it is started in.
#include <cstdio>
#include <memory>

#include "frame/toolbox/toolbox.h"
#include "installer/installer.h"
#include "platform/command_processor.h"
#include "platform/dos_files.h"
#include "platform/printer.h"
#include "platform/terminal/terminal_console.h"

int main() {
  using namespace vlm;
  // The console comes first because the command processor and the machine are built on it; locals
  // are destroyed in reverse order, so it outlives them.
  platform::TerminalConsole console;
  if (!console.ok()) {
    std::fprintf(stderr, "VLMSETUP: %s\n", console.error().c_str());
    return 1;
  }
  platform::DosFiles files = platform::DosFiles::fromEnvironment();
  std::unique_ptr<platform::Printer> printer = platform::printerFromEnvironment();
  platform::HostCommandProcessor commands(console);
  platform::Platform machine{console, files, *printer, commands};
  Toolbox tb(machine);
  InstallOutcome outcome = runInstaller(tb);
  // Leaving with escape counts as success: it exits with 0 like a complete installation, other
  // outcomes with 1.
  return outcome == InstallOutcome::kComplete || outcome == InstallOutcome::kEscaped ? 0 : 1;
}
