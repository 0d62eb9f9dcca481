#include "catalog/entry_hooks.h"

#include "catalog/entry_actions.h"
#include "catalog/entry_screen.h"
#include "frame/actions.h"
#include "frame/state/app.h"

namespace vlm {

void installEntryActions(Actions& a) {
  a.catalogView = [](App& app) {
    return CatalogView{app.catalog.currentEntry, app.catalog.entryCount, app.catalog.hasFormat};
  };
  a.drawForm = [](App& app) { drawForm(app); };
  a.drawInsertIndicator = [](App& app) { drawInsertIndicator(app); };
  a.loadCurrentEntry = [](App& app) { loadEntry(app, app.catalog.currentEntry); };
  a.setEditPosition = [](App& app, int row, int column) {
    app.entry.editRow = row;
    app.entry.editColumn = column;
  };
  a.placeCursor = [](App& app) { placeEditCursor(app); };
  a.extendedKey = [](App& app, int scan) { return handleEntryKey(app, scan); };
  a.tab = [](App& app) { return tabKey(app); };
  a.enter = [](App& app) { return enterKey(app); };
  a.backspace = [](App& app) { return backspaceKey(app); };
  a.typeCharacter = [](App& app, const std::string& k) { return typeCharacter(app, k); };
  a.clickForm = [](App& app, int row, int column) { return clickForm(app, row, column); };
  a.entryModeKey = [](App& app, const std::string& k) { return entryModeKey(app, k); };
  a.saveEntry = [](App& app) { return saveEntry(app); };
  a.previousEntry = [](App& app) { return previousEntry(app); };
  a.nextEntry = [](App& app) { return nextEntry(app); };
  a.goToEntry = [](App& app) { return goToEntry(app); };
  a.copyPreviousEntry = [](App& app) { return copyEntry(app, false); };
  a.copyEntry = [](App& app) { return copyEntry(app, true); };
  a.toggleDeleted = [](App& app) { return toggleDeleted(app); };
}

}  // namespace vlm
