// VLMSETUP: installs the system from the distribution folder it is started in.
#include "frame/toolbox/toolbox.h"
#include "installer/installer.h"
#include "platform/terminal/terminal_machine.h"

int main() {
  using namespace vlm;
  platform::TerminalMachine terminal("VLMSETUP");
  if (!terminal.ok()) return 1;
  Toolbox tb(terminal.platform());
  InstallOutcome outcome = runInstaller(tb);
  return outcome == InstallOutcome::kComplete || outcome == InstallOutcome::kEscaped ? 0 : 1;
}
