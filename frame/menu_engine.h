// The pull-down menu engine: draws the open menu under its title on the menu bar, lets the
// user move through it with the keys or the mouse, and reports the choice. The screen under
// the bar and the box is saved first and restored when the menu closes or changes.
//
// Keys: Up/Down to the previous/next item, skipping "-" separators and wrapping; Home/End to
// the first/last item; Left/Right to the neighbour menu (wrapping); a letter to the next
// item that starts with it; ENTER chooses; ESC (and F10) closes without a choice; ALT and a
// title's letter opens that menu. Mouse: moving over the bar opens the menu under the
// pointer, moving over an item highlights it, releasing the left button over an item
// chooses it, releasing it outside the box and the bar closes the menu without a choice.
#ifndef VLM_FRAME_MENU_ENGINE_H_
#define VLM_FRAME_MENU_ENGINE_H_

#include "frame/state/screen_config.h"
#include "frame/toolbox/toolbox.h"

namespace vlm {

// The menu "chosen" when the user closed the menu without a choice.
inline constexpr int kMenuEscaped = 7;
inline constexpr int kMenuRows = 17;  // titles and items 1-16

// Number of menus (titles before the first empty one, at most 7).
int menuCount(const MenuTable& menus);
// Number of items of menu m (rows before the first empty text).
int itemCount(const MenuTable& menus, int m);
// The titles the bar shows: the loaded menus, or the standard titles while none are loaded.
const MenuTable& barMenus(const MenuTable& loaded);
// Column of menu m's title on the bar: from column 2, each title followed by two spaces.
int titleColumn(const MenuTable& menus, int m);
// The last column the titles may take.
inline constexpr int kLastTitleColumn = 59;
// The menu whose title lies under pixel column x of the bar: each title takes the space
// after it, the last one the rest of the bar.
int menuUnderBarPixel(const MenuTable& menus, int x);

// The box of menu m (frame included, shadow excluded).
Rect menuBox(const MenuTable& menus, int m);

// Runs the menu engine starting with menu `menu` and item `item` highlighted. Returns the
// chosen menu (also left in menu, with the item in item), or kMenuEscaped.
int pullDownMenu(Toolbox& tb, const MenuTable& menus, int& menu, int& item,
                 const ScreenConfig& config);

}  // namespace vlm

#endif  // VLM_FRAME_MENU_ENGINE_H_
