// What the program's shell (start-up, the main screen, the menus and the key loop) works
// with: the machine, the screen, its configuration and menu texts, the settings file, the
// open catalog, the lock indicators, and the hooks the main module wires to the features.
#ifndef VLM_FRAME_SHELL_CONTEXT_H_
#define VLM_FRAME_SHELL_CONTEXT_H_

#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"
#include "frame/fields/lock_indicators.h"
#include "frame/settings_file.h"
#include "frame/state/actions.h"
#include "frame/state/entry_state.h"
#include "frame/state/frame_state.h"
#include "frame/state/program_state.h"
#include "frame/state/screen_config.h"
#include "frame/toolbox/toolbox.h"
#include "platform/platform.h"

namespace vlm {

struct ShellContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  ShellContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform),
        toolbox(whole.toolbox),
        state(whole.state),
        screenConfig(whole.screenConfig),
        frame(whole.frame),
        settings(whole.settings),
        catalog(whole.catalog),
        catalogFiles(whole.catalogFiles),
        entry(whole.entry),
        lockIndicators(whole.lockIndicators),
        actions(whole.actions) {}

  platform::Platform& platform;
  Toolbox& toolbox;
  ProgramState& state;
  ScreenConfig& screenConfig;
  FrameState& frame;
  SettingsFile& settings;
  CatalogDescription& catalog;
  OpenCatalog& catalogFiles;
  EntryState& entry;
  LockIndicators& lockIndicators;
  Actions& actions;
};

}  // namespace vlm

#endif  // VLM_FRAME_SHELL_CONTEXT_H_
