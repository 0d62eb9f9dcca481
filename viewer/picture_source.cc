/*
 * Serves picture bytes by offset, from a host file through one block buffer or from memory the
 * caller must keep alive. A file read is answered from the block while the wanted offset lies
 * inside it; otherwise the block is refilled starting at that offset.
 */
#include "viewer/picture_source.h"

#include <algorithm>
#include <cstring>

namespace vlm::viewer {

bool FilePictureSource::open(const std::string& hostPath, platform::Status* why) {
  // Bytes kept from a file opened earlier must not answer reads of this one.
  blockAt_ = -1;
  block_.clear();
  platform::Status r = file_.open(hostPath, platform::BinaryFile::Mode::kReadOnly);
  if (why) *why = r;
  return r.ok();
}

int64_t FilePictureSource::size() {
  int64_t n = 0;
  return file_.size(&n).ok() ? n : 0;
}

size_t FilePictureSource::readAt(int64_t offset, uint8_t* data, size_t n) {
  if (offset < 0) return 0;
  size_t done = 0;
  while (done < n) {
    const int64_t at = offset + static_cast<int64_t>(done);
    if (blockAt_ < 0 || at < blockAt_ || at >= blockAt_ + static_cast<int64_t>(block_.size())) {
      if (n - done >= kBlockBytes) {
        // A large read goes straight to the caller.
        size_t got = 0;
        if (!file_.readAt(at, data + done, n - done, &got).ok()) return done;
        return done + got;
      }
      block_.resize(kBlockBytes);
      size_t got = 0;
      if (!file_.readAt(at, block_.data(), kBlockBytes, &got).ok()) got = 0;
      // Near the end of the file the block shrinks to what came, so the copy below cannot hand out
      // stale bytes.
      block_.resize(got);
      blockAt_ = at;
      if (got == 0) return done;
    }
    const auto from = static_cast<size_t>(at - blockAt_);
    const size_t count = std::min(n - done, block_.size() - from);
    std::memcpy(data + done, block_.data() + from, count);
    done += count;
  }
  return done;
}

size_t MemoryPictureSource::readAt(int64_t offset, uint8_t* data, size_t n) {
  // Refusing offsets at or past the end keeps size_ - at from wrapping: offset 90 of 100 bytes
  // with n = 20 copies 10.
  if (offset < 0 || static_cast<uint64_t>(offset) >= size_) return 0;
  const size_t at = static_cast<size_t>(offset);
  const size_t count = n < size_ - at ? n : size_ - at;
  std::memcpy(data, data_ + at, count);
  return count;
}

}  // namespace vlm::viewer
