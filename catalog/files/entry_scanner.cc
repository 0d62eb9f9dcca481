#include "catalog/files/entry_scanner.h"

#include <algorithm>
#include <cstring>

#include "frame/text/mbf_single.h"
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
  followLinks(-1);
  if (file_.isOpen()) file_.close();
  path_.clear();
  blockFirst_ = -1;
}

void EntryScanner::followLinks(int linkOffset) {
  if (linkOffset < 0 || static_cast<size_t>(linkOffset) + 4 > recordLength_) linkOffset = -1;
  if (linkOffset == linkOffset_) return;
  linkOffset_ = linkOffset;
  linkedCount_ = 0;
  linkedNext_ = 0;
  if (linkOffset_ < 0) {
    view_.unmap();
    std::vector<int32_t>().swap(linkedNumbers_);
    std::vector<uint8_t>().swap(linked_);
  }
}

void EntryScanner::takeLinked(int32_t n) {
  if (linked_.empty()) {
    linkedNumbers_.assign(kLinkedRecords, 0);
    linked_.assign(kLinkedRecords * recordLength_, 0);
  }
  int64_t fileSize = 0;
  if (!file_.size(&fileSize).ok()) fileSize = 0;
  // The view is mapped once for the walk, and again when the file has grown under it.
  if (view_.size() != fileSize) view_.map(file_, fileSize);
  const auto linkAt = static_cast<size_t>(linkOffset_);
  size_t count = 0;
  // Takes the records from where read(record, bytes) puts them, until a link ends the run.
  auto follow = [&](auto read) {
    int32_t at = n;
    count = 0;
    while (count < kLinkedRecords) {
      uint8_t* bytes = linked_.data() + count * recordLength_;
      linkedNumbers_[count++] = at;
      read(static_cast<int64_t>(at) * static_cast<int64_t>(recordLength_), bytes);
      int32_t next = wholeNumber(mbfToDouble(bytes + linkAt));
      if (next <= 0 || next == at) break;
      at = next;
    }
  };
  bool viewed = false;
  if (view_.data() != nullptr) {
    const uint8_t* view = view_.data();
    const int64_t viewSize = view_.size();
    const size_t length = recordLength_;
    auto copy = [&] {
      follow([&](int64_t offset, uint8_t* bytes) {
        size_t have = offset < viewSize
                          ? static_cast<size_t>(std::min<int64_t>(viewSize - offset, length))
                          : 0;
        if (have == length) {
          // The next record is asked of the memory before this one is copied, so that
          // the two are on their way together.
          int64_t to = int64_t{wholeNumber(mbfToDouble(view + offset + linkAt))} *
                       static_cast<int64_t>(length);
          if (to > 0 && to + static_cast<int64_t>(length) <= viewSize) {
            for (size_t line = 0; line < length; line += 64) __builtin_prefetch(view + to + line);
            __builtin_prefetch(view + to + static_cast<int64_t>(length) - 1);
          }
        }
        if (have > 0) std::memcpy(bytes, view + offset, have);
        std::memset(bytes + have, 0, length - have);
      });
    };
    viewed = view_.readGuarded(copy);
    // Cut short under the view: it goes, and the records are read on their own.
    if (!viewed) view_.unmap();
  }
  if (!viewed) {
    follow([&](int64_t offset, uint8_t* bytes) {
      size_t got = 0;
      platform::Status rc = file_.readAt(offset, bytes, recordLength_, &got);
      if (!rc.ok()) platform::raiseFault(rc, "entries file read");
      std::memset(bytes + got, 0, recordLength_ - got);
    });
  }
  linkedCount_ = count;
  linkedNext_ = 0;
}

const uint8_t* EntryScanner::entry(int32_t n) {
  if (n < 0 || !file_.isOpen()) return zeros_.data();
  if (linkOffset_ >= 0) {
    if (linkedNext_ >= linkedCount_ || linkedNumbers_[linkedNext_] != n) takeLinked(n);
    return linked_.data() + linkedNext_++ * recordLength_;
  }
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
