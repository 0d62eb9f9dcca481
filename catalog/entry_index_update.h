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

// How an update of the indexes ended.
struct IndexUpdate {
  bool done = true;       // every index holds the entry's new keys
  bool diskFull = false;  // not done: a key did not fit on the disk
};

// For every indexed line whose index is open: removes the key built from `before` (the
// entry as it was stored; null for a new entry) and adds the key built from `after`, with
// entry number e. A kit status other than "key not found" on a removal is shown on the
// index problem report and the update goes on. A key that cannot be added undoes the
// update: every index holds its old keys again. Unless the disk is full (for the caller's
// error trap) the kit status is shown on the index problem report.
IndexUpdate updateEntryIndexes(EntryContext ctx, int32_t e, const Entry* before,
                               const Entry& after);

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_INDEX_UPDATE_H_
