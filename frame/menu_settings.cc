#include "frame/menu_settings.h"

#include "catalog/files/format_record.h"
#include "frame/shell_context.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"

namespace vlm {
namespace {

// Record 23 is read first so that the other flag in it is written back as it was.
void writeReportFlag(ShellContext app, size_t offset, bool on) {
  if (!app.catalogFiles.isOpen()) return;
  app.catalogFiles.readFormatRecord(kReportFlagsRecord);
  putInt16(app.catalogFiles.formatBuffer(), offset, on ? 1 : 0);
  app.catalogFiles.writeFormatRecord(kReportFlagsRecord);
}

}  // namespace

MenuSettings currentMenuSettings(ShellContext app) {
  const CatalogDescription& c = app.catalog;
  MenuSettings s;
  s.caseSensitive = c.caseFlag != 1;
  s.chainOn = c.chainOn;
  s.destinationLabel = destinationLabel(app.state.outputDestination);
  s.pageLength = c.pageLength;
  s.dashedLine = c.dashedLine == "ON";
  s.columnHeadings = c.columnHeadings == "ON";
  s.lockTopLine = c.lockTopLine == "ON" ? 1 : (c.lockTopLine == "NO SPACE" ? 2 : 0);
  s.reportFormatName = c.reportFormatName;
  return s;
}

Next toggleCaseFlag(ShellContext app) {
  int flag = app.catalog.caseFlag == 1 ? 0 : 1;
  app.catalog.caseFlag = flag;
  if (app.catalogFiles.isOpen()) {
    RecordBuffer& r = app.catalogFiles.formatBuffer();
    setFormatTitle(r, "Case Set");
    setFormatCode(r, flag);
    app.catalogFiles.writeFormatRecord(kCaseRecord);
  }
  return Next::kKeyLoop;
}

Next toggleDashedLine(ShellContext app) {
  bool on = app.catalog.dashedLine != "ON";
  app.catalog.dashedLine = on ? "ON" : "OFF";
  writeReportFlag(app, 14, on);
  return Next::kKeyLoop;
}

Next toggleColumnHeadings(ShellContext app) {
  bool on = app.catalog.columnHeadings != "ON";
  app.catalog.columnHeadings = on ? "ON" : "OFF";
  writeReportFlag(app, 0, on);
  return Next::kKeyLoop;
}

void installMenuSettingActions(ShellContext app) {
  Actions& a = app.actions;
  a.menuSettings = [app] { return currentMenuSettings(app); };
  a.toggleCaseFlag = [app] { return toggleCaseFlag(app); };
  a.toggleDashedLine = [app] { return toggleDashedLine(app); };
  a.toggleColumnHeadings = [app] { return toggleColumnHeadings(app); };
}

}  // namespace vlm
