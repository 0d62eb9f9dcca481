// VLMMAN: prints the user manual VLM.DOC and the order form ORDER.FRM of the current
// folder on the printer VLM prints on.
#include "frame/toolbox/toolbox.h"
#include "manual/manual_printer.h"
#include "platform/terminal/terminal_machine.h"

int main() {
  using namespace vlm;
  platform::TerminalMachine terminal("VLMMAN");
  if (!terminal.ok()) return 1;
  Toolbox tb(terminal.platform());
  ManualOutcome outcome = runManualPrinter(tb, terminal.printer());
  if (outcome == ManualOutcome::kComplete) tb.waitTicks(18);
  return 0;
}
