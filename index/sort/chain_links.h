// The sort chain written into the entries: the order of the entries, kept as it is found,
// and a copy of the entries file with every entry's next and previous fields set from it.
// The copy is made beside the entries file, so the catalog keeps its old chain until the
// copy replaces it.
#ifndef VLM_INDEX_SORT_CHAIN_LINKS_H_
#define VLM_INDEX_SORT_CHAIN_LINKS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalog/files/catalog_description.h"
#include "platform/scratch_file.h"

namespace vlm {

// Entry numbers in chain order: in memory up to a limit, then in a scratch file.
class ChainOrder {
 public:
  ChainOrder(size_t memoryEntries, std::string scratchFolder);
  void add(int32_t entry) {
    if (count_ == 0) first_ = entry;
    last_ = entry;
    ++count_;
    memory_.push_back(entry);
    if (!file_.isOpen() && memory_.size() < memoryEntries_) return;
    spill();
  }
  int64_t size() const { return count_; }
  int32_t first() const { return first_; }
  int32_t last() const { return last_; }
  // Calls visit(i, entries, n) for the entries in order, a block at a time: entries[0..n)
  // are those from place i on.
  void forEachBlock(const std::function<void(int64_t, const int32_t*, size_t)>& visit);

 private:
  void spill();

  size_t memoryEntries_;
  std::string folder_;
  std::vector<int32_t> memory_;
  platform::ScratchFile file_;
  int64_t count_ = 0;
  int32_t first_ = 0;
  int32_t last_ = 0;
};

// Writes the copy of the entries file at entriesPath to copyPath: every entry of the order
// gets next = the entry after it (the last its own number) and previous = the one before it
// (the first its own number); all other bytes are copied as they are. The links are worked
// out for rangeEntries entries at a time, and the file is read and written in blocks of
// about blockBytes. While the first range's links are worked out, step(i, entry) is called
// with the place i reached in the order and its entry, every few thousand entries and for
// the last (the same place may come twice); step(-1, first) before each block written,
// first being the block's first entry (and now and then while a later range's links are
// worked out, with the entry reached). False from it stops the copy, and the result is
// then false. Host failures raise a Fault.
bool writeLinkedCopy(const std::string& entriesPath, const std::string& copyPath,
                     const CatalogDescription& layout, int32_t entryCount, ChainOrder& order,
                     size_t rangeEntries, size_t blockBytes,
                     const std::function<bool(int64_t, int32_t)>& step);

}  // namespace vlm

#endif  // VLM_INDEX_SORT_CHAIN_LINKS_H_
