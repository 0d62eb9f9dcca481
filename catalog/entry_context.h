// What the entry screen works with: all the memo and macro editors work with (the machine,
// the screen and its menu texts, the open catalog, the entry being edited, the macros and
// the hooks of the other modules), and the settings file and the catalog's index handles.
#ifndef VLM_CATALOG_ENTRY_CONTEXT_H_
#define VLM_CATALOG_ENTRY_CONTEXT_H_

#include "editors/editor_context.h"
#include "frame/settings_file.h"
#include "index/index_state.h"

namespace vlm {

struct EntryContext : EditorContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  EntryContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : EditorContext(whole), settings(whole.settings), indexes(whole.indexes) {}

  SettingsFile& settings;
  IndexState& indexes;
};

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_CONTEXT_H_
