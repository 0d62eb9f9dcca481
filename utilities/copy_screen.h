// The copy screen the catalog copy and the dBase import share: the source lines (or table
// fields) on the left beside the target lines on the right, the mapping of one onto the
// other, and the progress of the copying loop.
#ifndef VLM_UTILITIES_COPY_SCREEN_H_
#define VLM_UTILITIES_COPY_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>

#include "utilities/copy_entries.h"
#include "utilities/utility_context.h"

namespace vlm::utilities {

// Character 174: F6 as the main screen's function-key binding delivers it.
inline constexpr char kF6Char = static_cast<char>(174);
// Ticks a click on a row waits before it looks whether the button is still held.
inline constexpr int kHoldTicks = 4;

// What the left side shows for each line: a title and a length.
struct SourceLines {
  std::array<std::string, kLineCount + 1> title{};  // [1..21]
  std::array<int, kLineCount + 1> length{};         // [1..21], may be above 64 (a table field)
  int32_t count = 0;
};

class CopyScreen {
 public:
  // With fixedMapping (the import) letters and clicks on rows are ignored.
  CopyScreen(UtilityContext ctx, bool fixedMapping);

  // Clears the screen; row 1: the bar, the source and the target names after their labels.
  void drawHeader(const std::string& fromLabel, const std::string& from, const std::string& toLabel,
                  const std::string& to);
  // The lines of the source as first shown, and its entry count on row 24.
  void drawSource(const SourceLines& source);
  // The lines of the target, its count on row 24 and the key bar of row 25.
  void drawTarget(const CatalogSide& target);
  // The mapping screen: true for F6, false for ESC.
  bool chooseMapping();
  // Target line n is fed by source line map()[n].
  const std::array<int, kLineCount + 1>& map() const { return map_; }

  // Row 25 while copying, and the count shown as it grows.
  void showCopying();
  void showTargetCount(int32_t count);
  // One look during the copying loop: shows the count, and when ESC was pressed asks
  // "Do you want to quit (Y/N)? ". False when the user answered Y.
  bool progress(int32_t count);
  // A line of text on row 2 (a note above the lines).
  void note(const std::string& text);

 private:
  void drawRow(int n);

  Toolbox& tb_;
  bool fixed_;
  int attr_;
  int reverse_;
  int highlight_;
  int red_;
  SourceLines source_;
  CatalogSide target_;
  std::array<int, kLineCount + 1> map_{};
  int current_ = 1;
  uint32_t shownAt_ = 0;
  bool looked_ = false;
};

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_COPY_SCREEN_H_
