// The main screen: menu bar, double rule, entry form, mode label and function-key bar.
#ifndef VLM_FRAME_MAIN_SCREEN_H_
#define VLM_FRAME_MAIN_SCREEN_H_

#include "frame/shell_context.h"
#include "frame/state/next.h"

namespace vlm {

// Draws the whole main screen: bar, rule, form, entry, labels, notice and key bar.
void showMainScreen(ShellContext ctx);
// Draws row 25 and reprograms the function keys.
void redrawKeyBar(ShellContext ctx);

}  // namespace vlm

#endif  // VLM_FRAME_MAIN_SCREEN_H_
