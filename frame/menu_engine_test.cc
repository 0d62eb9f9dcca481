/*
 * Drives pullDownMenu from scripted keys and mouse events on a headless console and compares the
 * chosen menu, the item and the screen cells with fixed values. The engine takes menu and item by
 * reference and changes both, so a test reads the result from its own variables. A script that
 * ends in a choice or ESC makes the engine return; one that runs out throws ScriptExhausted with
 * the menu still drawn, which is how the drawing tests look at an open menu. The tables that run
 * the engine build a new FrameRig per case, so no leftover event or highlight reaches the next
 * one.
 */
#include "frame/menu_engine.h"

#include <gtest/gtest.h>

#include <functional>

#include "frame/fields/fields.h"
#include "frame/frame_test_rig.h"
#include "frame/screen_rows.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/mouse_input.h"
#include "platform/keys.h"

namespace vlm {
namespace {

using testing::FrameRig;

// Make entries in the shipped file: 1 Save, 2 -, 3 Copy an entry, 4 Copy previous, 5 -,
// 6 Clear, 7 -, 8 Start a new entry.
class MenuEngineTest : public ::testing::Test {
 protected:
  // Runs the engine from (menu, item); returns {chosen menu, item}.
  std::pair<int, int> run(int menu, int item = 1) {
    // ESC puts kMenuEscaped into menu as well as returning it, so the check that both agree holds
    // for a closed menu too.
    int chosen = pullDownMenu(f.app.toolbox, f.app.frame.menus, menu, item, f.app.screenConfig);
    EXPECT_EQ(chosen, menu);
    return {chosen, item};
  }
  // Runs until the script is used up, leaving the menu on the screen.
  void runOpen(int menu, int item = 1) { EXPECT_THROW(run(menu, item), platform::ScriptExhausted); }
  platform::HeadlessConsole& script() { return f.rig.console; }
  // The tests read colours from this table, not as literals: 2 is the open title, 3 the frame and
  // separators, 4 the plain items, 6 the highlighted item.
  int cfg(int entry) const { return f.app.screenConfig.entry[static_cast<size_t>(entry)]; }
  // Left pixel of a text column, counted from 1 with 8 pixels to a cell: column 5 starts at pixel
  // 32. py does the same for rows, so row 4 starts at 24.
  static int px(int column) { return (column - 1) * 8; }
  static int py(int row) { return (row - 1) * 8; }

  FrameRig f;
};

// The box starts in column 1: 24 characters of text, 2 blanks and 2 frame characters make 28
// columns. Item n lies on row n + 2, so separator 2 is on row 4, item 8 on row 10 and the bottom
// frame on row 11.
TEST_F(MenuEngineTest, DrawsTheBoxUnderItsTitleWithShadow) {
  runOpen(0);
  // Longest item "Copy previous entry (F3)" (24) + 2 inside.
  EXPECT_EQ(f.text(2, 1, 28), "\xD5" + std::string(26, '\xCD') + "\xB8");
  EXPECT_EQ(f.text(3, 1, 28), "\xB3 Save entry (F5)          \xB3");
  EXPECT_EQ(f.text(4, 1, 28), "\xC3" + std::string(26, '\xC4') + "\xB4");
  EXPECT_EQ(f.text(11, 1, 28), "\xC0" + std::string(26, '\xC4') + "\xD9");
  EXPECT_EQ(f.attr(2, 1), cfg(3)) << "frame";
  EXPECT_EQ(f.attr(3, 2), cfg(6)) << "item 1 highlighted";
  EXPECT_EQ(f.attr(5, 2), cfg(4)) << "other items";
  EXPECT_EQ(f.attr(1, 2), cfg(2)) << "the open title";
  // The title text fills columns 2 to 13, so these two checks take its first and last letter.
  EXPECT_EQ(f.attr(1, 13), cfg(2));
  // Shadow: two columns right from the second row, one row below from the third column.
  for (int row = 3; row <= 12; ++row) {
    EXPECT_EQ(f.attr(row, 29), 8) << row;
    EXPECT_EQ(f.attr(row, 30), 8) << row;
  }
  EXPECT_EQ(f.attr(12, 3), 8);
  // These two checks pin where the shadow begins: not yet under column 2, and not beside the top
  // frame row.
  EXPECT_NE(f.attr(12, 2), 8);
  EXPECT_NE(f.attr(2, 29), 8);
}

TEST_F(MenuEngineTest, BoxStaysLeftOfColumnEighty) {
  // The first index is the item, the second the menu. 30 characters, 2 blanks and 2 frame
  // characters need 34 columns, so a right edge at 78 puts the left edge at 45 and leaves columns
  // 79 and 80 for the shadow.
  f.app.frame.menus.text[1][6] = std::string(30, 'W');
  runOpen(6);
  Rect box = menuBox(f.app.frame.menus, 6);
  EXPECT_EQ(box.right, 78);
  EXPECT_EQ(f.text(3, 45, 32), "\xB3 " + std::string(30, 'W'));
  EXPECT_EQ(f.text(3, 78, 1), "\xB3");
  EXPECT_EQ(f.attr(4, 80), 8) << "the shadow fits on the screen";
}

// Items 2, 5 and 7 of menu 0 are separators, so the highlight rests on 1, 3, 4, 6 or 8: five downs
// from 1 give 3, 4, 6, 8, 1. The letter c in either case gives 3, 4, 6 and then 3 again, as Clear
// starts with it too. Cases that change the menu expect item 1 there, whatever was highlighted
// before.
TEST_F(MenuEngineTest, KeysMoveAndChoose) {
  using key::extended;
  std::string down = extended(key::kDown), up = extended(key::kUp);
  struct Case {
    const char* what;
    int startMenu;
    std::vector<std::string> keys;
    int menu, item;
  } cases[] = {
      {"down skips a separator", 0, {down, "\r"}, 0, 3},
      {"up from the first wraps to the last", 0, {up, "\r"}, 0, 8},
      {"down from the last wraps to the first", 0, {down, down, down, down, down, "\r"}, 0, 1},
      {"up skips separators too", 0, {up, up, "\r"}, 0, 6},
      {"end", 0, {extended(key::kEnd), "\r"}, 0, 8},
      {"home", 0, {extended(key::kEnd), extended(key::kHome), "\r"}, 0, 1},
      {"right opens the next menu on item 1", 0, {down, extended(key::kRight), "\r"}, 1, 1},
      {"left from the first menu wraps", 0, {extended(key::kLeft), "\r"}, 6, 1},
      {"right from the last menu wraps", 6, {extended(key::kRight), "\r"}, 0, 1},
      {"a letter goes to the next item starting with it", 0, {"c", "\r"}, 0, 3},
      {"the same letter again goes on", 0, {"c", "c", "\r"}, 0, 4},
      {"and wraps once", 0, {"c", "c", "C", "c", "\r"}, 0, 3},
      {"a letter no item starts with", 0, {"z", "\r"}, 0, 1},
      {"ESC closes without a choice", 0, {down, "\x1b"}, kMenuEscaped, 3},
      {"ALT and a title letter opens that menu", 0, {key::alt('S'), "\r"}, 2, 1},
      {"ALT-X opens eXit", 0, {key::alt('X'), "\r"}, 5, 1},
      {"ALT-E opens Edit, not eXit", 0, {key::alt('E'), "\r"}, 1, 1},
      {"other keys are ignored", 0, {extended(key::kF7), "\x01", "\r"}, 0, 1},
  };
  for (const auto& c : cases) {
    FrameRig g;
    for (const auto& k : c.keys) g.rig.console.key(k);
    int menu = c.startMenu, item = 1;
    int chosen = pullDownMenu(g.app.toolbox, g.app.frame.menus, menu, item, g.app.screenConfig);
    EXPECT_EQ(chosen, c.menu) << c.what;
    // On ESC the menu variable is overwritten, but item keeps the last highlight: 3 after one
    // down.
    EXPECT_EQ(menu, c.menu) << c.what;
    EXPECT_EQ(item, c.item) << c.what;
  }
}

TEST_F(MenuEngineTest, SeparatorIsNeverHighlighted) {
  script().extended(key::kDown);
  runOpen(0);
  EXPECT_EQ(f.attr(4, 2), cfg(3)) << "the separator keeps the frame colour";
  EXPECT_EQ(f.attr(5, 2), cfg(6)) << "item 3 is highlighted";
  EXPECT_EQ(f.attr(3, 2), cfg(4)) << "item 1 no longer";

  // A second rig is needed because the first has used up its script and already moved its
  // highlight to item 3.
  FrameRig g;
  g.rig.console.mouseAt(px(5), py(4), 0);  // over the separator line
  int menu = 0, item = 1;
  EXPECT_THROW(pullDownMenu(g.app.toolbox, g.app.frame.menus, menu, item, g.app.screenConfig),
               platform::ScriptExhausted);
  EXPECT_EQ(g.attr(3, 2), cfg(6)) << "hovering a separator leaves the highlight alone";
}

TEST_F(MenuEngineTest, StartingItemOnASeparatorMovesToTheFirstItem) {
  // Item 2 is a separator. The start falls back to item 1, not on to item 3 as a down key would
  // go.
  script().key("\r");
  EXPECT_EQ(run(0, 2), std::make_pair(0, 1));
}

// Row 6 is item 4 and row 8 is item 6. Where a click should do nothing, the ENTER after it proves
// the menu is still open with item 1 highlighted. On the bar, pixel 170 lies in the range 160 to
// 223 of menu 2, pixel 330 in 312 to 383 of menu 4, and pixel 16 under the title that is open
// already.
TEST_F(MenuEngineTest, MouseChoosesAndCloses) {
  struct Case {
    const char* what;
    std::function<void(platform::HeadlessConsole&)> script;
    int menu, item;
  } cases[] = {
      {"release over an item chooses it", [](auto& s) { s.clickCell(6, 5); }, 0, 4},
      {"hover highlights, ENTER chooses", [](auto& s) { s.mouseAt(px(10), py(8), 0).key("\r"); }, 0,
       6},
      {"release on a separator does nothing", [](auto& s) { s.clickCell(4, 5).key("\r"); }, 0, 1},
      {"release on the frame does nothing", [](auto& s) { s.clickCell(2, 5).key("\r"); }, 0, 1},
      {"release outside the box closes", [](auto& s) { s.clickCell(20, 40); }, kMenuEscaped, 1},
      {"a click on another title leaves that menu open",
       [](auto& s) { s.clickPixel(170, 0).key("\r"); }, 2, 1},
      {"moving over the bar opens the menu under the pointer",
       [](auto& s) { s.mouseAt(330, 0, 0).key("\r"); }, 4, 1},
      {"a click on the open title keeps it open",
       [](auto& s) { s.clickPixel(16, 0).extended(key::kDown).key("\r"); }, 0, 3},
  };
  for (const auto& c : cases) {
    FrameRig g;
    c.script(g.rig.console);
    int menu = 0, item = 1;
    int chosen = pullDownMenu(g.app.toolbox, g.app.frame.menus, menu, item, g.app.screenConfig);
    EXPECT_EQ(chosen, c.menu) << c.what;
    EXPECT_EQ(item, c.item) << c.what;
  }
}

// A click is a press and a release. A wait that answers the press of a click takes its
// release too: a menu that opens next under the pointer (as one does again after a setting
// item) chooses nothing with it, and ESC closes it.
TEST_F(MenuEngineTest, AClickTakenOnItsPressLeavesNoReleaseForTheMenuAfter) {
  struct Case {
    const char* what;
    int button;  // 1 left, 2 right
    std::function<void(Toolbox&)> wait;
  } cases[] = {
      {"a key or a click", 1, [](Toolbox& tb) { waitKeyOrClick(tb); }},
      {"a key or a press", 1, [](Toolbox& tb) { waitKeyOrPress(tb); }},
      {"a text field a click ends", 1,
       [](Toolbox& tb) {
         std::string text = "ABC";
         int digitsOnly = 0, exit = 0, attribute = 7;
         // The cursor is set far from the click at row 6, column 5.
         tb.locate(12, 40);
         editText(tb, text, 8, false, digitsOnly, exit, attribute);
       }},
  };
  for (const auto& c : cases) {
    FrameRig g;
    g.app.toolbox.setMousePresent(true);
    // Over "Copy previous" of the menu that opens next.
    g.rig.console.clickCell(6, 5, c.button).key("\x1b");
    c.wait(g.app.toolbox);
    int menu = 0, item = 1;
    // A release left over from the wait would fall on item 4 and return menu 0; kMenuEscaped shows
    // that the menu saw ESC as its first choice.
    EXPECT_EQ(pullDownMenu(g.app.toolbox, g.app.frame.menus, menu, item, g.app.screenConfig),
              kMenuEscaped)
        << c.what;
  }
}

TEST_F(MenuEngineTest, ScreenIsRestoredWhenTheMenuClosesOrChanges) {
  // The whole screen gets a known content, row 1 included, so the comparison covers the bar as
  // well as the area under the boxes and their shadows.
  f.app.toolbox.clearRectangle(Rect{1, 1, 25, 80}, 0x1E);
  f.app.toolbox.printAtPos(5, 3, "UNDER THE MENU", 0x1E);
  auto before = f.rig.console.video.cells();
  // Two menu changes before ESC mean three boxes were opened; one that saved the screen with an
  // earlier box still on it would leave traces.
  script().extended(key::kRight).extended(key::kRight).key("\x1b");
  run(0);
  EXPECT_EQ(f.rig.console.video.cells(), before);
}

TEST_F(MenuEngineTest, ChangingMenusRepaintsTheBar) {
  script().extended(key::kRight);
  runOpen(0);
  EXPECT_NE(f.attr(1, 2), cfg(2)) << "Make entries no longer painted";
  EXPECT_EQ(f.attr(1, 16), cfg(2)) << "Edit is";
  // Edit is printed at column 16 and its box starts one column to the left: frame at 15, a blank
  // at 16, the item text from 17.
  EXPECT_EQ(f.text(3, 17, 19), "Go to entry number ");
}

// Two blanks part the titles; the first belongs to the title on its left, the second to the one on
// its right. Make entries ends in column 13 and takes column 14, whose last pixel is 14 * 8 - 1 =
// 111, so Edit begins at 112. The last title takes the rest of the row.
TEST(MenuBarPixels, TitleRangesFollowTheTitles) {
  MenuTable none;
  // An empty table makes barMenus answer with the standard titles.
  const MenuTable& standard = barMenus(none);
  MenuTable other;
  other.text[0][0] = "File";
  other.text[0][1] = "Go";
  other.text[0][2] = "Quit";
  struct Case {
    const MenuTable& menus;
    int x, menu;
  } cases[] = {
      {standard, 0, 0},
      {standard, 111, 0},
      {standard, 112, 1},
      {standard, 159, 1},
      {standard, 160, 2},
      {standard, 223, 2},
      {standard, 224, 3},
      {standard, 311, 3},
      {standard, 312, 4},
      {standard, 383, 4},
      {standard, 384, 5},
      {standard, 431, 5},
      {standard, 432, 6},
      {standard, 639, 6},
      // "File" at column 2, "Go" at 8, "Quit" at 12: each takes the column after it.
      {other, 47, 0},
      {other, 48, 1},
      {other, 79, 1},
      {other, 80, 2},
      {other, 639, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(menuUnderBarPixel(c.menus, c.x), c.menu) << c.x;
}

TEST_F(MenuEngineTest, TheBarShowsTheLoadedTitlesWhereTheClicksFindThem) {
  // Change is two letters longer than Edit, so it ends in column 21 and Search moves from column
  // 22 to 24. Column 22, which belonged to Search, must now give menu 1.
  f.app.frame.menus.text[0][1] = "Change";
  drawMenuBar(f.app);
  EXPECT_EQ(f.text(1, 16, 8), "Change  ");
  EXPECT_EQ(menuUnderBarPixel(f.app.frame.menus, px(22)), 1) << "the space after Change";
  EXPECT_EQ(menuUnderBarPixel(f.app.frame.menus, px(24)), 2) << "Search, two columns on";
}

}  // namespace
}  // namespace vlm
