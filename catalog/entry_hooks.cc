#include "catalog/entry_hooks.h"

#include "catalog/entry_actions.h"
#include "catalog/entry_context.h"
#include "catalog/entry_screen.h"
#include "frame/state/actions.h"

namespace vlm {

void installEntryActions(EntryContext app) {
  Actions& a = app.actions;
  a.catalogView = [app]() {
    return CatalogView{app.catalog.currentEntry, app.catalog.entryCount, app.catalog.hasFormat};
  };
  a.drawForm = [app]() { drawForm(app); };
  a.drawInsertIndicator = [app]() { drawInsertIndicator(app); };
  a.loadCurrentEntry = [app]() { loadEntry(app, app.catalog.currentEntry); };
  a.setEditPosition = [app](int row, int column) {
    app.entry.editRow = row;
    app.entry.editColumn = column;
  };
  a.placeCursor = [app]() { placeEditCursor(app); };
  a.extendedKey = [app](int scan) { return handleEntryKey(app, scan); };
  a.tab = [app]() { return tabKey(app); };
  a.enter = [app]() { return enterKey(app); };
  a.backspace = [app]() { return backspaceKey(app); };
  a.typeCharacter = [app](const std::string& k) { return typeCharacter(app, k); };
  a.clickForm = [app](int row, int column) { return clickForm(app, row, column); };
  a.entryModeKey = [app](const std::string& k) { return entryModeKey(app, k); };
  a.saveEntry = [app]() { return saveEntry(app); };
  a.previousEntry = [app]() { return previousEntry(app); };
  a.nextEntry = [app]() { return nextEntry(app); };
  a.goToEntry = [app]() { return goToEntry(app); };
  a.copyPreviousEntry = [app]() { return copyEntry(app, false); };
  a.copyEntry = [app]() { return copyEntry(app, true); };
  a.toggleDeleted = [app]() { return toggleDeleted(app); };
}

}  // namespace vlm
