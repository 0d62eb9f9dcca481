// The entry screen: the form of the open catalog on rows 3-23, the entry shown in it, the
// editing keys and the moves between saved entries.
//
// Line n of the catalog is on row n + 2; its field starts in column 16 and is as wide as
// the line. What the user types goes into the editing grid (EntryState); saving builds each
// line's text from its grid row.
#ifndef VLM_CATALOG_ENTRY_SCREEN_H_
#define VLM_CATALOG_ENTRY_SCREEN_H_

#include <cstdint>
#include <string>

#include "catalog/entry_context.h"
#include "frame/state/next.h"

namespace vlm {

// Draws titles, markers and empty fields of every line with a length, and puts the edit
// position on the first of them (row 3 when there is none).
void drawForm(EntryContext ctx);

// Reads entry n into the record buffer, the grid and the screen; currentEntry = n. Shows
// " NO INFORMATION ENTERED. " for a status outside 1..10, " DELETED " for 9 and " SEE MEMO "
// for a memo link of 1 or more. recordRead: the record buffer already holds entry n, just
// read by the caller, and is not read again.
void loadEntry(EntryContext ctx, int32_t n, bool recordRead = false);

// " INS " at row 2, column 1 while insert mode is on.
void drawInsertIndicator(EntryContext ctx);

// An extended key (by scan code) on the entry screen: cursor and word moves, Ins, Del,
// ALT-F3, PgDn (the memo), Ctrl-PgDn and the macro keys. Menu keys are the key loop's.
Next handleEntryKey(EntryContext ctx, int scanCode);
// A single-character key nobody else took: typed into the field when its code is 169 or
// less.
Next typeCharacter(EntryContext ctx, const std::string& key);
Next enterKey(EntryContext ctx);
Next backspaceKey(EntryContext ctx);
Next tabKey(EntryContext ctx);
// A left click at a cell of rows 2-24.
Next clickForm(EntryContext ctx, int row, int column);

// Line moves: down (wrapping from line 21 to line 1) and up, skipping lines without a
// length. ENTER puts the column on the field's start; other moves keep it within the line.
void nextLine(EntryContext ctx, bool enter);
void previousLine(EntryContext ctx);

Next previousEntry(EntryContext ctx);
Next nextEntry(EntryContext ctx);
// Asks for an entry number and shows that entry in Edit mode.
Next goToEntry(EntryContext ctx);

// Cursor to the edit position.
void placeEditCursor(EntryContext ctx);

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_SCREEN_H_
