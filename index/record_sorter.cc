#include "index/record_sorter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/fault.h"

namespace vlm {

RecordSorter::RecordSorter(size_t recordSize, size_t memoryBytes, std::string scratchFolder,
                           size_t firstFrom)
    : recordSize_(std::max<size_t>(recordSize, 1)),
      capacity_(std::max<size_t>(2, memoryBytes / (recordSize_ + 2 * sizeof(Item)))),
      folder_(std::move(scratchFolder)),
      firstFrom_(std::min(firstFrom, recordSize_)) {}

void RecordSorter::openScratch(platform::ScratchFile& f) {
  if (!f.isOpen()) platform::raiseIfFailed(f.open(folder_), "sort scratch file");
}

bool RecordSorter::paced(size_t work, size_t done) {
  paceDone_ += done;
  paceCredit_ += work;
  if (paceCredit_ >= kPaceRecords) {
    paceCredit_ = 0;
    if (pace_ && !pace_(paceDone_)) stopped_ = true;
  }
  return !stopped_;
}

void RecordSorter::writeHeldRun(size_t from, platform::ScratchFile& to) {
  sortHeld(from);
  if (stopped_) return;
  uint64_t start = to.size();
  for (size_t k = 0; k < items_.size(); ++k) {
    if (k % kPaceRecords == 0 && k > 0 && !paced(kPaceRecords, kPaceRecords)) return;
    if (k + 8 < items_.size()) {
      __builtin_prefetch(memory_.data() + static_cast<size_t>(items_[k + 8].index) * recordSize_);
    }
    platform::raiseIfFailed(
        to.append(memory_.data() + static_cast<size_t>(items_[k].index) * recordSize_, recordSize_),
        "sort scratch file");
  }
  nextBounds_.emplace_back(start, to.size());
  held_ = 0;
  sortedFrom_ = kNone;
}

void RecordSorter::writeFirstHeld(size_t n, size_t from, platform::ScratchFile& to) {
  // The n records added first go out as a run; those after them move to the front.
  const size_t keep = held_ - std::min(n, held_);
  held_ -= keep;
  writeHeldRun(from, to);
  if (stopped_) return;
  if (keep > 0) {
    std::memmove(memory_.data(), memory_.data() + n * recordSize_, keep * recordSize_);
  }
  held_ = keep;
}

void RecordSorter::add(const uint8_t* record) {
  if (stopped_) return;
  sortedFrom_ = kNone;
  if (held_ == capacity_) {
    // A memoryful goes to the scratch file as a run sorted for the first pass.
    if (!runs_.isOpen()) {
      openScratch(runs_);
      nextBounds_.clear();
      runsFrom_ = firstFrom_;
    }
    writeFirstHeld(partRecords(), firstFrom_, runs_);
    if (stopped_) return;
  }
  size_t at = held_ * recordSize_;
  if (memory_.size() < at + recordSize_) {
    // The whole memory is reserved at once, so growing never copies; only the part in use
    // is ever touched, so a small catalog takes only what it needs.
    if (memory_.capacity() < capacity_ * recordSize_) memory_.reserve(capacity_ * recordSize_);
    size_t want = std::max<size_t>(memory_.size() * 2, at + recordSize_ * 1024);
    memory_.resize(std::min(want, capacity_ * recordSize_));
  }
  std::memcpy(memory_.data() + at, record, recordSize_);
  ++held_;
  ++total_;
}

namespace {

// The 8 bytes of a key from depth on as one big-endian number; zeros past its end.
inline uint64_t prefixAt(const uint8_t* key, size_t len, size_t depth) {
  uint64_t p = 0;
  if (depth + 8 <= len) {
    std::memcpy(&p, key + depth, 8);
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(p);
    return p;
  }
  for (size_t b = 0; b < 8; ++b) p = p << 8 | (depth + b < len ? key[depth + b] : 0u);
  return p;
}

}  // namespace

void RecordSorter::sortByPrefix(Item* first, Item* last) {
  const auto n = static_cast<size_t>(last - first);
  if (n < 256) {
    std::sort(first, last, [](const Item& a, const Item& b) {
      return a.prefix != b.prefix ? a.prefix < b.prefix : a.rank < b.rank;
    });
    return;
  }
  // Many items: a byte at a time from the lowest, each pass keeping the order of the last;
  // bytes that are the same in every item are passed over.
  uint64_t differ = 0;
  for (Item* i = first + 1; i != last; ++i) differ |= i->prefix ^ first->prefix;
  spare_.resize(n);
  Item* from = first;
  Item* to = spare_.data();
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differ >> shift) & 0xff) == 0) continue;
    size_t counts[256] = {};
    for (size_t i = 0; i < n; ++i) ++counts[(from[i].prefix >> shift) & 0xff];
    size_t at = 0;
    for (size_t& c : counts) {
      size_t k = c;
      c = at;
      at += k;
    }
    // Spread in blocks, so that a long sort keeps its pace.
    for (size_t b = 0; b < n; b += kPaceRecords) {
      const size_t e = std::min(n, b + kPaceRecords);
      for (size_t i = b; i < e; ++i) to[counts[(from[i].prefix >> shift) & 0xff]++] = from[i];
      if (!paced(e - b, 0)) return;
    }
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + n, first);
}

void RecordSorter::sortRange(Item* first, Item* last, size_t depth) {
  // Items are ordered 8 bytes at a time: by the 8 bytes at depth, and each group that
  // shares them by the next 8, so keys with long common beginnings cost no long compares.
  // Sorting by the prefix keeps equal prefixes in the order of their ranks.
  sortByPrefix(first, last);
  if (stopped_) return;
  const uint8_t* base = memory_.data() + from_;
  const size_t len = to_ - from_;
  size_t sincePace = 0;
  for (Item* i = first; i != last;) {
    Item* j = i + 1;
    while (j != last && j->prefix == i->prefix) ++j;
    sincePace += static_cast<size_t>(j - i);
    if (sincePace >= kPaceRecords) {
      if (!paced(sincePace, 0)) return;
      sincePace = 0;
    }
    if (j - i > 1) {
      if (depth + 8 >= len) {
        // Wholly equal keys keep the order the sort started from: they are in it already.
      } else {
        // The records lie anywhere in memory; asking for the ones a few items ahead keeps
        // the reads from waiting on each other.
        constexpr std::ptrdiff_t kAhead = 8;
        for (Item* k = i; k != j; ++k) {
          if (j - k > kAhead) {
            __builtin_prefetch(base + static_cast<size_t>(k[kAhead].index) * recordSize_ + depth +
                               8);
          }
          k->prefix = prefixAt(base + static_cast<size_t>(k->index) * recordSize_, len, depth + 8);
          // A large group (keys that all begin alike) keeps the pace as well.
          if (((k - i) & (kPaceRecords - 1)) == kPaceRecords - 1 && !paced(kPaceRecords, 0)) return;
        }
        sortRange(i, j, depth + 8);
        if (stopped_) return;
      }
    }
    i = j;
  }
}

void RecordSorter::sortHeld(size_t from) {
  from_ = from;
  to_ = recordSize_;
  sortedFrom_ = kNone;
  const size_t len = recordSize_ - std::min(from, recordSize_);
  const uint8_t* base = memory_.data() + from;
  items_.resize(held_);
  for (size_t i = 0; i < held_; ++i) {
    const auto at = static_cast<uint32_t>(i);
    items_[i] = Item{prefixAt(base + i * recordSize_, len, 0), at, at};
  }
  if (!items_.empty()) sortRange(items_.data(), items_.data() + items_.size(), 0);
  if (!stopped_) sortedFrom_ = from;
}

void RecordSorter::sortHeldAgain(size_t from) {
  // The records are in the order of bytes [sortedFrom_, end), from > sortedFrom_ excluded:
  // ordering them by bytes [from, sortedFrom_) alone, keeping that order among equals,
  // orders them by [from, end) with equal records in the order they were added.
  const size_t before = sortedFrom_;
  from_ = from;
  to_ = before;
  sortedFrom_ = kNone;
  const size_t len = to_ - from_;
  const uint8_t* base = memory_.data() + from;
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i + kAhead < items_.size()) {
      __builtin_prefetch(base + static_cast<size_t>(items_[i + kAhead].index) * recordSize_);
    }
    Item& it = items_[i];
    it.prefix = prefixAt(base + static_cast<size_t>(it.index) * recordSize_, len, 0);
    it.rank = static_cast<uint32_t>(i);
    if ((i & (kPaceRecords - 1)) == kPaceRecords - 1 && !paced(kPaceRecords, 0)) return;
  }
  if (!items_.empty()) sortRange(items_.data(), items_.data() + items_.size(), 0);
  if (!stopped_) sortedFrom_ = from;
}

void RecordSorter::resort(const std::vector<std::pair<uint64_t, uint64_t>>& input) {
  // Every record of runs_ (input gives where its runs lie) into other_, sorted for from_ a
  // part of the memory at a time (as runs are written while records are added); other_
  // then takes the place of runs_.
  const size_t part = partRecords();
  memory_.resize(part * recordSize_);
  uint64_t end = 0;
  for (const auto& b : input) end = std::max(end, b.second);
  for (uint64_t at = 0; at < end;) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(part, (end - at) / recordSize_));
    // Read a part at a time, keeping the pace.
    for (size_t r = 0; r < n;) {
      const size_t piece = std::min(n - r, kPaceRecords * 16);
      platform::raiseIfFailed(
          runs_.readAt(at + r * recordSize_, memory_.data() + r * recordSize_, piece * recordSize_),
          "sort scratch file");
      r += piece;
      if (!paced(piece, 0)) return;
    }
    at += n * recordSize_;
    held_ = n;
    writeHeldRun(from_, other_);
    if (stopped_) return;
  }
  runs_.swap(other_);
  platform::raiseIfFailed(other_.reset(), "sort scratch file");
}

void RecordSorter::startPass(size_t from) {
  paceDone_ = 0;
  paceCredit_ = 0;
  from_ = std::min(from, recordSize_);
  cursor_ = 0;
  advancePending_ = false;
  merge_.clear();
  tree_.clear();
  if (!spilled()) {
    // The order of the pass before, by bytes further on, is where this one starts.
    if (sortedFrom_ != kNone && items_.size() == held_ && from_ < sortedFrom_) {
      sortHeldAgain(from_);
    } else if (sortedFrom_ != from_ || items_.size() != held_) {
      sortHeld(from_);
    }
    return;
  }
  if (held_ > 0) {
    // The last memoryful joins the runs; when the runs are in another order, they are
    // read back a memoryful at a time and sorted again into a second file.
    // Either way they go a part at a time, as while they were added.
    if (runsFrom_ == from_) {
      while (held_ > 0 && !stopped_) writeFirstHeld(partRecords(), from_, runs_);
      if (stopped_) return;
    } else {
      openScratch(other_);
      platform::raiseIfFailed(other_.reset(), "sort scratch file");
      std::vector<std::pair<uint64_t, uint64_t>> kept;
      kept.swap(nextBounds_);
      while (held_ > 0 && !stopped_) writeFirstHeld(partRecords(), from_, other_);
      if (stopped_) return;
      resort(kept);
    }
  } else if (runsFrom_ != from_) {
    openScratch(other_);
    platform::raiseIfFailed(other_.reset(), "sort scratch file");
    std::vector<std::pair<uint64_t, uint64_t>> kept;
    kept.swap(nextBounds_);
    resort(kept);
  }
  if (stopped_) return;
  runsFrom_ = from_;
  const std::vector<std::pair<uint64_t, uint64_t>> bounds = nextBounds_;
  held_ = 0;
  decltype(items_)().swap(items_);
  decltype(spare_)().swap(spare_);
  // The merge shares the memory the records took out among the runs.
  size_t share = std::max<size_t>(1, capacity_ / bounds.size());
  memory_.resize(share * recordSize_ * bounds.size());
  shareBytes_ = share * recordSize_;
  for (size_t i = 0; i < bounds.size(); ++i) {
    Run r{bounds[i].first, bounds[i].second, memory_.data() + i * share * recordSize_, 0, 0, 0};
    merge_.push_back(r);
    fill(merge_.back());
  }
  // A tree of losers over the runs: each inner node keeps the run that lost the match
  // there, node 0 the winner, so the next record costs one match per level of the tree.
  const auto k = static_cast<uint32_t>(merge_.size());
  tree_.assign(k, k);  // k stands for a run that wins every match, until all have played
  for (uint32_t i = k; i-- > 0;) replay(i);
}

bool RecordSorter::beats(uint32_t a, uint32_t b) const {
  const auto k = static_cast<uint32_t>(merge_.size());
  if (a == k) return true;
  if (b == k) return false;
  if (merge_[a].held == 0) return false;  // a run that has ended loses every match
  if (merge_[b].held == 0) return true;
  return less(a, b);
}

void RecordSorter::replay(uint32_t run) {
  const auto k = static_cast<uint32_t>(merge_.size());
  uint32_t winner = run;
  for (uint32_t t = (run + k) >> 1; t > 0; t >>= 1) {
    if (beats(tree_[t], winner)) std::swap(tree_[t], winner);
  }
  tree_[0] = winner;
}

void RecordSorter::fill(Run& r) {
  size_t n = static_cast<size_t>(std::min<uint64_t>(shareBytes_, r.fileEnd - r.fileAt));
  if (n > 0) platform::raiseIfFailed(runs_.readAt(r.fileAt, r.buffer, n), "sort scratch file");
  r.fileAt += n;
  r.held = n / recordSize_;
  r.at = 0;
  setHead(r);
}

void RecordSorter::setHead(Run& r) const {
  if (r.at < r.held) {
    r.head = prefixAt(r.buffer + r.at * recordSize_ + from_, recordSize_ - from_, 0);
  }
}

bool RecordSorter::less(size_t a, size_t b) const {
  const Run& x = merge_[a];
  const Run& y = merge_[b];
  if (x.head != y.head) return x.head < y.head;
  if (recordSize_ - from_ <= 8) return a < b;
  int c = std::memcmp(x.buffer + x.at * recordSize_ + from_, y.buffer + y.at * recordSize_ + from_,
                      recordSize_ - from_);
  if (c != 0) return c < 0;
  return a < b;  // an earlier run holds records added earlier
}

const uint8_t* RecordSorter::next() {
  if (stopped_) return nullptr;
  if (!spilled()) {
    if (cursor_ >= items_.size()) return nullptr;
    if (cursor_ + 8 < items_.size()) {
      __builtin_prefetch(memory_.data() +
                         static_cast<size_t>(items_[cursor_ + 8].index) * recordSize_);
    }
    return memory_.data() + static_cast<size_t>(items_[cursor_++].index) * recordSize_;
  }
  if (merge_.empty()) return nullptr;
  if (advancePending_) {
    advancePending_ = false;
    Run& r = merge_[tree_[0]];
    if (++r.at >= r.held) {
      fill(r);
    } else {
      setHead(r);
    }
    replay(tree_[0]);
  }
  const Run& r = merge_[tree_[0]];
  if (r.held == 0) return nullptr;
  advancePending_ = true;
  return r.buffer + r.at * recordSize_;
}

bool RecordSorter::releaseSome(uint64_t bytes) {
  decltype(memory_)().swap(memory_);
  decltype(items_)().swap(items_);
  decltype(spare_)().swap(spare_);
  merge_.clear();
  tree_.clear();
  for (platform::ScratchFile* f : {&runs_, &other_}) {
    if (!f->isOpen() || f->size() == 0) continue;
    // A file that cannot be cut is closed, which gives it back all at once.
    if (!f->shrinkTo(f->size() > bytes ? f->size() - bytes : 0).ok()) f->close();
    return false;
  }
  release();
  return true;
}

void RecordSorter::release() {
  sortedFrom_ = kNone;
  decltype(memory_)().swap(memory_);
  decltype(items_)().swap(items_);
  decltype(spare_)().swap(spare_);
  merge_.clear();
  tree_.clear();
  held_ = 0;
  total_ = 0;
  runs_.close();
  other_.close();
  nextBounds_.clear();
  stopped_ = false;
}

}  // namespace vlm
