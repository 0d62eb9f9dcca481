// The totals of the value lines (codes 4 and 5): the running totals that walks add to as
// they show entries, the column beside the entry form that shows them, and Ctrl-ENTER,
// which adds up every value line over the whole catalog.
#ifndef VLM_REPORT_TOTALS_H_
#define VLM_REPORT_TOTALS_H_

#include "frame/state/next.h"
#include "report/report_context.h"

namespace vlm {

// The loaded entry's value lines are added to the running totals; the listed count + 1.
void accumulateEntry(ReportContext ctx);

// The totals column at row n + 2, column 69 (" # TOO BIG " from 1,000,000) and the listed
// count on row 25; nothing while the destination is the quick view.
void showTotals(ReportContext ctx);

// The totals and the listed count back to 0 and the column blanked.
void clearTotals(ReportContext ctx);

// Ctrl-ENTER: every record from 1 to the entry count, whatever its status, is added up and
// the figures shown; ESC stops with the figures reached so far on the screen. The running
// totals are 0 afterwards either way.
Next calculateTotals(ReportContext ctx);

}  // namespace vlm

#endif  // VLM_REPORT_TOTALS_H_
