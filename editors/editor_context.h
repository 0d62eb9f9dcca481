// What the memo and macro editors work with: the machine, the screen and its menu texts,
// the open catalog and the entry shown (its memo), the macros, the entry screen it returns
// to, and the hooks.
#ifndef VLM_EDITORS_EDITOR_CONTEXT_H_
#define VLM_EDITORS_EDITOR_CONTEXT_H_

#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"
#include "editors/macro_file.h"
#include "editors/memo_entry_screen.h"
#include "frame/fields/lock_indicators.h"
#include "frame/state/actions.h"
#include "frame/state/entry_state.h"
#include "frame/state/frame_state.h"
#include "frame/state/program_state.h"
#include "frame/toolbox/toolbox.h"
#include "platform/platform.h"

namespace vlm {

struct EditorContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  EditorContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform),
        toolbox(whole.toolbox),
        state(whole.state),
        frame(whole.frame),
        catalog(whole.catalog),
        catalogFiles(whole.catalogFiles),
        entry(whole.entry),
        macros(whole.macros),
        editors(whole.editors),
        lockIndicators(whole.lockIndicators),
        actions(whole.actions) {}

  platform::Platform& platform;
  Toolbox& toolbox;
  ProgramState& state;
  FrameState& frame;
  CatalogDescription& catalog;
  OpenCatalog& catalogFiles;
  EntryState& entry;
  MacroTable& macros;
  EditorState& editors;
  LockIndicators& lockIndicators;
  Actions& actions;
};

}  // namespace vlm

#endif  // VLM_EDITORS_EDITOR_CONTEXT_H_
