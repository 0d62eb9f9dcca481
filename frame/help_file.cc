/*
 * Reads the support file for two uses: the menu table at start and the help topics shown in a
 * window. Both read it anew through readHelpFileLines, and both report a missing file with the
 * lines from missingHelpFileLines. Loading the menus tries again until the file is read or the
 * user gives up, while a help topic shows the message once and returns.
 */
#include "frame/help_file.h"

#include "frame/shell_context.h"
#include "frame/state/next.h"
#include "frame/text/text_trim.h"
#include "frame/toolbox/input_wait.h"
#include "platform/keys.h"

namespace vlm {
namespace {

constexpr Rect kHelpRect{3, 6, 18, 76};
constexpr int kHelpRow = 4;
constexpr int kHelpColumn = 8;
// 76 - 8 = 68 characters, so text ends in column 75, short of the window's right edge.
constexpr int kHelpWidth = kHelpRect.right - kHelpColumn;

}  // namespace

bool loadMenuTexts(ShellContext ctx) {
  Toolbox& tb = ctx.toolbox;
  std::vector<std::string> lines;
  // A missing help file is said, with where it was looked for, until it is back or the user
  // gives up with ESC.
  while (!readHelpFileLines(tb, &lines)) {
    tb.printAtPos(20, 30, " Can't find required support files. ", 7);
    std::vector<std::string> said = missingHelpFileLines(ctx.platform.files);
    // At most three lines, on rows 22 to 24, which leaves row 25 to the prompt.
    for (size_t i = 0; i < said.size() && i < 3; ++i) {
      tb.printAtPos(22 + static_cast<int>(i), 2, fitText(said[i], 78), 7);
    }
    tb.printAtPos(25, 2, " Put it back and push any key, or ESC to end... ", 7);
    forgetClicks(tb);
    if (waitKeyOrClick(tb) == std::string(1, key::kEsc)) {
      std::string all;
      for (const std::string& l : said) all += (all.empty() ? "" : " ") + l;
      ctx.frame.startFailure = all;
      return false;
    }
    tb.clearRectangle(Rect{20, 1, 25, 80}, 7);
  }
  // A file that was read but does not parse is not tried again.
  if (parseMenuTable(lines, &ctx.frame.menus)) return true;
  tb.printAtPos(20, 30, " Can't find required support files. ", 7);
  return false;
}

Next showHelpTopic(ShellContext ctx, int n) {
  int start = helpTopicStart(n);
  if (start == 0) return Next::kRedrawKeyBar;
  std::vector<std::string> lines;
  Toolbox& tb = ctx.toolbox;
  if (!readHelpFileLines(tb, &lines)) {
    // The help file went away while the program ran: say so, and where it was looked for.
    tb.window(0, 1, kHelpRect, 7);
    std::vector<std::string> said = missingHelpFileLines(ctx.platform.files);
    for (size_t i = 0; i < said.size(); ++i) {
      tb.printAtPos(kHelpRow + 1 + static_cast<int>(i), kHelpColumn, said[i].substr(0, kHelpWidth),
                    7);
    }
    tb.printAtPos(kHelpRow + 2 + static_cast<int>(said.size()), kHelpColumn, " Push any key... ",
                  7);
    forgetClicks(tb);
    waitKeyOrClick(tb);
    tb.window(0, 0, Rect{}, 0);
    return Next::kRedrawKeyBar;
  }
  tb.window(0, 1, kHelpRect, 7);
  for (int i = 0; i < kHelpTopicLines; ++i) {
    // Topic starts count from 1: line i of a topic starting at 10 is lines[9 + i].
    size_t l = static_cast<size_t>(start - 1 + i);
    if (l >= lines.size()) break;
    tb.printAtPos(kHelpRow + i, kHelpColumn, lines[l].substr(0, kHelpWidth), 7);
  }
  forgetClicks(tb);
  tb.waitTicks(4);
  waitKeyOrClick(tb);
  // Ends the window opened above; the missing-file branch does the same before it returns.
  tb.window(0, 0, Rect{}, 0);
  return Next::kRedrawKeyBar;
}

}  // namespace vlm
