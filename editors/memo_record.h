// A memo record of <catalog>.MEM as the memo editor takes it and gives it back.
#ifndef VLM_EDITORS_MEMO_RECORD_H_
#define VLM_EDITORS_MEMO_RECORD_H_

#include "catalog/files/memo_file.h"
#include "editors/memo_text.h"

namespace vlm {

// The editor's lines of a record as read: each keeps its 71 characters, trailing spaces
// included, except where the record is damaged: zero bytes at a line's end (a record cut
// short by the end of the file, or one never written) are left out, and any other zero
// byte reads as a space.
MemoTextLines memoTextOfRecord(const MemoLines& record);

// The record's 20 fields from the editor's lines, each cut or space-padded to 71.
MemoLines memoRecordOfText(const MemoTextLines& text);

}  // namespace vlm

#endif  // VLM_EDITORS_MEMO_RECORD_H_
