/*
 * Binds two key-loop actions to the editors; each closure copies the context, whose members are
 * references, so the program state must outlive the installed actions.
 */
#include "editors/editor_hooks.h"

#include "editors/editor_context.h"
#include "editors/macro_editor.h"
#include "editors/macro_file.h"
#include "editors/memo_open.h"
#include "frame/state/actions.h"

namespace vlm {

void installEditorActions(EditorContext ctx) {
  Actions& a = ctx.actions;
  a.detachMemo = [ctx]() { return detachMemo(ctx); };
  a.macroEditor = [ctx]() {
    macroEditor(ctx, ctx.state.colours.textFore, ctx.state.colours.textBack);
    loadMacros(ctx);
    return Next::kRedrawKeyBar;
  };
}

}  // namespace vlm
