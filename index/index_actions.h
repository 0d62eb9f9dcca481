// The index procedures as the running program calls them, on the parts of its state they use.
#ifndef VLM_INDEX_INDEX_ACTIONS_H_
#define VLM_INDEX_INDEX_ACTIONS_H_

#include "frame/state/next.h"
#include "index/catalog_indexes.h"
#include "index/index_context.h"

namespace vlm {

// The Utilities menu item "make new indexes": the rebuild, with failed adds reported by
// the problem report (index problem). Control goes back to the main screen.
Next makeNewIndexes(IndexContext ctx);

// Opens the indexes of the catalog just loaded, checking its name. On kNameRefused the
// caller runs the catalog choice (utility code 0) and starts again with the catalog chosen.
IndexOpenResult openIndexesOfCatalog(IndexContext ctx);

// Closes the indexes of all 21 lines.
void closeIndexesOfCatalog(IndexContext ctx);

}  // namespace vlm

#endif  // VLM_INDEX_INDEX_ACTIONS_H_
