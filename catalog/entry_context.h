// What the entry screen works with: all the memo and macro editors work with (the machine,
// the screen and its menu texts, the open catalog, the entry being edited, the macros and
// the hooks of the other modules), the settings file, the catalog's index handles and the features
// it tells of the entries it shows.
#ifndef VLM_CATALOG_ENTRY_CONTEXT_H_
#define VLM_CATALOG_ENTRY_CONTEXT_H_

#include "catalog/shown_entry_totals.h"
#include "editors/editor_context.h"
#include "frame/settings_file.h"
#include "index/index_state.h"

namespace vlm {

struct EntryContext : EditorContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  EntryContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : EditorContext(whole),
        settings(whole.settings),
        indexes(whole.indexes),
        entryScreenLinks(whole.entryScreenLinks) {}

  SettingsFile& settings;
  IndexState& indexes;
  EntryScreenLinks& entryScreenLinks;
};

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_CONTEXT_H_
