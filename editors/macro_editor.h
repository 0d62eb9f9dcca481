// The macro editor (Utilities, item 10): the 30 macros of the current catalog on two pages
// of 15 ALT keys, each line edited with the text field editor. ESC writes all 30 records of
// <catalog>.MCR, each marked defined; nothing is written before.
#ifndef VLM_EDITORS_MACRO_EDITOR_H_
#define VLM_EDITORS_MACRO_EDITOR_H_

#include "editors/editor_context.h"

namespace vlm {

// foreground and background are the caller's normal text colours, used for the
// " ESC - Exit Macro " label on row 24.
void macroEditor(EditorContext ctx, int foreground, int background);

}  // namespace vlm

#endif  // VLM_EDITORS_MACRO_EDITOR_H_
