// The menus of the main screen's bar by number and the ALT keys that open them: ALT and
// the first letter of the menu's title (the X of "eXit").
#ifndef VLM_FRAME_STATE_MENU_KEYS_H_
#define VLM_FRAME_STATE_MENU_KEYS_H_

#include <string_view>

#include "platform/keys.h"

namespace vlm {

enum MenuNumber : int {
  kMakeEntriesMenu = 0,
  kEditMenu = 1,
  kSearchMenu = 2,
  kUtilitiesMenu = 3,
  kReportsMenu = 4,
  kExitMenu = 5,
  kHelpMenu = 6,
};

// The letter of each menu's ALT key, by menu number.
inline constexpr std::string_view kMenuLetters = "MESURXH";

// The menu an ALT key's scan code opens, or -1 for a key that opens none.
inline int menuOfAltScan(int scan) {
  char letter = key::altChar(scan);
  size_t menu = letter == 0 ? std::string_view::npos : kMenuLetters.find(letter);
  return menu == std::string_view::npos ? -1 : static_cast<int>(menu);
}

}  // namespace vlm

#endif  // VLM_FRAME_STATE_MENU_KEYS_H_
