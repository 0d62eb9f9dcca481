// The menu tree: what every item of every menu does. Opening a menu lays the current
// settings over the loaded texts, runs the menu engine and carries out the chosen item;
// items without an action, and the setting items after their change, open the menu again.
#ifndef VLM_FRAME_MENU_TREE_H_
#define VLM_FRAME_MENU_TREE_H_

#include "frame/shell_context.h"
#include "frame/state/menu_keys.h"
#include "frame/state/next.h"
#include "frame/state/screen_config.h"

namespace vlm {

// The loaded menu texts with the setting texts and the mode's blanks laid over them.
MenuTable currentMenuTexts(ShellContext ctx);

// Opens menu m with item 1 highlighted and acts on the choice; returns where control goes.
Next openMenu(ShellContext ctx, int m);

// What happens after an item: go on with `next`, or open the menu again (with item 1
// highlighted after a setting change).
struct MenuOutcome {
  bool reopen = false;
  bool firstItem = false;
  Next next{};
};
MenuOutcome runMenuItem(ShellContext ctx, int menu, int item);

}  // namespace vlm

#endif  // VLM_FRAME_MENU_TREE_H_
