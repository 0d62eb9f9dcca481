// The walks through the index of the line under the edit position: the index search for the
// text typed into it, the alphabetical listing of every active entry, and the starting point
// either of them may begin at.
#ifndef VLM_SEARCH_INDEX_SEARCH_H_
#define VLM_SEARCH_INDEX_SEARCH_H_

#include <cstddef>

#include "frame/state/next.h"
#include "search/search_context.h"

namespace vlm {

// F6 and the Search menu's index search item (ignored in Edit mode).
Next indexSearch(SearchContext ctx);
// The Search menu's alphabetical listing item.
Next alphabeticalListing(SearchContext ctx);
// F4 on an entry found by the sequential search: the indexes are closed and opened again,
// then the alphabetical listing runs.
Next reopenIndexesAndList(SearchContext ctx);
// The Search menu's starting point item: explains itself; the next F6 finds the start.
Next setStartingPoint(SearchContext ctx);

// Steps the running index walk: with slice, back to the key loop after an entry was passed
// on or after a few thousand keys; without, on to the next entry shown on the monitor.
Next runIndexWalk(SearchContext ctx, bool slice);
// F2 (forwards) and F1 (backwards) on an entry shown by an index walk.
Next stepIndexWalk(SearchContext ctx, bool backwards);

// An index walk to a device reads the entries of this many keys ahead at a time, in the
// order they lie in the entries file.
inline constexpr size_t kListingBatchEntries = size_t{64} << 10;
// Ends the walk's reading ahead and gives its memory back (when a walk ends, stops at its
// end screen or shows its quick view list, or the state is cleared); a walk that goes on
// reads ahead again.
void stopListingReadAhead(SearchContext ctx);

// After an entry was saved while an index walk shows it: the index is put back on the key
// the walk stood on, since the save changed the index under it.
void restoreIndexPosition(SearchContext ctx);

}  // namespace vlm

#endif  // VLM_SEARCH_INDEX_SEARCH_H_
