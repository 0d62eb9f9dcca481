#include "frame/main_screen.h"

#include "frame/screen_rows.h"
#include "frame/shell_context.h"
#include "frame/state/modes.h"

namespace vlm {

void showMainScreen(ShellContext ctx) {
  Toolbox& tb = ctx.toolbox;
  Actions& a = ctx.actions;
  const ColourRoles& c = ctx.state.colours;
  tb.clearRectangle(Rect{1, 1, 25, 80}, Toolbox::makeAttribute(c.textFore, c.textBack));
  drawMenuBar(ctx);
  drawDoubleRule(ctx);
  if (a.drawForm) a.drawForm();
  if (a.drawInsertIndicator) a.drawInsertIndicator();
  bool savedEntryShown =
      (ctx.state.screenMode == kModeEdit || ctx.state.screenMode == kModeQuickView) &&
      a.loadCurrentEntry;
  if (savedEntryShown) a.loadCurrentEntry();
  int32_t shown = ctx.catalog.currentEntry;
  if (a.repairEntryCount) a.repairEntryCount();
  // The repair looks from the entry after the last one counted; the saved entry on the
  // screen stays the one that a save writes.
  if (savedEntryShown) ctx.catalog.currentEntry = shown;
  drawModeLabel(ctx);
  drawEntryNumber(ctx);
  if (!ctx.catalog.hasFormat) showNoFormatNotice(ctx);
  drawKeyBar(ctx);
}

void redrawKeyBar(ShellContext ctx) { drawKeyBar(ctx); }

}  // namespace vlm
