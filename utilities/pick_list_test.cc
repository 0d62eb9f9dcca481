/*
 * Drives pickList on a headless console with keys, clicks and pauses queued before the list opens,
 * then checks the result, the selection and the characters and attributes on the screen. Lists
 * open at row 7, column 22, so the expected positions follow from that corner. To look at a drawn
 * list, a test lets the script run out: the exception leaves pickList before it restores the
 * screen. Where a non-empty list has to return, the script ends with input that closes it.
 */
#include "utilities/pick_list.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/keys.h"

namespace vlm::utilities {
namespace {

// None of these equals 7 or 112, the colours the list falls back to for a zero entry, so a match
// shows that the configuration was used.
constexpr int kFrameAttr = 52;
constexpr int kItemAttr = 48;
constexpr int kHighlightAttr = 79;

// Thirty names; those starting with K or k are items 5, 12 and 25.
std::vector<std::string> thirtyNames() {
  // Items count from 1, so element 0 only fills its place.
  std::vector<std::string> v{""};
  for (int i = 1; i <= 30; ++i) {
    std::string n = "NAME" + std::to_string(i);
    if (i == 5) n = "KAPPA";
    if (i == 12) n = "kilo";
    if (i == 25) n = "Kite";
    v.push_back(n);
  }
  return v;
}

class PickListTest : public ::testing::Test {
 protected:
  PickListTest() {
    tb.setMousePresent(true);
    config.entry[3] = kFrameAttr;
    config.entry[4] = kItemAttr;
    config.entry[6] = kHighlightAttr;
  }
  // Opens the list at (7, 22) with the usual width and lowest row.
  int open(const std::vector<std::string>& items, int& selection) {
    // The list takes its corner from the cursor and moves the cursor while it runs, so this is set
    // again for each opening.
    tb.locate(7, 22);
    return pickList(tb, items, selection, kPickWidth, kPickLowestRow, config);
  }
  std::string text(int row, int col, int n) { return rig.console.textAt(row, col, n); }

  // Must stay declared before tb, which is built on its platform.
  platform::HeadlessPlatform rig;
  Toolbox tb{rig.platform};
  ScreenConfig config;
  std::vector<std::string> three{"", "ALPHA", "BRAVO", "CHARLIE"};
};

TEST_F(PickListTest, ShortListDrawsADoubleFrameAtTheCursorWithoutArrows) {
  // Gives the checks for blanks, under the closed list and below the frame, a known background.
  tb.clearRectangle({1, 1, 25, 80}, 7);
  rig.console.key(std::string(1, key::kEsc));
  int sel = 2;
  EXPECT_EQ(open(three, sel), kPickEscaped);
  EXPECT_EQ(sel, 2);
  EXPECT_EQ(text(7, 22, 28), std::string(28, ' ')) << "the screen under the list is restored";

  // A list left waiting for input (the script runs out) shows what it drew.
  EXPECT_THROW(open(three, sel), platform::ScriptExhausted);
  // Width 24 puts the right border at column 22 + 24 + 3 = 49, so a row is 28 characters; three
  // items put the bottom border at row 7 + 3 + 1 = 11.
  EXPECT_EQ(text(7, 22, 28), "\xC9" + std::string(26, '\xCD') + "\xBB");
  EXPECT_EQ(text(8, 22, 28), "\xBA ALPHA" + std::string(20, ' ') + "\xBA");
  EXPECT_EQ(text(10, 22, 28), "\xBA CHARLIE" + std::string(18, ' ') + "\xBA");
  EXPECT_EQ(text(11, 22, 28), "\xC8" + std::string(26, '\xCD') + "\xBC");
  EXPECT_EQ(text(12, 22, 28), std::string(28, ' ')) << "the frame ends below the last item";
  EXPECT_EQ(rig.console.attrAt(7, 22), kFrameAttr);
  EXPECT_EQ(rig.console.attrAt(8, 24), kItemAttr);
  EXPECT_EQ(rig.console.attrAt(9, 24), kHighlightAttr) << "the start item is highlighted";
}

TEST_F(PickListTest, LongListShowsThirteenRowsWithArrowsAndTrackAndOpensOnItsLastItem) {
  auto names = thirtyNames();
  int sel = 30;
  EXPECT_THROW(open(names, sel), platform::ScriptExhausted);
  // There are 22 - 7 - 2 = 13 item rows. Starting on item 30 moves the view to 30 - 13 + 1 = 18,
  // so rows 8 to 20 show items 18 to 30.
  EXPECT_EQ(text(8, 24, 6), "NAME18");
  EXPECT_EQ(text(20, 24, 6), "NAME30");
  EXPECT_EQ(rig.console.attrAt(20, 24), kHighlightAttr);
  EXPECT_EQ(text(21, 22, 1), "\xC8") << "13 item rows end above row 22";
  EXPECT_EQ(text(8, 49, 1), "\x18");
  EXPECT_EQ(text(20, 49, 1), "\x19");
  for (int r = 9; r <= 19; ++r) EXPECT_EQ(text(r, 49, 1), "\xB2") << "row " << r;
}

TEST_F(PickListTest, LongItemsAreCutToTheFrame) {
  std::vector<std::string> items{"", std::string(40, 'X')};
  int sel = 1;
  EXPECT_THROW(open(items, sel), platform::ScriptExhausted);
  // The text is resized to width + 1 = 25 characters after one leading blank, which fills the 26
  // columns between the borders.
  EXPECT_EQ(text(8, 22, 28), "\xBA " + std::string(25, 'X') + "\xBA");
}

struct KeyCase {
  const char* name;
  // Chooses thirty names, which scroll and stop at the ends, or three, which fit and wrap around.
  bool longList;
  int start;
  std::vector<std::string> keys;
  int result;
  // The item current at closing, which is reported after Esc as well as after Enter.
  int selection;
};

class PickListKeys : public PickListTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PickListKeys, MoveAndChoose) {
  const KeyCase& c = GetParam();
  for (const auto& k : c.keys) rig.console.key(k);
  int sel = c.start;
  auto items = c.longList ? thirtyNames() : three;
  EXPECT_EQ(open(items, sel), c.result);
  EXPECT_EQ(sel, c.selection);
}

const std::string kEnterKey(1, key::kEnter);
const std::string kEscKey(1, key::kEsc);
const std::string kUpKey = key::extended(key::kUp);
const std::string kDownKey = key::extended(key::kDown);

// Page Up from item 30 moves the view from 18 to 5 and keeps the place 12 rows down, giving 17; a
// second one stops the view at 1, giving 13. Two Page Downs from item 1 move the view to 14 and
// then to its limit 18. The letter search begins after the current item and wraps: from 30, K
// finds 5, then 12. The tilde lies above 'z', so it starts no search.
INSTANTIATE_TEST_SUITE_P(
    Keys, PickListKeys,
    ::testing::Values(
        KeyCase{"StartZeroMeansFirst", false, 0, {kEnterKey}, kPickChosen, 1},
        KeyCase{"StartPastEndMeansFirst", false, 9, {kEnterKey}, kPickChosen, 1},
        KeyCase{"EscKeepsCurrent", false, 2, {kDownKey, kEscKey}, kPickEscaped, 3},
        KeyCase{"ShortListUpWraps", false, 1, {kUpKey, kEnterKey}, kPickChosen, 3},
        KeyCase{"ShortListDownWraps", false, 3, {kDownKey, kEnterKey}, kPickChosen, 1},
        KeyCase{"LongListUpStopsAtFirst", true, 1, {kUpKey, kEnterKey}, kPickChosen, 1},
        KeyCase{"LongListDownStopsAtLast", true, 30, {kDownKey, kEnterKey}, kPickChosen, 30},
        KeyCase{"PageUpKeepsThePlaceInTheFrame",
                true,
                30,
                {key::extended(key::kPgUp), kEnterKey},
                kPickChosen,
                17},
        KeyCase{"PageUpStopsAtTheFirstItem",
                true,
                30,
                {key::extended(key::kPgUp), key::extended(key::kPgUp), kEnterKey},
                kPickChosen,
                13},
        KeyCase{"PageDownStopsAtTheLastItem",
                true,
                1,
                {key::extended(key::kPgDn), key::extended(key::kPgDn), kEnterKey},
                kPickChosen,
                18},
        KeyCase{"HomeAndEnd", true, 12, {key::extended(key::kHome), kEnterKey}, kPickChosen, 1},
        KeyCase{"End", true, 1, {key::extended(key::kEnd), kEnterKey}, kPickChosen, 30},
        KeyCase{
            "LetterKTwiceFindsTheNextTwoKNames", true, 30, {"K", "K", kEnterKey}, kPickChosen, 12},
        KeyCase{"LowerCaseLetterMatchesToo", true, 12, {"k", kEnterKey}, kPickChosen, 25},
        KeyCase{"LetterSearchWrapsAround", true, 25, {"K", kEnterKey}, kPickChosen, 5},
        KeyCase{"LetterWithoutAMatchStays", true, 7, {"Z", kEnterKey}, kPickChosen, 7},
        KeyCase{"CharacterOutsideTheRangeIsIgnored", true, 7, {"~", kEnterKey}, kPickChosen, 7}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PickListTest, UpFromTheTopOfTheViewScrollsByOneRow) {
  auto names = thirtyNames();
  // From item 30 (view 18..30), twelve Up keys reach the top row of the view.
  for (int i = 0; i < 13; ++i) rig.console.extended(key::kUp);
  int sel = 30;
  EXPECT_THROW(open(names, sel), platform::ScriptExhausted);
  // The thirteenth Up goes from item 18 to 17 and pulls the view along, so item 30 drops off the
  // bottom.
  EXPECT_EQ(text(8, 24, 6), "NAME17");
  EXPECT_EQ(rig.console.attrAt(8, 24), kHighlightAttr);
  EXPECT_EQ(text(20, 24, 6), "NAME29");
}

TEST_F(PickListTest, ClickMakesCurrentAndASecondQuickClickChooses) {
  // Row 10 is the third item row; 4 ticks are within the 9 allowed for a second click.
  rig.console.clickCell(10, 30).pause(4).clickCell(10, 30);
  int sel = 1;
  EXPECT_EQ(open(three, sel), kPickChosen);
  EXPECT_EQ(sel, 3);
  EXPECT_TRUE(rig.console.scriptEmpty()) << "the click's release goes with it";
}

TEST_F(PickListTest, SlowSecondClickOnlySelects) {
  // One tick over the limit, so the second click counts as a new first click.
  rig.console.clickCell(9, 30).pause(kDoubleClickTicks + 1).clickCell(9, 30).key(kEscKey);
  int sel = 1;
  EXPECT_EQ(open(three, sel), kPickEscaped);
  EXPECT_EQ(sel, 2);
  EXPECT_TRUE(rig.console.scriptEmpty()) << "the click's release goes with it";
}

TEST_F(PickListTest, QuickClicksOnTwoDifferentItemsDoNotChoose) {
  // The second click is soon enough but on another item, so it only makes item 2 current.
  rig.console.clickCell(8, 30).pause(2).clickCell(9, 30).key(kEscKey);
  int sel = 3;
  EXPECT_EQ(open(three, sel), kPickEscaped);
  EXPECT_EQ(sel, 2);
}

TEST_F(PickListTest, ClicksOnTheFrameOrOutsideAreIgnored) {
  // In order: the top border, the bottom border, the left border and a cell to the right of the
  // frame.
  rig.console.clickCell(7, 30).clickCell(11, 30).clickCell(9, 22).clickCell(9, 60).key(kEscKey);
  int sel = 1;
  EXPECT_EQ(open(three, sel), kPickEscaped);
  EXPECT_EQ(sel, 1);
}

TEST_F(PickListTest, RightClickIsEsc) {
  // A right press closes the list wherever it falls; its position is not looked at.
  rig.console.clickCell(9, 30, 2);
  int sel = 2;
  EXPECT_EQ(open(three, sel), kPickEscaped);
  EXPECT_EQ(sel, 2);
}

TEST_F(PickListTest, ArrowClicksStepAndRepeatWhileHeld) {
  auto names = thirtyNames();
  struct Case {
    const char* name;
    int row;
    int holdTicks;  // -1: a plain click
    int expected;
  } cases[] = {
      {"down arrow click", 20, -1, 2},
      {"up arrow click at the top stays", 8, -1, 1},
      {"lower track click", 18, -1, 2},
      // Held 4 ticks: no repeat yet.
      {"short hold", 20, 4, 2},
      // Released at tick 12: the press, the first repeat at tick 5, then one per tick up
      // to tick 11.
      {"long hold", 20, 12, 9},
  };
  for (const auto& c : cases) {
    // Each case gets its own console, so no script, clock or button state carries over from the
    // one before.
    platform::HeadlessPlatform r;
    Toolbox t{r.platform};
    t.setMousePresent(true);
    if (c.holdTicks < 0) {
      r.console.clickCell(c.row, 49);
    } else {
      // The list turns pixels back into cells as x / 8 + 1, so 384 gives column 49, the scrolling
      // border.
      int x = 48 * 8, y = (c.row - 1) * 8;
      r.console.mouseAt(x, y, 1).pause(c.holdTicks).mouseAt(x, y, 0);
    }
    // Stays queued while the button is held, then chooses the item the scrolling reached.
    r.console.key(kEnterKey);
    int sel = 1;
    t.locate(7, 22);
    EXPECT_EQ(pickList(t, names, sel, kPickWidth, kPickLowestRow, config), kPickChosen) << c.name;
    EXPECT_EQ(sel, c.expected) << c.name;
  }
}

TEST_F(PickListTest, EmptyListEndsAtOnceWithoutDrawing) {
  // With no non-empty item the count is 0 and the list returns before it draws or waits, so no
  // input is queued here.
  std::vector<std::string> none{"", "", ""};
  int sel = 0;
  EXPECT_EQ(open(none, sel), kPickEscaped);
  EXPECT_EQ(text(7, 22, 1), " ");
}

}  // namespace
}  // namespace vlm::utilities
