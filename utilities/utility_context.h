// What the catalog utilities work with: the machine, the screen and its configuration, the
// settings file, the open catalog with its index handles, and the report layout (a chosen
// report format is loaded into it).
#ifndef VLM_UTILITIES_UTILITY_CONTEXT_H_
#define VLM_UTILITIES_UTILITY_CONTEXT_H_

#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"
#include "frame/settings_file.h"
#include "frame/state/program_state.h"
#include "frame/state/report_layout.h"
#include "frame/state/screen_config.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"
#include "platform/platform.h"

namespace vlm {

struct UtilityContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  UtilityContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform),
        toolbox(whole.toolbox),
        state(whole.state),
        screenConfig(whole.screenConfig),
        settings(whole.settings),
        catalog(whole.catalog),
        catalogFiles(whole.catalogFiles),
        indexes(whole.indexes),
        reportLayout(whole.reportLayout) {}

  platform::Platform& platform;
  Toolbox& toolbox;
  ProgramState& state;
  ScreenConfig& screenConfig;
  SettingsFile& settings;
  CatalogDescription& catalog;
  OpenCatalog& catalogFiles;
  IndexState& indexes;
  ReportLayout& reportLayout;
};

}  // namespace vlm

#endif  // VLM_UTILITIES_UTILITY_CONTEXT_H_
