// The plain walks over the entries file in entry-number order: the global search for one
// text in every line, the listing by entry numbers and the search for deleted entries;
// and the Search menu's continue item.
#ifndef VLM_SEARCH_WALKS_H_
#define VLM_SEARCH_WALKS_H_

#include "frame/state/next.h"
#include "search/search_context.h"

namespace vlm {

// The Search menu's global search: asks for the text (up to 20 characters, letter case
// kept) and looks for it in every line of every entry that is not deleted.
Next globalSearch(SearchContext ctx);
// F2 on an entry the global search shows: on with the next entry.
Next continueGlobalSearch(SearchContext ctx);
// A pass of the running global search (slice: back to the key loop after a match was
// passed on or after a few thousand entries).
Next runGlobalSearch(SearchContext ctx, bool slice);

// The Search menu's listing by entry numbers, and F3 on an entry the sequential search
// found: asks for the first and last entry number and shows or outputs every entry between.
Next listRange(SearchContext ctx);

// The Search menu's find deleted: shows the first deleted entry; F2 the next one.
Next findDeleted(SearchContext ctx);
Next continueFindDeleted(SearchContext ctx);

// The Search menu's continue item in modes 4-9, and the walk's step on (F2): the running
// walk's next step.
Next continueWalk(SearchContext ctx);
// The walk's step back (F1): the sequential search and the index walks step backwards.
Next walkBack(SearchContext ctx);

}  // namespace vlm

#endif  // VLM_SEARCH_WALKS_H_
