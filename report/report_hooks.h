// Fills the hooks of the report settings, the report output and the running totals with
// the operations of this module.
#ifndef VLM_REPORT_REPORT_HOOKS_H_
#define VLM_REPORT_REPORT_HOOKS_H_

#include "report/report_context.h"

namespace vlm {

// chooseDestination, setPageLength, startReport, outputEntry, finishReport,
// showTotals, clearTotals, totals and printEntry.
void installReportActions(ReportContext ctx);

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_HOOKS_H_
