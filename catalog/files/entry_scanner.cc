#include "catalog/files/entry_scanner.h"

#include <algorithm>

#include "platform/fault.h"

namespace vlm {

platform::Status EntryScanner::open(const std::string& hostPath, int recordLength) {
  close();
  recordLength_ = static_cast<size_t>(std::max(recordLength, 1));
  recordsPerBlock_ = std::max<size_t>(1, kBlockBytes / recordLength_);
  recordsPerJump_ = std::clamp<size_t>(kJumpBytes / recordLength_, 1, recordsPerBlock_);
  block_.assign(recordsPerBlock_ * recordLength_, 0);
  zeros_.assign(recordLength_, 0);
  path_ = hostPath;
  return file_.open(hostPath, platform::BinaryFile::Mode::kReadOnly);
}

void EntryScanner::close() {
  if (file_.isOpen()) file_.close();
  path_.clear();
  blockFirst_ = -1;
}

const uint8_t* EntryScanner::entry(int32_t n) {
  if (n < 0 || !file_.isOpen()) return zeros_.data();
  int64_t index = static_cast<int64_t>(n);  // record n + 1, counted from 0
  if (blockFirst_ < 0 || index < blockFirst_ || index >= blockFirst_ + blockRecords_) {
    // Blocks are aligned on their own size, so a walk in either direction finds its
    // neighbours in the block it has.
    bool along =
        blockFirst_ < 0 || index == blockFirst_ + blockRecords_ || index + 1 == blockFirst_;
    auto per = static_cast<int64_t>(along ? recordsPerBlock_ : recordsPerJump_);
    int64_t first = index - index % per;
    const size_t bytes = static_cast<size_t>(per) * recordLength_;
    size_t got = 0;
    platform::Status rc =
        file_.readAt(first * static_cast<int64_t>(recordLength_), block_.data(), bytes, &got);
    if (!rc.ok()) platform::raiseFault(rc, "entries file read");
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(got),
              block_.begin() + static_cast<std::ptrdiff_t>(bytes), 0);
    blockFirst_ = first;
    blockRecords_ = per;
  }
  return block_.data() + static_cast<size_t>(index - blockFirst_) * recordLength_;
}

}  // namespace vlm
