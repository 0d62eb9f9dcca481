// Keeping the indexes of a catalog's indexed lines up to date when an entry is saved.
#ifndef VLM_CATALOG_ENTRY_INDEX_UPDATE_H_
#define VLM_CATALOG_ENTRY_INDEX_UPDATE_H_

#include <cstdint>
#include <set>

#include "catalog/entry_context.h"
#include "catalog/files/entry_record.h"
#include "frame/state/next.h"

namespace vlm {

struct CatalogDescription;

// True when some line has an index (text or value lines marked indexed).
bool catalogHasIndexedLine(const CatalogDescription& catalog);

// Marks the open indexes of the catalog's indexed lines stale before a save changes them,
// so that a save stopped half way leaves them to be filled again at the next load; the
// lines marked (those not marked already) are returned for clearSavedIndexes. A mark that
// cannot be written raises the failure for the error trap, before anything has changed.
std::set<int> markSavedIndexes(EntryContext ctx);
// Clears the marks of a save that has ended, done or undone.
void clearSavedIndexes(EntryContext ctx, const std::set<int>& lines);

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
