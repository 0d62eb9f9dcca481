// The memo editor's window: a framed text area of 20 rows by 74 columns at row 3, column 4,
// a ruler in the top border, "[  ESC - EXIT  ]" in the bottom one, and the F1 help box.
// The text and its keys are MemoText's (memo_text.h).
#ifndef VLM_EDITORS_MEMO_EDITOR_H_
#define VLM_EDITORS_MEMO_EDITOR_H_

#include <string>

#include "editors/memo_text.h"

namespace vlm {

class Toolbox;

// Edits the lines until ESC (or F10); the screen under the editor is restored and `lines` holds the
// edited text. A refused key beeps when beepOn is set. The function keys deliver their own
// keys while the editor runs; their programming is put back afterwards.
void editMemoText(Toolbox& tb, MemoTextLines& lines, bool beepOn);

// The ruler of the top border for a first column shown: 74 characters.
std::string memoRuler(int firstColumn);

// The nine lines of the help box, 57 characters each.
const std::string* memoHelpLines();

}  // namespace vlm

#endif  // VLM_EDITORS_MEMO_EDITOR_H_
