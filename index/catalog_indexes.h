// Opening and closing the indexes of the open catalog.
#ifndef VLM_INDEX_CATALOG_INDEXES_H_
#define VLM_INDEX_CATALOG_INDEXES_H_

#include <string_view>

#include "catalog/files/catalog_description.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"

namespace vlm {

enum class IndexOpenResult {
  kOpened,       // every indexed line has its index open (or the catalog has none)
  kNameRefused,  // a digit 1-9 in the catalog name: the caller runs the catalog choice
  kNoIndex,      // an index file could not be found; " NO INDEX... " is shown
  kFailed,       // another kit status; the status window was shown
};

// What opening does with an index that is missing or marked stale (index_stale.h).
enum class StaleIndexes {
  // Filled at once from the catalog's entries in the rebuild's window, with its progress;
  // ESC leaves that index and the ones after it marked and closed (not used) until the
  // next load. An index of a catalog without entries is made empty.
  kFill,
  // Left closed, and marked (a missing index is marked): after a rebuild stopped by ESC.
  kLeaveClosed,
};

// Closes all 21 handles, checks the catalog name (unless checkName is false), then opens
// the index of every indexed line. An index that is missing or marked stale is never used
// as it is: it is filled first, or left closed (see StaleIndexes). Opening stops at the
// first failure; the remaining indexes stay closed. Nothing is ever deleted: a refused
// catalog keeps all its files.
//   catalogName  names the index files (it may carry a drive and folder);
//   dataFileName the entries file, whose name proper is checked and whose entries fill an
//                index.
IndexOpenResult openCatalogIndexes(Toolbox& tb, IndexState& indexes,
                                   const CatalogDescription& catalog, std::string_view catalogName,
                                   std::string_view dataFileName, bool checkName = true,
                                   StaleIndexes stale = StaleIndexes::kFill);

// Closes the index handles of all 21 lines.
void closeCatalogIndexes(IndexState& indexes);

}  // namespace vlm

#endif  // VLM_INDEX_CATALOG_INDEXES_H_
