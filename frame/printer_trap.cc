/*
 * Joins the retrying print helpers to the installed problem reporter; when they give up, both
 * entry points set quitRequested and return false.
 */
#include "frame/printer_trap.h"

#include "frame/screen_context.h"
#include "frame/toolbox/print_retry.h"

namespace vlm {
namespace {

PrintRetry retryOf(ScreenContext ctx) {
  // Captured by value, since a reference to this parameter would dangle once retryOf returns.
  return PrintRetry{ctx.toolbox, ctx.platform.printer, [ctx](int code) {
                      return ctx.frame.problemReporter != nullptr &&
                             ctx.frame.problemReporter->reportProblem(code);
                    }};
}

}  // namespace

bool printThroughTrap(ScreenContext ctx, std::string_view bytes) {
  if (printWithRetry(retryOf(ctx), bytes)) return true;
  ctx.state.quitRequested = true;
  return false;
}

bool endPrintJobThroughTrap(ScreenContext ctx) {
  if (endJobWithRetry(retryOf(ctx))) return true;
  ctx.state.quitRequested = true;
  return false;
}

}  // namespace vlm
