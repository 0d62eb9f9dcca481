// Fills the key loop's search and listing hooks with the operations of this module.
#ifndef VLM_SEARCH_SEARCH_HOOKS_H_
#define VLM_SEARCH_SEARCH_HOOKS_H_

#include "catalog/shown_entry_totals.h"
#include "search/search_context.h"

namespace vlm {

// The searches, the listings, the keys of modes 4-9 and 12, the running output's steps and
// the Search menu's continue item.
void installSearchActions(SearchContext ctx);

// The walk as the entry screen sees it when it saves an entry the walk shows.
class SearchWalkAfterSave : public WalkAfterSave {
 public:
  explicit SearchWalkAfterSave(SearchContext ctx) : ctx_(ctx) {}

  void restoreIndexPosition() override;
  Next continueOutput() override;

 private:
  SearchContext ctx_;
};

// What the return to the main screen clears: the walk, the starting point, the listed
// count and the editing grid.
void clearSearchState(SearchContext ctx);

}  // namespace vlm

#endif  // VLM_SEARCH_SEARCH_HOOKS_H_
