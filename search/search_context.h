// What the searches, the listings and the quick view work with: the machine, the screen and
// its menu texts, the settings file, the open catalog with its index handles and macros, the
// entry shown, the search criteria and the walk under way, the quick view list, the report
// layout and the running totals, and the hooks of the other modules.
#ifndef VLM_SEARCH_SEARCH_CONTEXT_H_
#define VLM_SEARCH_SEARCH_CONTEXT_H_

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
#include "report/report_layout.h"
#include "report/running_totals.h"
#include "search/quick_view.h"
#include "search/search_criteria.h"
#include "search/search_state.h"

namespace vlm {

struct SearchContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  SearchContext(Whole& whole)  // NOLINT(google-explicit-constructor)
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
        criteria(whole.criteria),
        search(whole.search),
        quickView(whole.quickView),
        reportLayout(whole.reportLayout),
        totals(whole.totals),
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
  SearchCriteria& criteria;
  SearchState& search;
  QuickViewState& quickView;
  ReportLayout& reportLayout;
  RunningTotals& totals;
  Actions& actions;
};

}  // namespace vlm

#endif  // VLM_SEARCH_SEARCH_CONTEXT_H_
