// Keeping the indexes of a catalog's indexed lines up to date when an entry is saved.
#ifndef VLM_CATALOG_ENTRY_INDEX_UPDATE_H_
#define VLM_CATALOG_ENTRY_INDEX_UPDATE_H_

#include <cstdint>

#include "catalog/files/entry_record.h"

namespace vlm {

struct App;
enum class Next;

// For every indexed line: removes the key built from `before` (the entry as it was stored;
// null for a new entry) and adds the key built from `after`, with entry number e. Returns
// Next::kKeyLoop when every index took the change, else where control goes after the index
// problem report.
Next updateEntryIndexes(App& app, int32_t e, const Entry* before, const Entry& after);

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_INDEX_UPDATE_H_
