// What every search and listing shares: starting, feeding and finishing the output of the
// current destination, showing a found entry, the running totals, the keyboard checks
// while a walk runs and the messages and end screen that close a walk.
#ifndef VLM_SEARCH_WALK_OUTPUT_H_
#define VLM_SEARCH_WALK_OUTPUT_H_

#include <cstdint>
#include <string>

#include "frame/state/destinations.h"
#include "frame/state/modes.h"
#include "frame/toolbox/function_keys.h"
#include "search/search_context.h"

namespace vlm {

enum class Next;

// The main screen's function keys.
inline constexpr int kKeyF1 = kMainF1, kKeyF2 = kMainF2, kKeyF3 = kMainF3, kKeyF4 = kMainF4,
                     kKeyF5 = kMainF5, kKeyF6 = kMainF6, kKeyF8 = kMainF8, kKeyF9 = kMainF9;

int frameAttribute(const SearchContext& ctx);    // frameFore on black
int reverseAttribute(const SearchContext& ctx);  // textBack on textFore
int normalAttribute(const SearchContext& ctx);   // textFore on textBack

// The entries file of the open catalog, ready to be read a block at a time from the disk
// as it is now.
void openEntryScanner(SearchContext ctx);

// Starts the destination's output for a walk; false when the user cancelled it (nothing
// was output) or the dBase table could not be made. Destination 1 needs nothing.
bool startWalkOutput(SearchContext ctx, ReportWalk walk);
// Passes entry r (loaded into the form, unless the destination is 6) to the destination:
// the printer or labels, the report file, the dBase table or the quick view. False when
// the quick view is full (the walk is over and the list is to be shown) or the dBase table
// failed (shown and closed; the walk is to be abandoned).
bool outputWalkEntry(SearchContext ctx, int32_t r);
// The end of the output: the report's totals and page end (2, 3), the totals to the file
// (4), the dBase table closed (5). Destination 6 is the caller's (the list is shown).
void finishWalkOutput(SearchContext ctx);
// Closes the dBase table a walk writes, when one is open (every way out of a walk closes
// it, so that the table on the disk is whole).
void closeDbaseOutput(SearchContext ctx);
// A walk given up at once (ESC): nothing is finished, except that a dBase table is closed
// so that what was written reads as a whole table, and a quick view is turned off.
void abandonWalkOutput(SearchContext ctx);

// Loads and shows entry r on the form (the edit position on the first line); loading adds
// it to the running totals. recordRead: the record buffer holds entry r already.
void showFoundEntry(SearchContext ctx, int32_t r, bool recordRead = false);

void showWalkTotals(SearchContext ctx);
void clearWalkTotals(SearchContext ctx);

// Blocks until a key arrives or the left button is pressed.
void waitKeyOrLeftClick(SearchContext ctx);

// " Push any key... " at a place, then the wait.
void pushAnyKey(SearchContext ctx, int row, int column);

// Keys read while a walk examines entries, between the entries.
enum class WalkPoll {
  kGoOn,
  kStop,     // F9
  kAbandon,  // ESC
};
// Takes the keys a running walk acts on from the front of the keyboard buffer: F8 pauses
// (" Push any key... " at row 24, column 25 and a wait), F9 stops, ESC abandons and, with
// takeDirection, F1 and F2 are taken and set the direction when the mode's step for them
// is a walk's step back or on (a walk that does not turn takes them all the same). Any other
// key stays where it is, for the key loop once the walk pauses or ends.
WalkPoll pollWalkKeys(SearchContext ctx, bool takeDirection = true);

// A match of a search or a listed entry: the entry becomes the current one and goes to the
// quick view, or is shown and, unless the destination is the monitor (where the walk now
// waits, after a last look for ESC and F8), passed to the destination.
// recordRead: the record buffer holds entry r, just read by the walk.
Next passMatch(SearchContext ctx, int32_t r, bool recordRead = false);

// The quick view list, when a walk to destination 6 is over.
Next showWalkQuickViewList(SearchContext ctx);

// Ends a walk that the user gave up with ESC: the output is left unfinished and the main
// screen comes back (mode 13, the catalog read again).
Next abandonWalk(SearchContext ctx);

// The end screen of a walk. With noEntries it starts with " NO ENTRIES FOUND, push any
// key..." at row 25. The output is finished (destination 6: the quick view list is shown
// instead and the end screen stops there), the totals and the listed count are shown, a
// key or left click is waited for, the totals are cleared and the main screen comes back.
Next endScreen(SearchContext ctx, bool noEntries);

// F9: the sort chain walk restarts at its first entry; destination 6 shows the quick view
// list; otherwise the output is finished, the totals cleared and the main screen comes back
// with a blank form.
Next stopWalk(SearchContext ctx);

}  // namespace vlm

#endif  // VLM_SEARCH_WALK_OUTPUT_H_
