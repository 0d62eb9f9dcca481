#include "index/sort/chain_links.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "catalog/files/entry_record.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "platform/binary_file.h"
#include "platform/fault.h"

namespace vlm {

namespace {
// Also the size of the blocks forEach reads, in numbers rather than bytes: 65536 of them take 256
// KB.
constexpr size_t kOrderBlock = 1 << 16;  // entry numbers read back at a time

}  // namespace

ChainOrder::ChainOrder(size_t memoryEntries, std::string scratchFolder)
    : memoryEntries_(std::max<size_t>(memoryEntries, 1)), folder_(std::move(scratchFolder)) {}

void ChainOrder::spill() {
  // Past the limit the numbers go to the scratch file a block at a time.
  if (!file_.isOpen()) platform::raiseIfFailed(file_.open(folder_), "sort scratch file");
  if (memory_.size() >= std::min(kOrderBlock, memoryEntries_)) {
    platform::raiseIfFailed(file_.append(memory_.data(), memory_.size() * sizeof(int32_t)),
                            "sort scratch file");
    memory_.clear();
  }
}

void ChainOrder::forEachBlock(const std::function<void(int64_t, const int32_t*, size_t)>& visit) {
  if (!file_.isOpen()) {
    for (size_t at = 0; at < memory_.size(); at += kOrderBlock) {
      visit(static_cast<int64_t>(at), memory_.data() + at,
            std::min(kOrderBlock, memory_.size() - at));
    }
    return;
  }
  if (!memory_.empty()) {
    platform::raiseIfFailed(file_.append(memory_.data(), memory_.size() * sizeof(int32_t)),
                            "sort scratch file");
    std::vector<int32_t>().swap(memory_);
  }
  std::vector<int32_t> block(kOrderBlock);
  const auto total = static_cast<uint64_t>(count_);
  for (uint64_t at = 0; at < total; at += kOrderBlock) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(kOrderBlock, total - at));
    platform::raiseIfFailed(file_.readAt(at * sizeof(int32_t), block.data(), n * sizeof(int32_t)),
                            "sort scratch file");
    visit(static_cast<int64_t>(at), block.data(), n);
  }
}

bool writeLinkedCopy(const std::string& entriesPath, const std::string& copyPath,
                     const CatalogDescription& layout, int32_t entryCount, ChainOrder& order,
                     size_t rangeEntries, size_t blockBytes,
                     const std::function<bool(int64_t, int32_t)>& step) {
  platform::BinaryFile in;
  platform::BinaryFile out;
  platform::raiseIfFailed(in.open(entriesPath, platform::BinaryFile::Mode::kReadOnly),
                          "entries file");
  platform::raiseIfFailed(out.open(copyPath, platform::BinaryFile::Mode::kCreateTrunc),
                          "entries file");
  // The copy takes the place of the file, so it gets its permissions too.
  platform::copyHostPermissions(entriesPath, copyPath);
  const auto recordLength = static_cast<size_t>(layout.recordLength);
  const auto linkAt = static_cast<size_t>(entryFieldOffset(layout, kNextField));
  const bool linksFit = linkAt + 8 <= recordLength;
  int64_t inSize = 0;
  platform::raiseIfFailed(in.size(&inSize), "entries file");
  std::vector<uint8_t> block;
  // Copies bytes [from, to) of the entries file, zeros past its end, as they are.
  auto copyPlain = [&](int64_t from, int64_t to) {
    while (from < to) {
      size_t n = static_cast<size_t>(std::min<int64_t>(to - from, 1 << 20));
      block.assign(n, 0);
      size_t got = 0;
      if (from < inSize)
        platform::raiseIfFailed(in.readAt(from, block.data(), n, &got), "entries file");
      platform::raiseIfFailed(out.writeAt(from, block.data(), n), "entries file");
      from += static_cast<int64_t>(n);
    }
  };
  copyPlain(0, std::min<int64_t>(inSize, static_cast<int64_t>(recordLength)));

  const size_t range = std::max<size_t>(rangeEntries, 1);
  const size_t perBlock = std::max<size_t>(1, blockBytes / std::max<size_t>(recordLength, 1));
  std::vector<int32_t> next;
  std::vector<int32_t> previous;
  bool stopped = false;
  bool firstRange = true;
  for (int64_t lo = 1; lo <= entryCount && !stopped; lo += static_cast<int64_t>(range)) {
    const int64_t hi = std::min<int64_t>(entryCount + 1, lo + static_cast<int64_t>(range));
    next.assign(static_cast<size_t>(hi - lo), 0);
    previous.assign(static_cast<size_t>(hi - lo), 0);
    int32_t before = 0;
    order.forEachBlock([&](int64_t at, const int32_t* entries, size_t n) {
      for (size_t j = 0; j < n && !stopped; ++j) {
        const int64_t i = at + static_cast<int64_t>(j);
        const int32_t e = entries[j];
        if (i > 0 && before >= lo && before < hi) next[static_cast<size_t>(before - lo)] = e;
        if (e >= lo && e < hi) previous[static_cast<size_t>(e - lo)] = i == 0 ? e : before;
        before = e;
      }
      if (firstRange && !stopped && n > 0 && !step(at + static_cast<int64_t>(n) - 1, before)) {
        stopped = true;
      }
      // Later ranges go through the order again without counting it; they keep the pace.
      if (!firstRange && !stopped && !step(-1, before)) stopped = true;
    });
    if (stopped) break;
    if (order.size() > 0) {
      if (before >= lo && before < hi) next[static_cast<size_t>(before - lo)] = before;
      if (firstRange && !step(order.size() - 1, before)) {
        stopped = true;
        break;
      }
    }
    firstRange = false;
    // The entries of the range, read, given their links, and written to the copy.
    for (int64_t e = lo; e < hi && !stopped; e += static_cast<int64_t>(perBlock)) {
      if (!step(-1, static_cast<int32_t>(e))) {
        stopped = true;
        break;
      }
      const int64_t end = std::min<int64_t>(hi, e + static_cast<int64_t>(perBlock));
      const auto from = static_cast<int64_t>(e * static_cast<int64_t>(recordLength));
      const size_t n = static_cast<size_t>(end - e) * recordLength;
      block.resize(n);
      size_t got = 0;
      if (from >= inSize) {
        std::fill(block.begin(), block.end(), 0);
      } else {
        platform::raiseIfFailed(in.readAt(from, block.data(), n, &got), "entries file");
        // What lies past the end of the file reads as zeros.
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(got), block.end(), 0);
      }
      for (int64_t k = e; linksFit && k < end; ++k) {
        const auto slot = static_cast<size_t>(k - lo);
        if (next[slot] == 0) continue;  // not in the chain: kept as it was
        uint8_t* rec = block.data() + static_cast<size_t>(k - e) * recordLength + linkAt;
        wholeToMbf(next[slot], rec);
        wholeToMbf(previous[slot], rec + 4);
      }
      platform::raiseIfFailed(out.writeAt(from, block.data(), n), "entries file");
      // The disk starts on the copy while the rest is worked out; the sync before the
      // switch then waits for less.
      platform::raiseIfFailed(out.writeBackAlong(from, static_cast<int64_t>(n)), "entries file");
    }
  }
  if (stopped) {
    out.close();
    return false;
  }
  // What lies past the last entry is kept.
  const auto tail = static_cast<int64_t>((static_cast<int64_t>(entryCount) + 1) *
                                         static_cast<int64_t>(recordLength));
  if (inSize > tail) copyPlain(tail, inSize);
  platform::raiseIfFailed(out.close(), "entries file");
  return true;
}

}  // namespace vlm
