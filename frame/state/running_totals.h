// The running totals of the value lines and the count of entries listed, added to while
// walks show entries and printed at the end of reports.
#ifndef VLM_FRAME_STATE_RUNNING_TOTALS_H_
#define VLM_FRAME_STATE_RUNNING_TOTALS_H_

#include <array>

namespace vlm {

struct RunningTotals {
  std::array<double, 22> lineTotal{};  // indexed 1..21 by line
  double listedCount = 0;
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_RUNNING_TOTALS_H_
