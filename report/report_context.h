// What the report settings, the report output, the totals and the report format designer
// work with: the machine, the screen and its menu texts, the settings file, the open catalog
// with its index handles and macros, the entry shown, the search criteria (the report's
// heading), the report layout, the report under way, its dBase table and the running
// totals, and the hooks of the other modules.
#ifndef VLM_REPORT_REPORT_CONTEXT_H_
#define VLM_REPORT_REPORT_CONTEXT_H_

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
#include "report/dbase_output.h"
#include "report/report_layout.h"
#include "report/report_state.h"
#include "report/running_totals.h"
#include "search/search_criteria.h"

namespace vlm {

struct ReportContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  ReportContext(Whole& whole)  // NOLINT(google-explicit-constructor)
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
        reportLayout(whole.reportLayout),
        report(whole.report),
        dbaseOutput(whole.dbaseOutput),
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
  ReportLayout& reportLayout;
  ReportState& report;
  DbaseOutput& dbaseOutput;
  RunningTotals& totals;
  Actions& actions;
};

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_CONTEXT_H_
