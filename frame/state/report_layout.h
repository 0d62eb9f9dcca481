// Where each item of an entry goes when the entry is printed as a block of text: lines
// 1-21 and the entry number (item 22), the block's height and whether line titles are
// printed with the texts. Loaded from the current report format file; the designer edits
// it in place and the report output prints with it.
#ifndef VLM_FRAME_STATE_REPORT_LAYOUT_H_
#define VLM_FRAME_STATE_REPORT_LAYOUT_H_

#include <array>
#include <cstdint>

namespace vlm {

inline constexpr int kReportItems = 22;  // lines 1-21 and the entry number (kEntryNumberItem)

struct ReportLayout {
  // Indexed 1..22; element 0 is unused.
  std::array<int16_t, kReportItems + 1> itemWidth{};
  std::array<int16_t, kReportItems + 1> itemRow{};     // 0: not placed
  std::array<int16_t, kReportItems + 1> itemColumn{};  // 0: not placed
  int16_t reportLength = 1;                            // rows per entry block
  int16_t titlesOn = 0;                                // 1: line titles printed
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_REPORT_LAYOUT_H_
