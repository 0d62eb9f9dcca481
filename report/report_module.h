// The report format module's one entry: the request code says which of its operations runs
// (the destination chooser, the floppy backup, the designer, loading the report format).
#ifndef VLM_REPORT_REPORT_MODULE_H_
#define VLM_REPORT_REPORT_MODULE_H_

#include "frame/state/next.h"
#include "frame/state/request_codes.h"
#include "report/report_context.h"

namespace vlm {

// Runs the operation of a code and says where the program goes next, as that operation
// does. A code this module does not answer does nothing and returns kKeyLoop.
Next runReportModule(ReportContext ctx, int code);

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_MODULE_H_
