// What the searches, the listings and the quick view work with: all the entry screen works
// with (they show the entries they find there), and the search criteria, the walk under
// way, the quick view list, the report layout and the running totals.
#ifndef VLM_SEARCH_SEARCH_CONTEXT_H_
#define VLM_SEARCH_SEARCH_CONTEXT_H_

#include "catalog/entry_context.h"
#include "frame/state/report_layout.h"
#include "frame/state/running_totals.h"
#include "frame/state/search_criteria.h"
#include "search/quick_view.h"
#include "search/search_state.h"

namespace vlm {

struct SearchContext : EntryContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  SearchContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : EntryContext(whole),
        criteria(whole.criteria),
        search(whole.search),
        quickView(whole.quickView),
        reportLayout(whole.reportLayout),
        totals(whole.totals) {}

  SearchCriteria& criteria;
  SearchState& search;
  QuickViewState& quickView;
  ReportLayout& reportLayout;
  RunningTotals& totals;
};

}  // namespace vlm

#endif  // VLM_SEARCH_SEARCH_CONTEXT_H_
