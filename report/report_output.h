// Reports to the printer (continuous paper 2, single sheets 3, labels 7) and to the ASCII
// report file (4): every entry a walk hands over becomes a block of text rows laid out by
// the current report format, with a title or the criteria header first, column headings,
// the dashed separator, the lock-top-line suppression, page ends by the page length and the
// totals at the end. Lines end with CR LF; a page ends with a form feed on a line of its
// own. A report to the printer is one print job, from its start to its end.
#ifndef VLM_REPORT_REPORT_OUTPUT_H_
#define VLM_REPORT_REPORT_OUTPUT_H_

#include "frame/state/destinations.h"
#include "report/report_context.h"

namespace vlm {

enum class Next;

// The start of a report for the current destination: the file name and the title asked
// for, the title block or criteria header, the column headings, as the walk needs them.
// The running totals start from 0. False when the user cancelled (ESC at the title or the
// file name): nothing was output. Destinations 1, 5 and 6 have nothing to start here.
bool startReport(ReportContext ctx, ReportWalk walk);

// The heading block: the line titles laid out as an entry, then one empty line.
void printColumnHeadings(ReportContext ctx);

// One block for the entry last loaded (the display texts and currentEntry).
void outputEntry(ReportContext ctx);

// The page end of the printer: a form feed, for single sheets the new-sheet prompt, and the
// column headings again.
void endPage(ReportContext ctx);

// The totals of the value lines and the count printed, then the end of the report: the
// final form feed and the print job sent (printer), the file put in place (file).
void finishReport(ReportContext ctx);

// A report a walk left without its end (ESC, F9, an error): a print job is sent as it is,
// a report file is put in place with what was written (or dropped when a write failed).
void endOpenReport(ReportContext ctx);

// Ctrl-P: the entry shown as one block to the printer, as its own print job. The blank new
// entry is printed only when a copy filled it.
Next printShownEntry(ReportContext ctx);

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_OUTPUT_H_
