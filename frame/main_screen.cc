#include "frame/main_screen.h"

#include "frame/screen_rows.h"
#include "frame/shell_context.h"
#include "frame/state/modes.h"

namespace vlm {

void showMainScreen(ShellContext app) {
  Toolbox& tb = app.toolbox;
  Actions& a = app.actions;
  const ColourRoles& c = app.state.colours;
  tb.clearRectangle(Rect{1, 1, 25, 80}, Toolbox::makeAttribute(c.textFore, c.textBack));
  drawMenuBar(app);
  drawDoubleRule(app);
  if (a.drawForm) a.drawForm();
  if (a.drawInsertIndicator) a.drawInsertIndicator();
  bool savedEntryShown =
      (app.state.screenMode == kModeEdit || app.state.screenMode == kModeQuickView) &&
      a.loadCurrentEntry;
  if (savedEntryShown) a.loadCurrentEntry();
  int32_t shown = app.catalog.currentEntry;
  if (a.repairEntryCount) a.repairEntryCount();
  // The repair looks from the entry after the last one counted; the saved entry on the
  // screen stays the one that a save writes.
  if (savedEntryShown) app.catalog.currentEntry = shown;
  drawModeLabel(app);
  drawEntryNumber(app);
  CatalogView v = a.catalogView ? a.catalogView() : CatalogView{};
  if (!v.hasFormat) showNoFormatNotice(app);
  drawKeyBar(app);
}

void redrawKeyBar(ShellContext app) { drawKeyBar(app); }

}  // namespace vlm
