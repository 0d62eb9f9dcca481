// The screen configuration table filled at start-up and handed to the menu engine and
// other screens, and the menu texts loaded from the help file.
#ifndef VLM_FRAME_STATE_SCREEN_CONFIG_H_
#define VLM_FRAME_STATE_SCREEN_CONFIG_H_

#include <array>
#include <string>

namespace vlm {

// Entries 1..12 (element 0 unused): 1 adapter type, 2-9 menu attributes (2 open title,
// 3 drop-down frame, 4 items, 6 highlighted item), 10 mouse present.
struct ScreenConfig {
  std::array<int, 13> entry{};
};

// Rows 0..16 by columns 0..7: column c is menu c, row 0 holds the titles, rows 1.. the
// items. An empty text ends a menu; "-" is a separator.
struct MenuTable {
  std::array<std::array<std::string, 8>, 17> text;
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_SCREEN_CONFIG_H_
