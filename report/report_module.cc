#include "report/report_module.h"

#include "frame/state/next.h"
#include "report/destination.h"
#include "report/report_context.h"
#include "report/report_designer.h"
#include "report/report_format_file.h"
#include "utilities/floppy_backup.h"

namespace vlm {

Next runReportModule(ReportContext app, int code) {
  switch (code) {
    case kChooseDestinationCode:
      return chooseDestination(app);
    case kFloppyBackupCode:
      return utilities::runFloppyBackup(app);
    case kReportDesignerCode:
      return reportFormatDesigner(app);
    case kLoadReportFormatCode:
      loadReportFormat(app);
      return Next::kKeyLoop;
    default:
      return Next::kKeyLoop;
  }
}

}  // namespace vlm
