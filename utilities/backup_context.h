// What the floppy backup works with: the machine, the screen, the catalog's names, its
// description (the report format it names), its open files (closed while a recovery
// replaces them) and its indexes (made anew after a recovery).
#ifndef VLM_UTILITIES_BACKUP_CONTEXT_H_
#define VLM_UTILITIES_BACKUP_CONTEXT_H_

#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"
#include "frame/state/program_state.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"
#include "platform/platform.h"

namespace vlm {

struct BackupContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  BackupContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform),
        toolbox(whole.toolbox),
        state(whole.state),
        catalog(whole.catalog),
        catalogFiles(whole.catalogFiles),
        indexes(whole.indexes) {}

  platform::Platform& platform;
  Toolbox& toolbox;
  ProgramState& state;
  CatalogDescription& catalog;
  OpenCatalog& catalogFiles;
  IndexState& indexes;
};

}  // namespace vlm

#endif  // VLM_UTILITIES_BACKUP_CONTEXT_H_
