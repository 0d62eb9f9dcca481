/*
 * Puts the help file to use on screen: one call fills the menus, the other shows a topic in a
 * window. Each call reads the file afresh.
 */
#include "frame/help_file.h"

#include "frame/shell_context.h"
#include "frame/state/next.h"
#include "frame/toolbox/input_wait.h"

namespace vlm {
namespace {

constexpr Rect kHelpRect{3, 6, 18, 76};
constexpr int kHelpRow = 4;
constexpr int kHelpColumn = 8;
constexpr int kHelpWidth = kHelpRect.right - kHelpColumn;

}  // namespace

bool loadMenuTexts(ShellContext ctx) {
  std::vector<std::string> lines = readHelpFile(ctx.toolbox);
  if (parseMenuTable(lines, &ctx.frame.menus)) return true;
  ctx.toolbox.printAtPos(20, 30, " Can't find required support files. ", 7);
  return false;
}

Next showHelpTopic(ShellContext ctx, int n) {
  int start = helpTopicStart(n);
  if (start == 0) return Next::kRedrawKeyBar;
  std::vector<std::string> lines = readHelpFile(ctx.toolbox);
  Toolbox& tb = ctx.toolbox;
  tb.window(0, 1, kHelpRect, 7);
  for (int i = 0; i < kHelpTopicLines; ++i) {
    // start counts from 1 and lines from 0, so topic 4, which starts at 1, takes lines[0] to
    // lines[13].
    size_t l = static_cast<size_t>(start - 1 + i);
    if (l >= lines.size()) break;
    tb.printAtPos(kHelpRow + i, kHelpColumn, lines[l].substr(0, kHelpWidth), 7);
  }
  // Clicks made before the topic was up must not close it at once.
  forgetClicks(tb);
  tb.waitTicks(4);
  waitKeyOrClick(tb);
  tb.window(0, 0, Rect{}, 0);
  return Next::kRedrawKeyBar;
}

}  // namespace vlm
