// What the report settings, the report output, the totals and the report format designer
// work with: all the entry screen works with (a report prints the entries as they are
// loaded there), and the search criteria (the report's heading), the report layout, the
// report under way, its dBase table and the running totals.
#ifndef VLM_REPORT_REPORT_CONTEXT_H_
#define VLM_REPORT_REPORT_CONTEXT_H_

#include "catalog/entry_context.h"
#include "frame/state/report_layout.h"
#include "frame/state/running_totals.h"
#include "frame/state/search_criteria.h"
#include "report/dbase_output.h"
#include "report/report_state.h"

namespace vlm {

struct ReportContext : EntryContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  ReportContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : EntryContext(whole),
        criteria(whole.criteria),
        reportLayout(whole.reportLayout),
        report(whole.report),
        dbaseOutput(whole.dbaseOutput),
        totals(whole.totals) {}

  SearchCriteria& criteria;
  ReportLayout& reportLayout;
  ReportState& report;
  DbaseOutput& dbaseOutput;
  RunningTotals& totals;
};

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_CONTEXT_H_
