// The text screen: 25 rows of 80 cells, each a character code (code page 437) and an
// attribute (background * 16 + foreground, bit 7 blink), plus the hardware cursor. This is
// the program's video memory; drawing code writes only here and a console backend shows it.
#ifndef VLM_PLATFORM_VIDEO_MEMORY_H_
#define VLM_PLATFORM_VIDEO_MEMORY_H_

#include <array>
#include <cstdint>
#include <string>

namespace vlm::platform {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

struct Cursor {
  int row = 1;     // 1..25
  int column = 1;  // 1..80
  bool visible = false;
  // Scan lines of the cursor block (0..7 on a colour screen): 6-7 thin, 0-7 block.
  int startLine = 6;
  int endLine = 7;
  bool operator==(const Cursor&) const = default;
};

class VideoMemory {
 public:
  VideoMemory() = default;

  static bool inRange(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  }
  // Rows and columns count from 1. Out-of-range positions are clamped onto the screen.
  Cell& at(int row, int column) { return cells_[index(row, column)]; }
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }

  // The characters of a row range, for tests and logs.
  std::string text(int row, int column, int count) const;

  void clear(uint8_t attr = 7);

  Cursor cursor;

  const std::array<Cell, kRows * kColumns>& cells() const { return cells_; }
  // The cells in reading order (row after row), for writers that run on past a row's end.
  std::array<Cell, kRows * kColumns>& cells() { return cells_; }
  static size_t cellIndex(int row, int column) { return static_cast<size_t>(index(row, column)); }

 private:
  static int index(int row, int column) {
    if (row < 1) row = 1;
    if (row > kRows) row = kRows;
    if (column < 1) column = 1;
    if (column > kColumns) column = kColumns;
    return (row - 1) * kColumns + (column - 1);
  }
  std::array<Cell, kRows * kColumns> cells_{};
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_VIDEO_MEMORY_H_
