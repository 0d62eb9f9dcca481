/*
 * Passes the memo editor's calls on to the entry screen's functions.
 */
#include "catalog/entry_screen_for_editors.h"

#include "catalog/entry_screen.h"

namespace vlm {

// Without vlm:: the name would find this method, which takes no argument, and not compile.
void EntryScreenForEditors::drawInsertIndicator() { vlm::drawInsertIndicator(ctx_); }
void EntryScreenForEditors::loadCurrentEntry() { loadEntry(ctx_, ctx_.catalog.currentEntry); }

}  // namespace vlm
