/*
 * Sends a request code to its operation and passes on the next step that operation chooses.
 */
#include "report/report_module.h"

#include "frame/state/next.h"
#include "report/destination.h"
#include "report/report_context.h"
#include "report/report_designer.h"
#include "report/report_format_file.h"
#include "utilities/floppy_backup.h"

namespace vlm {

Next runReportModule(ReportContext ctx, int code) {
  switch (code) {
    case kChooseDestinationCode:
      return chooseDestination(ctx);
    case kFloppyBackupCode:
      return utilities::runFloppyBackup(ctx);
    case kReportDesignerCode:
      return reportFormatDesigner(ctx);
    case kLoadReportFormatCode:
      // Loading yields no next step, so the key loop is named here; a Fault passes to the caller.
      loadReportFormat(ctx);
      return Next::kKeyLoop;
    default:
      return Next::kKeyLoop;
  }
}

}  // namespace vlm
