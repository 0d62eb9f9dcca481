#include "index/record_sorter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/fault.h"

namespace vlm {

namespace {
void check(int err) {
  if (err != 0) platform::raiseFault(platform::dosErrorFromErrno(err), "sort scratch file");
}
}  // namespace

RecordSorter::RecordSorter(size_t recordSize, size_t memoryBytes, std::string scratchFolder)
    : recordSize_(std::max<size_t>(recordSize, 1)),
      capacity_(std::max<size_t>(2, memoryBytes / (recordSize_ + sizeof(Item)))),
      memoryBytes_(memoryBytes),
      folder_(std::move(scratchFolder)) {}

void RecordSorter::openScratch(platform::ScratchFile& f) {
  if (!f.isOpen()) check(f.open(folder_));
}

void RecordSorter::spillHeld() {
  openScratch(all_);
  check(all_.append(memory_.data(), held_ * recordSize_));
  held_ = 0;
}

void RecordSorter::add(const uint8_t* record) {
  if (held_ == capacity_) spillHeld();
  size_t at = held_ * recordSize_;
  if (memory_.size() < at + recordSize_) {
    // Grown in steps, so a small catalog takes only what it needs.
    size_t want = std::max(memory_.size() * 2, at + recordSize_);
    memory_.resize(std::min(want, capacity_ * recordSize_));
  }
  std::memcpy(memory_.data() + at, record, recordSize_);
  ++held_;
  ++total_;
}

void RecordSorter::sortHeld(size_t from) {
  const size_t len = recordSize_ - std::min(from, recordSize_);
  const size_t head = std::min<size_t>(len, 8);
  const uint8_t* base = memory_.data() + from;
  const size_t rs = recordSize_;
  items_.resize(held_);
  for (size_t i = 0; i < held_; ++i) {
    const uint8_t* k = base + i * rs;
    uint64_t p = 0;
    for (size_t b = 0; b < 8; ++b) p = p << 8 | (b < head ? k[b] : 0u);
    items_[i] = Item{p, static_cast<uint32_t>(i)};
  }
  std::sort(items_.begin(), items_.end(), [base, rs, len](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (len > 8) {
      int c = std::memcmp(base + a.index * rs + 8, base + b.index * rs + 8, len - 8);
      if (c != 0) return c < 0;
    }
    return a.index < b.index;
  });
}

void RecordSorter::startPass(size_t from) {
  from_ = std::min(from, recordSize_);
  cursor_ = 0;
  advancePending_ = false;
  merge_.clear();
  heap_.clear();
  if (!spilled()) {
    sortHeld(from_);
    return;
  }
  if (held_ > 0) spillHeld();
  // Sorted runs, one memoryful each.
  openScratch(runs_);
  check(runs_.reset());
  std::vector<std::pair<uint64_t, uint64_t>> bounds;
  const uint64_t bytes = total_ * recordSize_;
  memory_.resize(capacity_ * recordSize_);
  for (uint64_t at = 0; at < bytes;) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(capacity_, (bytes - at) / recordSize_));
    check(all_.readAt(at, memory_.data(), n * recordSize_));
    at += n * recordSize_;
    held_ = n;
    sortHeld(from_);
    uint64_t start = runs_.size();
    for (const Item& it : items_) {
      check(
          runs_.append(memory_.data() + static_cast<size_t>(it.index) * recordSize_, recordSize_));
    }
    bounds.emplace_back(start, runs_.size());
  }
  held_ = 0;
  std::vector<Item>().swap(items_);
  // The merge shares the memory out among the runs.
  size_t share = std::max<size_t>(1, memoryBytes_ / bounds.size() / recordSize_);
  memory_.assign(share * recordSize_ * bounds.size(), 0);
  memory_.shrink_to_fit();
  shareBytes_ = share * recordSize_;
  for (size_t i = 0; i < bounds.size(); ++i) {
    Run r{bounds[i].first, bounds[i].second, memory_.data() + i * share * recordSize_, 0, 0};
    merge_.push_back(r);
    fill(merge_.back());
    if (merge_.back().held > 0) heap_.push_back(static_cast<uint32_t>(i));
  }
  for (size_t i = heap_.size() / 2; i-- > 0;) siftDown(i);
}

void RecordSorter::fill(Run& r) {
  size_t n = static_cast<size_t>(std::min<uint64_t>(shareBytes_, r.fileEnd - r.fileAt));
  if (n > 0) check(runs_.readAt(r.fileAt, r.buffer, n));
  r.fileAt += n;
  r.held = n / recordSize_;
  r.at = 0;
}

bool RecordSorter::less(size_t a, size_t b) const {
  const Run& x = merge_[a];
  const Run& y = merge_[b];
  int c = std::memcmp(x.buffer + x.at * recordSize_ + from_, y.buffer + y.at * recordSize_ + from_,
                      recordSize_ - from_);
  if (c != 0) return c < 0;
  return a < b;  // an earlier run holds records added earlier
}

void RecordSorter::siftDown(size_t i) {
  const size_t n = heap_.size();
  for (;;) {
    size_t l = 2 * i + 1;
    if (l >= n) return;
    size_t m = l;
    if (l + 1 < n && less(heap_[l + 1], heap_[l])) m = l + 1;
    if (!less(heap_[m], heap_[i])) return;
    std::swap(heap_[m], heap_[i]);
    i = m;
  }
}

const uint8_t* RecordSorter::next() {
  if (!spilled()) {
    if (cursor_ >= items_.size()) return nullptr;
    return memory_.data() + static_cast<size_t>(items_[cursor_++].index) * recordSize_;
  }
  if (advancePending_) {
    advancePending_ = false;
    Run& r = merge_[heap_[0]];
    if (++r.at >= r.held) fill(r);
    if (r.held == 0) {
      heap_[0] = heap_.back();
      heap_.pop_back();
    }
    if (!heap_.empty()) siftDown(0);
  }
  if (heap_.empty()) return nullptr;
  advancePending_ = true;
  const Run& r = merge_[heap_[0]];
  return r.buffer + r.at * recordSize_;
}

void RecordSorter::release() {
  std::vector<uint8_t>().swap(memory_);
  std::vector<Item>().swap(items_);
  merge_.clear();
  heap_.clear();
  held_ = 0;
  total_ = 0;
  all_.close();
  runs_.close();
}

}  // namespace vlm
