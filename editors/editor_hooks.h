// Fills the key loop's hooks for the memo and macro editors.
#ifndef VLM_EDITORS_EDITOR_HOOKS_H_
#define VLM_EDITORS_EDITOR_HOOKS_H_

#include "editors/editor_context.h"

namespace vlm {

// detachMemo (Edit, item 8) and macroEditor
// (Utilities, item 10; the macros are loaded again afterwards, so the new texts play at
// once).
void installEditorActions(EditorContext ctx);

}  // namespace vlm

#endif  // VLM_EDITORS_EDITOR_HOOKS_H_
