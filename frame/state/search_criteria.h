// The texts typed into the entry form that a search looks for, one per line, and which
// lines take part. Gathered by the searches; the criteria header of a report lists them.
#ifndef VLM_FRAME_STATE_SEARCH_CRITERIA_H_
#define VLM_FRAME_STATE_SEARCH_CRITERIA_H_

#include <array>
#include <string>

namespace vlm {

struct SearchCriteria {
  std::array<std::string, 22> text{};  // indexed 1..21 by line
  std::array<bool, 22> active{};
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_SEARCH_CRITERIA_H_
