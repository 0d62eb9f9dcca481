#include "frame/printer_trap.h"

#include "frame/screen_context.h"
#include "frame/toolbox/print_retry.h"

namespace vlm {
namespace {

PrintRetry retryOf(ScreenContext app) {
  return PrintRetry{app.toolbox, app.platform.printer, [app](int code) {
                      return app.actions.problemReport && app.actions.problemReport(code);
                    }};
}

}  // namespace

bool printThroughTrap(ScreenContext app, std::string_view bytes) {
  if (printWithRetry(retryOf(app), bytes)) return true;
  app.state.quitRequested = true;
  return false;
}

bool endPrintJobThroughTrap(ScreenContext app) {
  if (endJobWithRetry(retryOf(app))) return true;
  app.state.quitRequested = true;
  return false;
}

}  // namespace vlm
