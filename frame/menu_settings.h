// The settings some menu items show and switch, kept in the catalog's format file:
//   record 23   int16 at 0  column headings (1 on), int16 at 14 dashed line (1 on)
//   record 43   text(14) "Case Set", int16 at 14: 1 = searches ignore letter case
#ifndef VLM_FRAME_MENU_SETTINGS_H_
#define VLM_FRAME_MENU_SETTINGS_H_

#include <string>

#include "frame/shell_context.h"
#include "frame/state/modes.h"  // destinationLabel
#include "frame/state/next.h"

namespace vlm {

struct Actions;
struct MenuSettings;

// The settings as the open catalog and the program state hold them.
MenuSettings currentMenuSettings(ShellContext ctx);

// Each flips its flag in the catalog description and writes its format record.
Next toggleCaseFlag(ShellContext ctx);
Next toggleDashedLine(ShellContext ctx);
Next toggleColumnHeadings(ShellContext ctx);

// Points menuSettings and the three toggles at the operations above.
void installMenuSettingActions(ShellContext ctx);

}  // namespace vlm

#endif  // VLM_FRAME_MENU_SETTINGS_H_
