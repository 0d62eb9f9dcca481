// "MAKE NEW INDEXES": every indexed line's index made anew from the catalog's entries.
#ifndef VLM_INDEX_REBUILD_INDEXES_H_
#define VLM_INDEX_REBUILD_INDEXES_H_

#include <functional>
#include <string_view>

#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"

namespace vlm {

enum class RebuildResult {
  kDone,        // every index made and all of them opened again
  kDeclined,    // the user did not start
  kStopped,     // ESC: the indexes are open but not complete
  kOpenFailed,  // an index could not be made; the message was shown
  kAddFailed,   // a key could not be added; the problem report was shown
};

// Writes the index problem report for a kit status into the open window, from the cursor
// (the desk's problem report, code 1000).
using IndexProblemReport = std::function<void(int status)>;

struct RebuildOptions {
  // Keys sorted in memory at a time; a larger line is sorted in runs of this many that are
  // merged on the way into the index, so keys always arrive in key order.
  size_t runLength = size_t{1} << 20;
};

// Asks "OK to start (Y/N)? ", then for each indexed line in line order makes its index
// anew (fillIndex) with the key of every entry 1..entryCount and its entry number,
// deleted entries and blank texts included. Ends by closing and opening all indexes again
// (the name is not checked again). Entries are read from the entries file of `files` in
// large blocks; its entry buffer is not touched. ESC stops with every entry up to the one
// reached in that line's index, which stays marked stale and closed until the next load
// fills it. The caller returns to the main screen afterwards.
RebuildResult rebuildIndexes(Toolbox& tb, IndexState& indexes, const CatalogDescription& catalog,
                             OpenCatalog& files, std::string_view catalogName,
                             std::string_view dataFileName, const IndexProblemReport& report,
                             const RebuildOptions& options = {});

// One line's index filled anew from entries 1..entryCount of the entries file at entriesPath
// (read with the layout of `catalog`): built beside the old index file, which it replaces
// only when it is closed, so that a kill leaves the old index or the whole new one. A
// complete index has its stale mark cleared; one stopped by `progress` is put in place with
// the entries up to there and stays marked, as does one whose keys could not all be added.
// `progress` is called at most every 50 ms or so with the entry read, then with the keys in
// the index (0 while they are put in order); false stops.
using IndexFillProgress = std::function<bool(int64_t done)>;
struct IndexFill {
  int16_t openStatus = 0;  // the index could not be made: nothing changed
  int16_t addStatus = 0;   // a key could not be added, or the index not put in place
  bool stopped = false;
};
IndexFill fillIndex(dbase::DbKit& kit, const CatalogDescription& catalog,
                    const std::string& entriesPath, std::string_view catalogName, int line,
                    const IndexFillProgress& progress, const RebuildOptions& options = {});

// The rebuild's progress in its window: "Entry number: " at row 12; ESC stops.
IndexFillProgress indexFillProgress(Toolbox& tb);
// The warning that indexing was stopped, and a wait for a key.
void showIndexingStopped(Toolbox& tb);

// Shows how far makeIndexesAnew has come with a line: the entries read, then the keys in
// its index (0 while they are put in order). Called at most every 50 ms or so.
using IndexProgress = std::function<void(int line, int64_t done)>;

// Makes the index of every indexed line anew from the entries 1..entryCount of `files`,
// without a screen and without asking, as the rebuild fills them: used after a utility has
// changed a catalog's entries (copying into it, eliminating deleted entries). `catalog` is
// the description of that catalog, which need not be the open one; its index files are
// named from catalogName. Every indexed line is marked stale first, and each mark cleared
// as its index is complete. Indexes of other catalogs open in the kit are left alone, but an
// index of this catalog held open elsewhere must be closed first. Returns 0 or the first kit
// status that was not 0.
int16_t makeIndexesAnew(dbase::DbKit& kit, const CatalogDescription& catalog, OpenCatalog& files,
                        std::string_view catalogName, const IndexProgress& progress = {},
                        const RebuildOptions& options = {});

}  // namespace vlm

#endif  // VLM_INDEX_REBUILD_INDEXES_H_
