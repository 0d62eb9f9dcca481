#include "index/rebuild_key_sort.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/fault.h"

namespace vlm {
namespace {

constexpr size_t kPaceWork = 16384;     // records of work between two calls of the pace
constexpr size_t kBlock = 65536;        // records a long pass handles between two looks
constexpr size_t kInsertion = 32;       // fewer records are sorted by moving each into place
constexpr size_t kPackBytes = 1 << 20;  // bytes of a run written to the scratch file at once

// The first 8 key bytes as one big-endian number; zeros past the key's end.
inline uint64_t headOf(const uint8_t* key, size_t len) {
  uint64_t p = 0;
  if (len >= 8) {
    std::memcpy(&p, key, 8);
    if constexpr (std::endian::native == std::endian::little) p = __builtin_bswap64(p);
    return p;
  }
  for (size_t b = 0; b < 8; ++b) p = p << 8 | (b < len ? key[b] : 0u);
  return p;
}

// The first index in [from, to) where two keys differ; to when they do not.
inline size_t mismatch(const uint8_t* a, const uint8_t* b, size_t from, size_t to) {
  size_t i = from;
  for (; i + 8 <= to; i += 8) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) {
      const uint64_t d = x ^ y;
      return i + static_cast<size_t>(std::endian::native == std::endian::little
                                         ? std::countr_zero(d)
                                         : std::countl_zero(d)) /
                     8;
    }
  }
  while (i < to && a[i] == b[i]) ++i;
  return i;
}

// Compares bytes [from, to) of two keys as unsigned.
inline int compareKeys(const uint8_t* a, const uint8_t* b, size_t from, size_t to) {
  const size_t i = mismatch(a, b, from, to);
  if (i == to) return 0;
  return a[i] < b[i] ? -1 : 1;
}

}  // namespace

RebuildKeySorter::RebuildKeySorter(size_t recordSize, size_t keyLength, size_t recordsInMemory,
                                   std::string scratchFolder, Rooms* rooms)
    : recordSize_(std::max<size_t>(recordSize, 1)),
      keyLength_(std::min(keyLength, recordSize_)),
      capacity_(std::max<size_t>(recordsInMemory, 1)),
      folder_(std::move(scratchFolder)),
      rooms_(rooms ? rooms : &ownRooms_) {}

bool RebuildKeySorter::paced(size_t work) {
  credit_ += work;
  if (credit_ >= kPaceWork) {
    credit_ = 0;
    if (pace_ && !pace_()) stopped_ = true;
  }
  return !stopped_;
}

uint8_t* RebuildKeySorter::room() {
  const size_t rs = recordSize_;
  if (held_ == capacity_) {
    // A memoryful goes to the scratch file as a sorted run.
    if (!runs_.isOpen()) platform::raiseIfFailed(runs_.open(folder_), "sort scratch file");
    sortHeld();
    writeRun();
    held_ = 0;
  }
  if (!data_) {
    // Both rooms are taken whole, but only the part in use is ever touched, so a small
    // catalog takes only what it needs.
    Rooms& r = *rooms_;
    if (r.bytes < capacity_ * rs) {
      r.data.reset();
      r.other.reset();
      r.data.reset(new uint8_t[capacity_ * rs]);
      r.other.reset(new uint8_t[capacity_ * rs]);
      r.bytes = capacity_ * rs;
    }
    data_ = r.data.get();
    other_ = r.other.get();
  }
  ++total_;
  return data_ + held_++ * rs;
}

void RebuildKeySorter::insertionSort(uint8_t* from, size_t n, size_t depth) {
  const size_t rs = recordSize_;
  uint8_t hold[256 + 8];
  std::vector<uint8_t> big;
  uint8_t* tmp = hold;
  if (rs > sizeof hold) {
    big.resize(rs);
    tmp = big.data();
  }
  for (size_t i = 1; i < n; ++i) {
    uint8_t* rec = from + i * rs;
    if (compareKeys(rec - rs, rec, depth, keyLength_) <= 0) continue;
    std::memcpy(tmp, rec, rs);
    size_t j = i;
    do {
      std::memcpy(from + j * rs, from + (j - 1) * rs, rs);
      --j;
    } while (j > 0 && compareKeys(from + (j - 1) * rs, tmp, depth, keyLength_) > 0);
    std::memcpy(from + j * rs, tmp, rs);
  }
}

void RebuildKeySorter::sortKeys(uint8_t* from, uint8_t* other, size_t n, size_t depth,
                                bool backToFrom) {
  // Records are spread by the key byte at depth, keeping their order, into the other room;
  // each group is then sorted by the bytes after it, from there back. Records equal up to
  // the end of the key keep the order they came in.
  const size_t rs = recordSize_;
  for (;;) {
    if (stopped_) return;
    if (n <= kInsertion || depth >= keyLength_) {
      if (depth < keyLength_) insertionSort(from, n, depth);
      if (!backToFrom) std::memcpy(other, from, n * rs);
      paced(n);
      return;
    }
    size_t count[256] = {};
    if (n < 4096) {
      for (size_t i = 0; i < n; ++i) ++count[from[i * rs + depth]];
    } else {
      // Four counts taken by turns, so that a run of records with the same byte does not
      // wait on one count.
      uint32_t counts[4][256] = {};
      for (size_t b = 0; b < n; b += kBlock) {
        const size_t e = std::min(n, b + kBlock);
        const uint8_t* p = from + b * rs + depth;
        size_t i = b;
        for (; i + 4 <= e; i += 4, p += 4 * rs) {
          ++counts[0][p[0]];
          ++counts[1][p[rs]];
          ++counts[2][p[2 * rs]];
          ++counts[3][p[3 * rs]];
        }
        for (; i < e; ++i, p += rs) ++counts[0][*p];
        if (!paced(e - b)) return;
      }
      for (int c = 0; c < 256; ++c) {
        count[c] = size_t{counts[0][c]} + counts[1][c] + counts[2][c] + counts[3][c];
      }
    }
    if (count[from[depth]] == n) {
      // One byte for all: the bytes all the keys share from here on are passed over at once,
      // and keys that are the same to their end are done.
      size_t common = keyLength_;
      const uint8_t* first = from;
      for (size_t i = 1; i < n && common > depth + 1; ++i) {
        const uint8_t* rec = from + i * rs;
        common = mismatch(first, rec, depth + 1, common);
      }
      if (!paced(n)) return;
      if (common >= keyLength_) {
        if (!backToFrom) std::memcpy(other, from, n * rs);
        return;
      }
      depth = common;
      continue;
    }
    size_t at[256];
    size_t sum = 0;
    for (int c = 0; c < 256; ++c) {
      at[c] = sum;
      sum += count[c];
    }
    for (size_t b = 0; b < n; b += kBlock) {
      const size_t e = std::min(n, b + kBlock);
      for (size_t i = b; i < e; ++i) {
        const uint8_t* rec = from + i * rs;
        std::memcpy(other + at[rec[depth]]++ * rs, rec, rs);
      }
      if (!paced(e - b)) return;
    }
    size_t start = 0;
    for (size_t c : count) {
      if (c > 0) sortKeys(other + start * rs, from + start * rs, c, depth + 1, !backToFrom);
      if (stopped_) return;
      start += c;
    }
    return;
  }
}

void RebuildKeySorter::sortHeld() {
  if (held_ == 0) return;
  sortKeys(data_, other_, held_, 0, true);
}

void RebuildKeySorter::writeRun() {
  // Each record as the count of key bytes it shares with the one before, then the rest of
  // its bytes.
  const size_t rs = recordSize_;
  const uint64_t start = runs_.size();
  packed_.resize(kPackBytes + rs + 1);
  size_t used = 0;
  const uint8_t* before = nullptr;
  for (size_t i = 0; i < held_; ++i) {
    const uint8_t* rec = data_ + i * rs;
    const size_t shared = before ? mismatch(before, rec, 0, std::min<size_t>(keyLength_, 255)) : 0;
    packed_[used++] = static_cast<uint8_t>(shared);
    std::memcpy(packed_.data() + used, rec + shared, rs - shared);
    used += rs - shared;
    before = rec;
    if (used >= kPackBytes) {
      platform::raiseIfFailed(runs_.append(packed_.data(), used), "sort scratch file");
      used = 0;
      paced(kBlock);
    }
  }
  platform::raiseIfFailed(runs_.append(packed_.data(), used), "sort scratch file");
  bounds_.emplace_back(start, runs_.size());
}

void RebuildKeySorter::finish() {
  cursor_ = 0;
  merge_.clear();
  tree_.clear();
  sortHeld();
  if (stopped_ || bounds_.empty()) return;
  std::vector<uint8_t>().swap(packed_);
  // The spilled runs share the second room; the last memoryful is a run of its own, in
  // memory, after them.
  const size_t rs = recordSize_;
  const size_t spilled = bounds_.size();
  shareBytes_ = std::max(capacity_ / spilled * rs, 4 * (rs + 1));
  uint8_t* room = other_;
  if (shareBytes_ * spilled > capacity_ * rs) {
    // More runs than the room holds: each still gets room for a few records.
    mergeRoom_.resize(shareBytes_ * spilled);
    room = mergeRoom_.data();
  }
  slots_.resize(spilled * rs);
  for (size_t i = 0; i < spilled; ++i) {
    Run r;
    r.fileAt = bounds_[i].first;
    r.fileEnd = bounds_[i].second;
    r.buffer = room + i * shareBytes_;
    r.slot = slots_.data() + i * rs;
    merge_.push_back(r);
    advance(merge_.back());
    if (!paced(capacity_ / spilled)) return;
  }
  if (held_ > 0) {
    Run r;
    r.memory = data_;
    r.memoryLeft = held_;
    merge_.push_back(r);
    advance(merge_.back());
  }
  // A tree of losers over the runs: each inner node keeps the run that lost the match
  // there, node 0 the winner, so the next record costs one match per level of the tree.
  const auto k = static_cast<uint32_t>(merge_.size());
  tree_.assign(k, k);  // k stands for a run that wins every match, until all have played
  for (uint32_t i = k; i-- > 0;) replay(i);
}

bool RebuildKeySorter::advance(Run& r) {
  const size_t rs = recordSize_;
  if (r.memory) {
    if (r.memoryLeft == 0) {
      r.record = nullptr;
      return false;
    }
    const uint8_t* before = r.record;
    r.record = r.memory;
    r.memory += rs;
    --r.memoryLeft;
    if (before && compareKeys(before, r.record, 0, keyLength_) == 0) return true;
  } else {
    if (r.bytes - r.at < rs + 1 && r.fileAt < r.fileEnd) {
      // The bytes left go to the front, and the file fills the rest.
      const size_t left = r.bytes - r.at;
      std::memmove(r.buffer, r.buffer + r.at, left);
      const auto n =
          static_cast<size_t>(std::min<uint64_t>(shareBytes_ - left, r.fileEnd - r.fileAt));
      platform::raiseIfFailed(runs_.readAt(r.fileAt, r.buffer + left, n), "sort scratch file");
      r.fileAt += n;
      r.bytes = left + n;
      r.at = 0;
    }
    if (r.at >= r.bytes) {
      r.record = nullptr;
      return false;
    }
    const size_t shared = r.buffer[r.at];
    if (shared > keyLength_ || r.at + 1 + (rs - shared) > r.bytes) {
      platform::raiseFault(platform::Status::fromErrno(EIO), "sort scratch file");
    }
    std::memcpy(r.slot + shared, r.buffer + r.at + 1, rs - shared);
    r.at += 1 + rs - shared;
    const bool same = r.record != nullptr && shared >= keyLength_;
    r.record = r.slot;
    if (same) return true;
    if (r.record != nullptr && shared >= 8) return false;  // the head stays
  }
  r.head = headOf(r.record, keyLength_);
  return false;
}

inline bool RebuildKeySorter::beats(uint32_t a, uint32_t b) const {
  const auto k = static_cast<uint32_t>(merge_.size());
  if (a == k) return true;
  if (b == k) return false;
  const Run& x = merge_[a];
  const Run& y = merge_[b];
  if (!x.record) return false;  // a run that has ended loses every match
  if (!y.record) return true;
  if (x.head != y.head) return x.head < y.head;
  if (keyLength_ > 8) {
    int c = compareKeys(x.record, y.record, 8, keyLength_);
    if (c != 0) return c < 0;
  }
  return a < b;  // an earlier run holds records that came earlier
}

void RebuildKeySorter::replay(uint32_t run) {
  const auto k = static_cast<uint32_t>(merge_.size());
  uint32_t winner = run;
  for (uint32_t t = (run + k) >> 1; t > 0; t >>= 1) {
    if (beats(tree_[t], winner)) std::swap(tree_[t], winner);
  }
  tree_[0] = winner;
}

size_t RebuildKeySorter::next(const uint8_t** records, size_t most) {
  if (stopped_ || most == 0) return 0;
  const size_t rs = recordSize_;
  if (bounds_.empty()) {
    size_t n = std::min(most, held_ - cursor_);
    *records = data_ + cursor_ * rs;
    cursor_ += n;
    return n;
  }
  if (merge_.empty()) return 0;
  if (out_.size() < most * rs) out_.resize(most * rs);
  size_t n = 0;
  while (n < most) {
    const uint32_t w = tree_[0];
    Run& r = merge_[w];
    if (!r.record) break;
    std::memcpy(out_.data() + n * rs, r.record, rs);
    ++n;
    // A run whose next key is the same as the one it gave still wins: equal keys of the
    // other runs came later.
    if (!advance(r)) replay(w);
  }
  *records = out_.data();
  return n;
}

void RebuildKeySorter::release() {
  data_ = nullptr;
  other_ = nullptr;
  ownRooms_ = Rooms{};
  std::vector<uint8_t>().swap(out_);
  std::vector<uint8_t>().swap(mergeRoom_);
  std::vector<uint8_t>().swap(slots_);
  std::vector<uint8_t>().swap(packed_);
  merge_.clear();
  tree_.clear();
  bounds_.clear();
  held_ = 0;
  total_ = 0;
  cursor_ = 0;
  runs_.close();
  stopped_ = false;
}

}  // namespace vlm
