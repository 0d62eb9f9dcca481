// The sequential search: every entry examined in turn, in entry-number order or along the
// sort chain, for the criteria typed into the form.
#ifndef VLM_SEARCH_SEQUENTIAL_SEARCH_H_
#define VLM_SEARCH_SEQUENTIAL_SEARCH_H_

#include "frame/state/next.h"
#include "search/search_context.h"

namespace vlm {

// How many entries the scan examines between two looks at the keyboard, at most; it looks
// sooner when a clock tick has passed.
inline constexpr int kEntriesPerPoll = 4096;

// F8 and the Search menu's search item: gathers the criteria, starts the destination's
// output and scans from entry 1. With the monitor the scan runs to the first match, which
// is shown; with another destination the key loop runs the scan a slice at a time.
Next startSequentialSearch(SearchContext ctx);

// F8 at the end of an index search: the same scan with the criteria already gathered and
// the output already started.
Next resumeAsSequentialSearch(SearchContext ctx);

// F2 (forwards) and F1 (backwards) on a match shown on the monitor.
Next continueSearch(SearchContext ctx, bool backwards);

// One pass of the running scan: with slice, returns to the key loop after a match was
// passed on or after a few thousand entries; without, runs to the next match shown on
// the monitor or to the end.
Next runSequentialScan(SearchContext ctx, bool slice);

// The message for a search started with nothing typed into the form, and the return to
// the main screen.
Next criteriaNotSpecified(SearchContext ctx);

}  // namespace vlm

#endif  // VLM_SEARCH_SEQUENTIAL_SEARCH_H_
