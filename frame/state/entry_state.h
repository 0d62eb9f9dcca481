// What the entry screen keeps between keys: the editing grid, the edit position, the
// insert flag, the texts of the entry shown and the copy source.
#ifndef VLM_FRAME_STATE_ENTRY_STATE_H_
#define VLM_FRAME_STATE_ENTRY_STATE_H_

#include <array>
#include <cstdint>
#include <string>

namespace vlm {

inline constexpr int kGridLines = 22;      // rows 0..21; row n is line n
inline constexpr int kGridPositions = 69;  // columns 0..68; column c is field position c
inline constexpr int kFirstFormRow = 3;    // line n is on screen row n + 2
inline constexpr int kLastFormRow = 23;
inline constexpr int kFieldColumn = 16;  // the first character of every field

struct EntryState {
  // One-character texts; "" is an empty cell (it contributes nothing when the line's text
  // is built for saving).
  std::array<std::array<std::string, kGridPositions>, kGridLines> grid{};
  int editRow = kFirstFormRow;
  int editColumn = kFieldColumn;
  int insertFlag = 0;  // 0 overwrite, 1 insert

  // The text shown for each line of the loaded entry and, for value lines, its number.
  std::array<std::string, kGridLines> displayText{};
  std::array<double, kGridLines> displayValue{};

  // The entry the copy prompt offers; 0 until the first copy, then remembered.
  double copySource = 0;
  bool copyTookPlace = false;

  // The memo link of the new entry on the form (a memo typed before the entry was saved):
  // written into the entry's record when it is saved; 0 none, -n detached. A new blank form
  // starts without one.
  int32_t newEntryMemo = 0;

  void clearGrid() {
    for (auto& row : grid) row.fill(std::string());
  }
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_ENTRY_STATE_H_
