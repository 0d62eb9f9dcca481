#include "viewer/picture_source.h"

#include <cstring>

namespace vlm::viewer {

bool FilePictureSource::open(const std::string& hostPath) {
  return file_.open(hostPath, platform::BinaryFile::Mode::kReadOnly) == 0;
}

int64_t FilePictureSource::size() {
  int64_t n = 0;
  return file_.size(&n) == 0 ? n : 0;
}

size_t FilePictureSource::readAt(int64_t offset, uint8_t* data, size_t n) {
  size_t got = 0;
  if (offset < 0 || file_.readAt(offset, data, n, &got) != 0) return 0;
  return got;
}

size_t MemoryPictureSource::readAt(int64_t offset, uint8_t* data, size_t n) {
  if (offset < 0 || static_cast<uint64_t>(offset) >= size_) return 0;
  const size_t at = static_cast<size_t>(offset);
  const size_t count = n < size_ - at ? n : size_ - at;
  std::memcpy(data, data_ + at, count);
  return count;
}

}  // namespace vlm::viewer
