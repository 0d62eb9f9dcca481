/*
 * Puts closures into the program's actions, so a caller holding those can run this module's
 * operations.
 */
#include "report/report_hooks.h"

#include "frame/state/actions.h"
#include "report/destination.h"
#include "report/report_context.h"
#include "report/report_output.h"
#include "report/totals.h"

namespace vlm {

void installReportActions(ReportContext ctx) {
  Actions& a = ctx.actions;
  // ctx is captured by copy because the parameter is gone when the hook runs.
  a.chooseDestination = [ctx] { return chooseDestination(ctx); };
  a.setPageLength = [ctx] { return setPageLength(ctx); };
  a.totals = [ctx] { return calculateTotals(ctx); };
  a.printEntry = [ctx] { return printShownEntry(ctx); };
}

}  // namespace vlm
