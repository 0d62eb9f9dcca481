// Erasing the index file of one line, from the sort menu.
#ifndef VLM_INDEX_SORT_ERASE_INDEX_H_
#define VLM_INDEX_SORT_ERASE_INDEX_H_

#include "index/index_context.h"

namespace vlm {

// Asks for a line letter and deletes that line's index file. An index of the catalog that
// does not open is reported with the question, so that it can be erased. Returns true.
bool eraseIndex(IndexContext ctx);

}  // namespace vlm

#endif  // VLM_INDEX_SORT_ERASE_INDEX_H_
