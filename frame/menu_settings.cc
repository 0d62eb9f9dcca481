/*
 * Reads the settings that the menus show and flips three of them. A toggle changes the catalog
 * description in memory first and then, if the catalog files are open, the matching format record;
 * without an open catalog only memory changes. The writers share one format buffer, so each has to
 * fill it just before its own write. The toggles return kKeyLoop whether or not a record was
 * written.
 */
#include "frame/menu_settings.h"

#include "catalog/files/format_record.h"
#include "frame/shell_context.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"

namespace vlm {
namespace {

// Record 23 is read first so that the other flag in it is written back as it was.
void writeReportFlag(ShellContext ctx, size_t offset, bool on) {
  if (!ctx.catalogFiles.isOpen()) return;
  ctx.catalogFiles.readFormatRecord(kReportFlagsRecord);
  putInt16(ctx.catalogFiles.formatBuffer(), offset, on ? 1 : 0);
  ctx.catalogFiles.writeFormatRecord(kReportFlagsRecord);
}

}  // namespace

MenuSettings currentMenuSettings(ShellContext ctx) {
  const CatalogDescription& c = ctx.catalog;
  MenuSettings s;
  // Inverted: 1 means letter case is ignored, and other values count as case-sensitive.
  s.caseSensitive = c.caseFlag != 1;
  s.chainOn = c.chainOn;
  s.destinationLabel = destinationLabel(ctx.state.outputDestination);
  s.pageLength = c.pageLength;
  s.dashedLine = c.dashedLine == "ON";
  s.columnHeadings = c.columnHeadings == "ON";
  // Text other than ON and NO SPACE gives 0, which the menu shows as OFF.
  s.lockTopLine = c.lockTopLine == "ON" ? 1 : (c.lockTopLine == "NO SPACE" ? 2 : 0);
  s.reportFormatName = c.reportFormatName;
  return s;
}

Next toggleCaseFlag(ShellContext ctx) {
  int flag = ctx.catalog.caseFlag == 1 ? 0 : 1;
  ctx.catalog.caseFlag = flag;
  if (ctx.catalogFiles.isOpen()) {
    // No read is needed first: the 14-byte title and the 2-byte code replace the whole 16-byte
    // record.
    RecordBuffer& r = ctx.catalogFiles.formatBuffer();
    setFormatTitle(r, "Case Set");
    setFormatCode(r, flag);
    ctx.catalogFiles.writeFormatRecord(kCaseRecord);
  }
  return Next::kKeyLoop;
}

Next toggleDashedLine(ShellContext ctx) {
  bool on = ctx.catalog.dashedLine != "ON";
  ctx.catalog.dashedLine = on ? "ON" : "OFF";
  writeReportFlag(ctx, 14, on);
  return Next::kKeyLoop;
}

Next toggleColumnHeadings(ShellContext ctx) {
  bool on = ctx.catalog.columnHeadings != "ON";
  ctx.catalog.columnHeadings = on ? "ON" : "OFF";
  writeReportFlag(ctx, 0, on);
  return Next::kKeyLoop;
}

void installMenuSettingActions(ShellContext ctx) {
  Actions& a = ctx.actions;
  a.menuSettings = [ctx] { return currentMenuSettings(ctx); };
  a.toggleCaseFlag = [ctx] { return toggleCaseFlag(ctx); };
  a.toggleDashedLine = [ctx] { return toggleDashedLine(ctx); };
  a.toggleColumnHeadings = [ctx] { return toggleColumnHeadings(ctx); };
}

}  // namespace vlm
