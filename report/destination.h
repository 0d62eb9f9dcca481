// The report settings the Reports menu changes: where reports go (the destination chooser)
// and the page length. The dashed-line and column-heading switches and the lock-top-line
// cycle are the frame's and the sort module's.
#ifndef VLM_REPORT_DESTINATION_H_
#define VLM_REPORT_DESTINATION_H_

#include "frame/state/next.h"
#include "report/report_context.h"

namespace vlm {

// The chooser of the seven destinations, starting on Monitor every time: TAB and Shift-TAB
// move the mark, ENTER or ESC take it, a left click takes the choice it lies on (or the
// marked one). The printer's own destination is shown under the choices.
Next chooseDestination(ReportContext ctx);

// "[ SET PAPER LENGTH ]": a length of 1 to 999 lines, stored in format record 24; ESC keeps
// the old length.
Next setPageLength(ReportContext ctx);

}  // namespace vlm

#endif  // VLM_REPORT_DESTINATION_H_
