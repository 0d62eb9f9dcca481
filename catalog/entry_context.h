// What the entry screen works with: the machine, the screen and its menu texts, the settings
// file, the open catalog with its index handles and macros, the entry being edited, and the
// hooks of the other modules.
#ifndef VLM_CATALOG_ENTRY_CONTEXT_H_
#define VLM_CATALOG_ENTRY_CONTEXT_H_

#include "catalog/entry_state.h"
#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"
#include "editors/macro_file.h"
#include "frame/fields/lock_indicators.h"
#include "frame/settings_file.h"
#include "frame/state/actions.h"
#include "frame/state/frame_state.h"
#include "frame/state/program_state.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"
#include "platform/platform.h"

namespace vlm {

struct EntryContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  EntryContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform),
        toolbox(whole.toolbox),
        state(whole.state),
        frame(whole.frame),
        settings(whole.settings),
        catalog(whole.catalog),
        catalogFiles(whole.catalogFiles),
        indexes(whole.indexes),
        macros(whole.macros),
        entry(whole.entry),
        lockIndicators(whole.lockIndicators),
        actions(whole.actions) {}

  platform::Platform& platform;
  Toolbox& toolbox;
  ProgramState& state;
  FrameState& frame;
  SettingsFile& settings;
  CatalogDescription& catalog;
  OpenCatalog& catalogFiles;
  IndexState& indexes;
  MacroTable& macros;
  EntryState& entry;
  LockIndicators& lockIndicators;
  Actions& actions;
};

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_CONTEXT_H_
