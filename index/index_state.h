// The kit and the index handles of the open catalog, one per line 1..21 (0 = no index open).
// The main module keeps one for the whole run; the entry save, the searches and the sort
// use its handles.
#ifndef VLM_INDEX_INDEX_STATE_H_
#define VLM_INDEX_INDEX_STATE_H_

#include <array>
#include <cstdint>

#include "index/dbase/db_kit.h"
#include "platform/dos_files.h"

namespace vlm {

inline constexpr int kIndexLines = 21;

struct IndexState {
  explicit IndexState(const platform::DosFiles& files) : kit(files) {}
  dbase::DbKit kit;
  std::array<int16_t, kIndexLines + 1> handle{};  // [1..21]
};

}  // namespace vlm

#endif  // VLM_INDEX_INDEX_STATE_H_
