/*
 * Reads cells out as text, stopping at column 80 (text(1, 78, 10) gives three characters), and
 * blanks the screen.
 */
#include "platform/video_memory.h"

namespace vlm::platform {

std::string VideoMemory::text(int row, int column, int count) const {
  std::string out;
  for (int i = 0; i < count && column + i <= kColumns; ++i) {
    out.push_back(static_cast<char>(at(row, column + i).ch));
  }
  return out;
}

void VideoMemory::clear(uint8_t attr) {
  for (auto& c : cells_) c = Cell{' ', attr};
}

}  // namespace vlm::platform
