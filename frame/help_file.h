// The help file as the program's shell uses it: the menu texts loaded at start-up and the
// help topics shown from the menus and F1 (the file's layout is in help_text.h).
#ifndef VLM_FRAME_HELP_FILE_H_
#define VLM_FRAME_HELP_FILE_H_

#include "frame/help_text.h"
#include "frame/shell_context.h"
#include "frame/state/next.h"

namespace vlm {

// Loads the menu texts into ctx.frame.menus. With a wrong marker or a short menu table, shows
// " Can't find required support files. " at row 20, column 30 and returns false: the
// program must end.
bool loadMenuTexts(ShellContext ctx);

// Shows help topic n in a window until a key or a click, then redraws the key bar.
Next showHelpTopic(ShellContext ctx, int n);

}  // namespace vlm

#endif  // VLM_FRAME_HELP_FILE_H_
