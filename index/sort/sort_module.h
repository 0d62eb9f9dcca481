// The sort module: the multi-level sort of a catalog into its sort chain, the lock-top-line
// setting and erasing an index.
//
// A sort never moves a record. It writes the order into the entries' next and previous
// fields and records the chain's first and last entry in format record 26. It sorts by the
// least significant level first: each pass builds a temporary index on that level's line
// whose equal keys keep the order of adding, fed in the order of the previous pass, so every
// pass keeps that order among its equal keys.
#ifndef VLM_INDEX_SORT_SORT_MODULE_H_
#define VLM_INDEX_SORT_SORT_MODULE_H_

#include <cstddef>
#include <vector>

#include "frame/state/next.h"
#include "frame/state/request_codes.h"
#include "index/index_context.h"

namespace vlm {

inline constexpr int kMaxSortLevels = 10;

// Code 100 cycles the lock-top-line setting ON -> NO SPACE -> OFF -> ON and writes format
// record 41; any other code opens the sort menu. (Code 200, the catalog rename, is wired by
// the program to the catalog utilities.) After the menu the caller reloads the catalog
// (kReload); after code 100 only the setting changed (kKeyLoop).
Next runSortModule(IndexContext ctx, int code);

enum class SortOutcome {
  kDone,    // every level sorted; the chain is in force
  kLeft,    // left before or between levels (ESC, a cancelled pause, no entries)
  kFailed,  // an index error or a broken chain ended the sort
};

// The memory a sort works in. Whatever the size of the catalog, the sort holds no more than
// these; what does not fit goes to unnamed scratch files beside the catalog.
struct SortMemory {
  size_t recordBytes = 96u << 20;  // the keys of every level, with their order
  size_t chainEntries = 1u << 20;  // entries whose links are worked out at a time
  size_t readBytes = 1u << 20;     // entries read or written at a time
  // Pages of the index being filled that stay in memory: keys arrive in key order, so only
  // the pages along the right edge of the tree are in use.
  size_t indexPages = 1024;
};

// Sorts the open catalog by the lines of `levels` (level 1, the most significant, first),
// drawing its progress on the screen. Blank texts go to the front of the chain when
// includeBlanks is false. The catalog keeps its old chain until the new one is complete.
SortOutcome sortCatalog(IndexContext ctx, const std::vector<int>& levels, bool includeBlanks,
                        const SortMemory& memory = {});

// Clears the sort: chain flag 0, level records 29-38 code 0.
void clearSort(IndexContext ctx);

}  // namespace vlm

#endif  // VLM_INDEX_SORT_SORT_MODULE_H_
