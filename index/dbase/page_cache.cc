/*
 * Keeps 512-byte pages of one file in memory and writes changed ones back. get() and fresh() hand
 * out a frame, the caller changes its bytes and calls markDirty(), and writeDirty(),
 * writeDirtyFrom() or trim() put it in the file through writePages(). A frame's dirty flag decides
 * whether it is written; dirty_ only lists candidates and may name a page twice or one already
 * written. The size limit is enforced in trim() alone, so an operation can keep its pointers until
 * then.
 */
#include "index/dbase/page_cache.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "index/dbase/db_status.h"

namespace vlm::dbase {

// Changed pages of the old file are dropped unwritten by clear(), so writeDirty() has to come
// first if they matter.
void PageCache::attach(platform::BinaryFile* file) {
  clear();
  file_ = file;
}

// Page 5000 lies in chunk 4 (5000 >> 10), slot 904 (5000 & 1023). Growing chunks_ moves only
// pointers to chunks, so frames stay where they are. A reused frame still holds another page's
// bytes and age: the caller must set both.
PageCache::Frame* PageCache::make(uint32_t page) {
  const size_t c = page >> kChunkShift;
  if (c >= chunks_.size()) chunks_.resize(c + 1 + chunks_.size() / 2);
  if (!chunks_[c]) chunks_[c] = std::make_unique<Chunk>();
  Chunk& chunk = *chunks_[c];
  std::unique_ptr<Frame>& slot = chunk.slots[page & (kChunkPages - 1)];
  if (!slot) {
    if (!spare_.empty()) {
      slot = std::move(spare_.back());
      spare_.pop_back();
      slot->dirty = false;
      slot->checked = false;
    } else {
      slot = std::make_unique<Frame>();
    }
    ++chunk.used;
    ++held_;
  }
  return slot.get();
}

// The page must be held, as neither chunk nor slot is tested. The frame is moved out before an
// emptied chunk is freed.
std::unique_ptr<PageCache::Frame> PageCache::take(uint32_t page) {
  const size_t c = page >> kChunkShift;
  Chunk& chunk = *chunks_[c];
  std::unique_ptr<Frame> f = std::move(chunk.slots[page & (kChunkPages - 1)]);
  --held_;
  if (--chunk.used == 0) chunks_[c].reset();
  return f;
}

int PageCache::get(uint32_t page, uint8_t** data, bool* checked) {
  Frame* f = find(page);
  if (!f) {
    // Pages read ahead never take the cache past the size trim() lets it grow to.
    const size_t room = capacity_ + capacity_ / 4 > held_ ? capacity_ + capacity_ / 4 - held_ : 0;
    uint32_t pages = 1;
    // Stops at the first page already held, so a changed page in memory is never overwritten by
    // its older copy from the file. The test page + pages > page ends the run where the 32-bit
    // page number would wrap.
    while (pages < readAhead_ && pages < room && page + pages > page && !find(page + pages))
      ++pages;
    run_.resize(static_cast<size_t>(pages) * kNdxPageSize);
    size_t got = 0;
    platform::Status err =
        file_->readAt(static_cast<int64_t>(page) * kNdxPageSize, run_.data(), run_.size(), &got);
    if (!err.ok()) return kDbIoError;
    // A short read is fine as long as the page asked for is whole: 1300 bytes give it and one page
    // after it, and the remaining 276 bytes are ignored.
    if (got < kNdxPageSize) return kDbCorruptIndex;
    // The pages read with it count as used just before it.
    for (uint32_t k = 1; k < got / kNdxPageSize; ++k) {
      Frame* g = make(page + k);
      std::memcpy(g->data, run_.data() + static_cast<size_t>(k) * kNdxPageSize, kNdxPageSize);
      g->checked = false;
      g->lastUse = ++clock_;
    }
    f = make(page);
    std::memcpy(f->data, run_.data(), kNdxPageSize);
    f->checked = false;
  }
  f->lastUse = ++clock_;
  *data = f->data;
  if (checked) *checked = f->checked;
  return kDbOk;
}

// The page is not marked dirty here: without a markDirty() call the zeros and whatever is put over
// them never reach the file.
uint8_t* PageCache::fresh(uint32_t page) {
  Frame* f = make(page);
  std::memset(f->data, 0, kNdxPageSize);
  f->lastUse = ++clock_;
  f->checked = true;
  return f->data;
}

void PageCache::markDirty(uint32_t page) {
  Frame* f = find(page);
  // The flag keeps a page from being listed again while it waits to be written. A page not held is
  // ignored, so the call belongs before the next trim().
  if (!f || f->dirty) return;
  f->dirty = true;
  f->checked = true;  // written by the index itself
  dirty_.push_back(page);
}

void PageCache::markChecked(uint32_t page) {
  if (Frame* f = find(page)) f->checked = true;
}

int PageCache::writeFrame(uint32_t page, Frame* frame) {
  platform::Status err =
      file_->writeAt(static_cast<int64_t>(page) * kNdxPageSize, frame->data, kNdxPageSize);
  if (!err.ok()) return statusOf(err);
  frame->dirty = false;
  return kDbOk;
}

// Needs rising page numbers: runs are found by comparing neighbours, and lowest and highest come
// from the first and last run. Pages 4, 5, 6, 9 give one write of three pages and one of a single
// page. Clean or dropped pages are skipped. After a failure the runs already written are clean,
// the rest still dirty.
int PageCache::writePages(const std::vector<uint32_t>& pages) {
  // Pages in file order; neighbouring changed pages go out in one write.
  std::vector<uint8_t> run;
  int64_t lowest = -1;
  int64_t highest = -1;
  size_t i = 0;
  while (i < pages.size()) {
    Frame* f = find(pages[i]);
    if (!f || !f->dirty) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    // A run ends at 256 pages, which bounds the buffer at 128 KB.
    while (j < pages.size() && pages[j] == pages[j - 1] + 1 && j - i < 256) {
      Frame* g = find(pages[j]);
      if (!g || !g->dirty) break;
      ++j;
    }
    if (j - i == 1) {
      int st = writeFrame(pages[i], f);
      if (st != kDbOk) return st;
    } else {
      run.resize((j - i) * kNdxPageSize);
      for (size_t k = i; k < j; ++k) {
        std::memcpy(run.data() + (k - i) * kNdxPageSize, find(pages[k])->data, kNdxPageSize);
      }
      platform::Status err =
          file_->writeAt(static_cast<int64_t>(pages[i]) * kNdxPageSize, run.data(), run.size());
      if (!err.ok()) return statusOf(err);
      for (size_t k = i; k < j; ++k) find(pages[k])->dirty = false;
    }
    if (lowest < 0) lowest = pages[i];
    highest = pages[j - 1];
    i = j;
  }
  // The range runs from the first page written to the last, gaps between the runs included.
  if (writeBack_ && lowest >= 0) {
    platform::Status err = file_->writeBackAlong(lowest * static_cast<int64_t>(kNdxPageSize),
                                                 (highest - lowest + 1) * kNdxPageSize);
    if (!err.ok()) return statusOf(err);
  }
  return kDbOk;
}

int PageCache::writeDirty() {
  if (dirty_.empty()) return kDbOk;
  std::sort(dirty_.begin(), dirty_.end());
  dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
  int st = writePages(dirty_);
  // On failure the list is kept whole, so a later call tries again and passes over the pages that
  // did get written.
  if (st != kDbOk) return st;
  dirty_.clear();
  return kDbOk;
}

int PageCache::writeDirtyFrom(uint32_t first) {
  std::vector<uint32_t> pages;
  for (uint32_t page : dirty_) {
    if (page >= first) pages.push_back(page);
  }
  if (pages.empty()) return kDbOk;
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  int st = writePages(pages);
  if (st != kDbOk) return st;
  // Changed pages below first stay listed for a later write.
  std::erase_if(dirty_, [first](uint32_t page) { return page >= first; });
  return kDbOk;
}

int PageCache::trim() {
  if (held_ <= capacity_ + capacity_ / 4) return kDbOk;
  std::vector<std::pair<uint64_t, uint32_t>> ages;
  ages.reserve(held_);
  for (size_t c = 0; c < chunks_.size(); ++c) {
    if (!chunks_[c]) continue;
    for (uint32_t k = 0; k < kChunkPages; ++k) {
      if (const Frame* f = chunks_[c]->slots[k].get()) {
        ages.emplace_back(f->lastUse, static_cast<uint32_t>(c << kChunkShift | k));
      }
    }
  }
  // Starting above 5/4 of the capacity and going down to 3/4 leaves room before the next trim.
  // With capacity 16384, 20481 held pages lose 8193 and 12288 stay.
  size_t drop = held_ - capacity_ * 3 / 4;
  // Only the split matters: the drop oldest pages come to the front in no particular order, which
  // is cheaper than a full sort.
  std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(drop), ages.end());
  // Changed pages among those dropped are written first, in file order.
  std::vector<uint32_t> dropped;
  dropped.reserve(drop);
  for (size_t k = 0; k < drop; ++k) dropped.push_back(ages[k].second);
  std::sort(dropped.begin(), dropped.end());
  // Written before a frame is taken out, so a failed write leaves every page held and its changes
  // in memory.
  if (int st = writePages(dropped); st != kDbOk) return st;
  for (uint32_t page : dropped) spare_.push_back(take(page));
  if (spare_.size() > capacity_ / 4) spare_.resize(capacity_ / 4);
  std::erase_if(dirty_, [this](uint32_t page) {
    Frame* f = find(page);
    return !f || !f->dirty;
  });
  return kDbOk;
}

void PageCache::clear() {
  std::vector<std::unique_ptr<Chunk>>().swap(chunks_);
  std::vector<uint32_t>().swap(dirty_);
  std::vector<std::unique_ptr<Frame>>().swap(spare_);
  held_ = 0;
}

}  // namespace vlm::dbase
