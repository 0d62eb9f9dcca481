#include "frame/printer_trap.h"

#include "frame/state/app.h"
#include "frame/toolbox/print_retry.h"

namespace vlm {
namespace {

PrintRetry retryOf(App& app) {
  return PrintRetry{app.toolbox, app.platform.printer, [&app](int code) {
                      return app.actions.problemReport && app.actions.problemReport(code);
                    }};
}

}  // namespace

bool printThroughTrap(App& app, std::string_view bytes) {
  if (printWithRetry(retryOf(app), bytes)) return true;
  app.state.quitRequested = true;
  return false;
}

bool endPrintJobThroughTrap(App& app) {
  if (endJobWithRetry(retryOf(app))) return true;
  app.state.quitRequested = true;
  return false;
}

}  // namespace vlm
