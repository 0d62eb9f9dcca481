#include "editors/editor_hooks.h"

#include "editors/editor_context.h"
#include "editors/macro_editor.h"
#include "editors/macro_file.h"
#include "editors/memo_open.h"
#include "frame/state/actions.h"

namespace vlm {

void installEditorActions(EditorContext app) {
  Actions& a = app.actions;
  a.openMemo = [app]() { return openMemo(app); };
  a.detachMemo = [app]() { return detachMemo(app); };
  a.macroEditor = [app]() {
    macroEditor(app, app.state.colours.textFore, app.state.colours.textBack);
    loadMacros(app);
    return Next::kRedrawKeyBar;
  };
}

}  // namespace vlm
