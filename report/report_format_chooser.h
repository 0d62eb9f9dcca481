// What the report format designer asks of the catalog utilities on F7: the user chooses
// another report format, or names a new one, and it becomes the catalog's current format
// (nothing is loaded). The report module owns this interface; programs/ implements it with
// the utilities' list of report formats and sets it in the report state. With none set F7
// does nothing.
#ifndef VLM_REPORT_REPORT_FORMAT_CHOOSER_H_
#define VLM_REPORT_REPORT_FORMAT_CHOOSER_H_

#include "frame/state/next.h"

namespace vlm {

class ReportFormatChooser {
 public:
  virtual ~ReportFormatChooser() = default;

  // kKeyLoop once a name was set, kMainScreen when the user left with ESC.
  virtual Next chooseReportFormat() = 0;
};

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_FORMAT_CHOOSER_H_
