// What the floppy backup works with: the machine, the screen, the catalog's names and its
// open files (closed while the archiver runs).
#ifndef VLM_UTILITIES_BACKUP_CONTEXT_H_
#define VLM_UTILITIES_BACKUP_CONTEXT_H_

#include "catalog/files/open_catalog.h"
#include "frame/state/program_state.h"
#include "frame/toolbox/toolbox.h"
#include "platform/platform.h"

namespace vlm {

struct BackupContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  BackupContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform),
        toolbox(whole.toolbox),
        state(whole.state),
        catalogFiles(whole.catalogFiles) {}

  platform::Platform& platform;
  Toolbox& toolbox;
  ProgramState& state;
  OpenCatalog& catalogFiles;
};

}  // namespace vlm

#endif  // VLM_UTILITIES_BACKUP_CONTEXT_H_
