// Making, editing, copying and deleting entries: saving the form, copies of whole entries
// and single lines, the ALT-key macros, delete / undelete and the entry's picture.
#ifndef VLM_CATALOG_ENTRY_ACTIONS_H_
#define VLM_CATALOG_ENTRY_ACTIONS_H_

#include <string>

#include "catalog/entry_context.h"
#include "frame/state/next.h"

namespace vlm {

// F5: writes the form as entry currentEntry (a new entry in modes 13 and 0), keeps the
// header count, the sort chain and the indexes of the indexed lines up to date, and shows
// the next blank form (new entries) or the saved entry again.
Next saveEntry(EntryContext ctx);

// F3 (askNumber false: the previous entry) and the Make entries copy items. The copy fills
// the form; it becomes the current entry only when it is saved.
Next copyEntry(EntryContext ctx, bool askNumber);

// ALT-F3: types the line at the edit position as the previous entry holds it.
Next copyLineFromPrevious(EntryContext ctx);

// An ALT key of the macro table: types the macro's text into the field and moves to the
// next line. A key without a macro only redraws the key bar.
Next playMacro(EntryContext ctx, int scanCode);

// F4 in Edit mode: deleted entries become active again, others deleted. No confirmation.
Next toggleDeleted(EntryContext ctx);

// Ctrl-PgDn: runs the picture viewer VLMOVL on the picture named in line 21.
Next showPicture(EntryContext ctx);

// The viewer's argument for a line-21 text: the part before the first "." when that lies
// within the first 8 characters, else the first 8 characters; then cut before the first
// space.
std::string pictureName(const std::string& line21);

// The key a mode's own keys (modes 0 and 1) do: F1 back (mode 0 first switches to Edit), F2
// forward, F3 copy the previous entry, F4 delete / undelete and F9 go to an entry, in Edit
// mode; any other key is typed.
Next entryModeKey(EntryContext ctx, const std::string& key);

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_ACTIONS_H_
