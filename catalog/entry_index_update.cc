#include "catalog/entry_index_update.h"

#include "frame/state/app.h"

namespace vlm {

Next updateEntryIndexes(App&, int32_t, const Entry*, const Entry&) { return Next::kKeyLoop; }

}  // namespace vlm
