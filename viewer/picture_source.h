// The bytes of a picture file, read by offset: a host file, or bytes in memory.
#ifndef VLM_VIEWER_PICTURE_SOURCE_H_
#define VLM_VIEWER_PICTURE_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/binary_file.h"

namespace vlm::viewer {

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // Length of the file in bytes (0 when it cannot be told).
  virtual int64_t size() = 0;
  // Reads up to n bytes at offset; returns how many were read (0 at the end or on error).
  virtual size_t readAt(int64_t offset, uint8_t* data, size_t n) = 0;
};

class FilePictureSource : public PictureSource {
 public:
  // Opens a host file read-only; false when it cannot be opened (why, when asked for).
  bool open(const std::string& hostPath, platform::Status* why = nullptr);
  int64_t size() override;
  size_t readAt(int64_t offset, uint8_t* data, size_t n) override;

 private:
  // Reads go to the file a block at a time; the decoder asks for much smaller pieces.
  static constexpr size_t kBlockBytes = 64 * 1024;
  platform::BinaryFile file_;
  std::vector<uint8_t> block_;
  int64_t blockAt_ = -1;  // file offset of block_, -1 while it holds nothing
};

class MemoryPictureSource : public PictureSource {
 public:
  MemoryPictureSource(const uint8_t* data, size_t n) : data_(data), size_(n) {}
  int64_t size() override { return static_cast<int64_t>(size_); }
  size_t readAt(int64_t offset, uint8_t* data, size_t n) override;

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_PICTURE_SOURCE_H_
