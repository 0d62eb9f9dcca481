// Keeping the indexes of a catalog's indexed lines up to date when an entry is saved.
#ifndef VLM_CATALOG_ENTRY_INDEX_UPDATE_H_
#define VLM_CATALOG_ENTRY_INDEX_UPDATE_H_

#include <cstdint>

#include "catalog/entry_context.h"
#include "catalog/files/entry_record.h"
#include "frame/state/next.h"

namespace vlm {

struct CatalogDescription;

// True when some line has an index (text or value lines marked indexed).
bool catalogHasIndexedLine(const CatalogDescription& catalog);

// For every indexed line whose index is open: removes the key built from `before` (the
// entry as it was stored; null for a new entry) and adds the key built from `after`, with
// entry number e. A kit status other than "key not found" on the removal, or any on the
// addition, is shown on the index problem report and the save goes on; the result is where
// control goes afterwards.
Next updateEntryIndexes(EntryContext ctx, int32_t e, const Entry* before, const Entry& after);

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_INDEX_UPDATE_H_
