#include "report/report_hooks.h"

#include "frame/state/actions.h"
#include "report/destination.h"
#include "report/report_context.h"
#include "report/report_output.h"
#include "report/totals.h"

namespace vlm {

void installReportActions(ReportContext app) {
  Actions& a = app.actions;
  a.chooseDestination = [app] { return chooseDestination(app); };
  a.setPageLength = [app] { return setPageLength(app); };
  a.startReport = [app](ReportWalk walk) { return startReport(app, walk); };
  a.outputEntry = [app] { outputEntry(app); };
  a.finishReport = [app] { finishReport(app); };
  a.accumulateEntry = [app] { accumulateEntry(app); };
  a.showTotals = [app] { showTotals(app); };
  a.clearTotals = [app] { clearTotals(app); };
  a.totals = [app] { return calculateTotals(app); };
  a.printEntry = [app] { return printShownEntry(app); };
}

}  // namespace vlm
