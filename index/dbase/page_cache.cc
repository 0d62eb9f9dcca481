#include "index/dbase/page_cache.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "index/dbase/db_status.h"

namespace vlm::dbase {

void PageCache::attach(platform::BinaryFile* file, size_t capacity) {
  clear();
  file_ = file;
  setCapacity(capacity);
}

int PageCache::get(uint32_t page, uint8_t** data) {
  auto it = frames_.find(page);
  if (it != frames_.end()) {
    it->second->lastUse = ++clock_;
    *data = it->second->data;
    return kDbOk;
  }
  auto frame = std::make_unique<Frame>();
  size_t got = 0;
  int err =
      file_->readAt(static_cast<int64_t>(page) * kNdxPageSize, frame->data, kNdxPageSize, &got);
  if (err != 0) return kDbIoError;
  if (got != kNdxPageSize) return kDbCorruptIndex;
  frame->lastUse = ++clock_;
  *data = frame->data;
  frames_.emplace(page, std::move(frame));
  return kDbOk;
}

uint8_t* PageCache::fresh(uint32_t page) {
  auto& slot = frames_[page];
  if (!slot) slot = std::make_unique<Frame>();
  std::memset(slot->data, 0, kNdxPageSize);
  slot->lastUse = ++clock_;
  return slot->data;
}

void PageCache::markDirty(uint32_t page) {
  auto it = frames_.find(page);
  if (it == frames_.end() || it->second->dirty) return;
  it->second->dirty = true;
  dirty_.push_back(page);
}

int PageCache::writeFrame(uint32_t page, Frame* frame) {
  int err = file_->writeAt(static_cast<int64_t>(page) * kNdxPageSize, frame->data, kNdxPageSize);
  if (err != 0) return statusFromErrno(err);
  frame->dirty = false;
  return kDbOk;
}

int PageCache::writeDirty() {
  if (dirty_.empty()) return kDbOk;
  // Neighbouring pages go out in one write.
  std::sort(dirty_.begin(), dirty_.end());
  std::vector<uint8_t> run;
  size_t i = 0;
  while (i < dirty_.size()) {
    size_t j = i + 1;
    while (j < dirty_.size() && dirty_[j] == dirty_[j - 1] + 1) ++j;
    if (j - i == 1) {
      auto it = frames_.find(dirty_[i]);
      if (it != frames_.end() && it->second->dirty) {
        int st = writeFrame(dirty_[i], it->second.get());
        if (st != kDbOk) return st;
      }
    } else {
      run.resize((j - i) * kNdxPageSize);
      for (size_t k = i; k < j; ++k) {
        auto it = frames_.find(dirty_[k]);
        std::memcpy(run.data() + (k - i) * kNdxPageSize, it->second->data, kNdxPageSize);
      }
      int err =
          file_->writeAt(static_cast<int64_t>(dirty_[i]) * kNdxPageSize, run.data(), run.size());
      if (err != 0) return statusFromErrno(err);
      for (size_t k = i; k < j; ++k) frames_.find(dirty_[k])->second->dirty = false;
    }
    i = j;
  }
  dirty_.clear();
  return kDbOk;
}

int PageCache::trim() {
  if (frames_.size() <= capacity_ + capacity_ / 4) return kDbOk;
  std::vector<std::pair<uint64_t, uint32_t>> ages;
  ages.reserve(frames_.size());
  for (const auto& [page, frame] : frames_) ages.emplace_back(frame->lastUse, page);
  size_t drop = frames_.size() - capacity_ * 3 / 4;
  std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(drop), ages.end());
  for (size_t k = 0; k < drop; ++k) {
    auto it = frames_.find(ages[k].second);
    if (it->second->dirty) {
      int st = writeFrame(it->first, it->second.get());
      if (st != kDbOk) return st;
    }
    frames_.erase(it);
  }
  std::erase_if(dirty_, [this](uint32_t page) {
    auto it = frames_.find(page);
    return it == frames_.end() || !it->second->dirty;
  });
  return kDbOk;
}

void PageCache::clear() {
  frames_.clear();
  dirty_.clear();
}

}  // namespace vlm::dbase
