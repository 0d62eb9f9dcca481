// What the manual printer shows while it prints: one information page per batch of lines.
#ifndef VLM_MANUAL_MANUAL_PAGES_H_
#define VLM_MANUAL_MANUAL_PAGES_H_

#include <string>
#include <vector>

namespace vlm {

struct ManualBatch {
  int lines;                                // at most this many lines of the manual
  std::vector<std::pair<int, int>> pauses;  // (line counter, ticks to wait before it)
  std::string title;                        // "" for no title
  std::string notice;                       // shown alone for a moment before the page
  std::vector<std::string> page;
};

// The six batches in printing order.
const std::vector<ManualBatch>& manualBatches();

}  // namespace vlm

#endif  // VLM_MANUAL_MANUAL_PAGES_H_
