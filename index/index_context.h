// What making the indexes and the sort work with: the machine, the screen, the settings
// file, the open catalog and its index handles.
#ifndef VLM_INDEX_INDEX_CONTEXT_H_
#define VLM_INDEX_INDEX_CONTEXT_H_

#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"
#include "frame/settings_file.h"
#include "frame/state/program_state.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"
#include "platform/platform.h"

namespace vlm {

struct IndexContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  IndexContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform),
        toolbox(whole.toolbox),
        state(whole.state),
        settings(whole.settings),
        catalog(whole.catalog),
        catalogFiles(whole.catalogFiles),
        indexes(whole.indexes) {}

  platform::Platform& platform;
  Toolbox& toolbox;
  ProgramState& state;
  SettingsFile& settings;
  CatalogDescription& catalog;
  OpenCatalog& catalogFiles;
  IndexState& indexes;
};

}  // namespace vlm

#endif  // VLM_INDEX_INDEX_CONTEXT_H_
