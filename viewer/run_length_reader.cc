/*
 * Expands the coded bytes: read takes them from the current block, nextByte and refill bring in
 * the next one, and runLeft_ with runValue_ carry an unfinished run into the next call.
 */
#include "viewer/run_length_reader.h"

#include <cstring>

namespace vlm::viewer {

bool RunLengthReader::refill() {
  if (ended_) return false;
  len_ = source_.readAt(next_, block_.data(), block_.size());
  pos_ = 0;
  next_ += static_cast<int64_t>(len_);
  if (len_ == 0) ended_ = true;
  return len_ > 0;
}

bool RunLengthReader::nextByte(uint8_t* b) {
  if (pos_ == len_ && !refill()) return false;
  *b = block_[pos_++];
  return true;
}

size_t RunLengthReader::read(uint8_t* out, size_t n) {
  size_t filled = 0;
  while (filled < n) {
    if (runLeft_ > 0) {
      const size_t k = runLeft_ < n - filled ? runLeft_ : n - filled;
      std::memset(out + filled, runValue_, k);
      filled += k;
      runLeft_ -= k;
      continue;
    }
    // Copy the plain bytes of the block in one sweep.
    while (filled < n && pos_ < len_ && block_[pos_] < 193) out[filled++] = block_[pos_++];
    if (filled == n) break;
    uint8_t b = 0;
    if (!nextByte(&b)) break;
    // Only a byte from a fresh block can be plain here; the sweep takes the others.
    if (b < 193) {
      out[filled++] = b;
      continue;
    }
    // The count is set after the value arrives, so a run without one adds nothing.
    if (!nextByte(&runValue_)) break;
    runLeft_ = static_cast<size_t>(b - 192);
  }
  return filled;
}

}  // namespace vlm::viewer
