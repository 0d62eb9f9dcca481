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
// anew (mode 2) and adds the key of every entry 1..entryCount with its entry number,
// deleted entries and blank texts included. Ends by closing and opening all indexes again
// (the name is not checked again). Entries are read from the entries file of `files` in
// large blocks; its entry buffer is not touched. ESC stops with every entry up to the one
// reached in the index. The caller returns to the main screen afterwards.
RebuildResult rebuildIndexes(Toolbox& tb, IndexState& indexes, const CatalogDescription& catalog,
                             OpenCatalog& files, std::string_view catalogName,
                             std::string_view dataFileName, const IndexProblemReport& report,
                             const RebuildOptions& options = {});

// Shows how far makeIndexesAnew has come with a line: the entries read, then the keys in
// its index (0 while they are put in order). Called at most every 50 ms or so.
using IndexProgress = std::function<void(int line, int64_t done)>;

// Makes the index of every indexed line anew from the entries 1..entryCount of `files`,
// without a screen and without asking, as the rebuild fills them: used after a utility has
// changed a catalog's entries (copying into it, eliminating deleted entries). `catalog` is
// the description of that catalog, which need not be the open one; its index files are
// named from catalogName. Indexes of other catalogs open in the kit are left alone, but an
// index of this catalog held open elsewhere must be closed first. Returns 0 or the first kit
// status that was not 0.
int16_t makeIndexesAnew(dbase::DbKit& kit, const CatalogDescription& catalog, OpenCatalog& files,
                        std::string_view catalogName, const IndexProgress& progress = {},
                        const RebuildOptions& options = {});

}  // namespace vlm

#endif  // VLM_INDEX_REBUILD_INDEXES_H_
