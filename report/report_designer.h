// The report format designer: the user places the items of an entry (lines 1-21 and the
// entry number) on a grid of block rows and columns, sets their widths, the block's height
// and whether line titles are printed, and saves the layout as the current report format.
//
// The designer edits the program's report layout in place. Leaving without saving keeps
// the edited layout in memory, not in the file; saving (F5) and the titles switch (Ctrl-T)
// write the file and start the designer again from it. F7 chooses another format through
// the report state's format chooser and starts the designer again with it.
#ifndef VLM_REPORT_REPORT_DESIGNER_H_
#define VLM_REPORT_REPORT_DESIGNER_H_

#include "frame/state/next.h"
#include "report/report_context.h"

namespace vlm {

// Runs the designer until the user leaves it; returns kMainScreen. A catalog without any
// line of length 1 or more gets a notice instead (what the module's code 500 stands for).
Next reportFormatDesigner(ReportContext ctx);

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_DESIGNER_H_
