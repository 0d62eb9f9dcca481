// The run-length coded picture data, read from the file in blocks of 512 bytes. A byte of
// 193 or more starts a run of (byte - 192) copies of the byte after it; any other byte,
// 192 included, stands for itself. A run carries on across the end of a row and across a
// block boundary: the reader hands out bytes in whatever portions the decoder asks for.
#ifndef VLM_VIEWER_RUN_LENGTH_READER_H_
#define VLM_VIEWER_RUN_LENGTH_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "viewer/picture_source.h"

namespace vlm::viewer {

inline constexpr size_t kRunLengthBlock = 512;

class RunLengthReader {
 public:
  RunLengthReader(PictureSource& source, int64_t start) : source_(source), next_(start) {}

  // Fills up to n bytes; fewer only when the data has ended (a run byte at the very end
  // of the file yields nothing).
  size_t read(uint8_t* out, size_t n);
  bool ended() const { return ended_; }

 private:
  bool nextByte(uint8_t* b);
  bool refill();

  PictureSource& source_;
  int64_t next_;
  std::array<uint8_t, kRunLengthBlock> block_{};
  size_t pos_ = 0;
  size_t len_ = 0;
  size_t runLeft_ = 0;
  uint8_t runValue_ = 0;
  bool ended_ = false;
};

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_RUN_LENGTH_READER_H_
