// The memo of the entry shown: PgDn opens it in the memo editor and saves it on ESC into
// its record of <catalog>.MEM; the Edit menu detaches it.
//
// The entry's memo link (entry_record.h) names its record: n >= 1 the memo is record n, 0
// none, -n detached (record n is reused by the entry's next memo). New memos take the
// record the counter of format record 25 names, and the counter moves on.
#ifndef VLM_EDITORS_MEMO_OPEN_H_
#define VLM_EDITORS_MEMO_OPEN_H_

#include "editors/editor_context.h"
#include "frame/state/next.h"

namespace vlm {

// PgDn on the entry screen; nothing in a catalog without a format. A deleted entry refuses (" Push
// any key... "). Otherwise the memo is edited full screen and saved on ESC: the memo record, then
// the entry's record with status 2 and the link (an entry not yet saved is written one past the
// count, its lines blank), then the counter. A link that names a record never handed out (beyond
// the file and the counter) is taken as no memo, so a damaged link never writes far out.
Next openMemo(EditorContext ctx);

// Edit menu, item 8: the current entry's link n >= 1 becomes -n and the record is written;
// a saved entry is shown again.
Next detachMemo(EditorContext ctx);

}  // namespace vlm

#endif  // VLM_EDITORS_MEMO_OPEN_H_
