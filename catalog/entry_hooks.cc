/*
 * Binds the key loop's hooks to the entry-screen operations. Each lambda holds its own copy of the
 * context, whose members refer to shared state, so a change made through one hook is seen by the
 * others.
 */
#include "catalog/entry_hooks.h"

#include "catalog/entry_actions.h"
#include "catalog/entry_context.h"
#include "catalog/entry_screen.h"
#include "frame/state/actions.h"

namespace vlm {

void installEntryActions(EntryContext ctx) {
  Actions& a = ctx.actions;
  a.drawForm = [ctx]() { drawForm(ctx); };
  a.drawInsertIndicator = [ctx]() { drawInsertIndicator(ctx); };
  // currentEntry is read when the hook runs, not when it is installed, so the entry loaded is the
  // one current at that moment.
  a.loadCurrentEntry = [ctx]() { loadEntry(ctx, ctx.catalog.currentEntry); };
  a.placeCursor = [ctx]() { placeEditCursor(ctx); };
  a.extendedKey = [ctx](int scan) { return handleEntryKey(ctx, scan); };
  a.tab = [ctx]() { return tabKey(ctx); };
  a.enter = [ctx]() { return enterKey(ctx); };
  a.backspace = [ctx]() { return backspaceKey(ctx); };
  a.typeCharacter = [ctx](const std::string& k) { return typeCharacter(ctx, k); };
  a.clickForm = [ctx](int row, int column) { return clickForm(ctx, row, column); };
  a.entryModeKey = [ctx](const std::string& k) { return entryModeKey(ctx, k); };
  a.saveEntry = [ctx]() { return saveEntry(ctx); };
  a.previousEntry = [ctx]() { return previousEntry(ctx); };
  a.nextEntry = [ctx]() { return nextEntry(ctx); };
  a.goToEntry = [ctx]() { return goToEntry(ctx); };
  // Two hooks share copyEntry; the flag tells it which of the two asked.
  a.copyPreviousEntry = [ctx]() { return copyEntry(ctx, false); };
  a.copyEntry = [ctx]() { return copyEntry(ctx, true); };
  a.toggleDeleted = [ctx]() { return toggleDeleted(ctx); };
}

}  // namespace vlm
