// What the key bar, row 1 and the no-format notice read of the open catalog: its own entry
// numbers and format flag, seen where the catalog keeps them.
#ifndef VLM_FRAME_STATE_CATALOG_VIEW_H_
#define VLM_FRAME_STATE_CATALOG_VIEW_H_

#include <cstdint>

namespace vlm {

struct CatalogView {
  const int32_t& currentEntry;
  const int32_t& entryCount;
  const bool& hasFormat;
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_CATALOG_VIEW_H_
