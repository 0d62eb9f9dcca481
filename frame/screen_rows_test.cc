/*
 * Checks the rows of the main screen by drawing them on a FrameRig and reading back characters and
 * attributes. Some tests call one drawing function; others go through showMainScreen, which also
 * decides about loading the entry, drawing the form and keeping the current entry number.
 * Callbacks in app.actions are replaced by lambdas that count calls or imitate an effect. The last
 * test covers the colour table filled by fillScreenConfig.
 */
#include "frame/screen_rows.h"

#include <gtest/gtest.h>

#include "frame/frame_test_rig.h"
#include "frame/main_screen.h"
#include "frame/screen_setup.h"
#include "platform/keys.h"

namespace vlm {
namespace {

using testing::FrameRig;

TEST(CatalogNameColumn, HalvesGoToTheEvenNeighbour) {
  // The odd lengths give halves: 1 is 35.5 and goes up to 36, 3 is 34.5 and goes down to 34, 5 is
  // 33.5 and goes up to 34, 11 is 30.5 and goes down to 30.
  struct Case {
    int length, column;
  } cases[] = {{7, 32}, {8, 32}, {1, 36}, {3, 34}, {5, 34}, {9, 32}, {11, 30}, {0, 36}};
  for (const auto& c : cases) EXPECT_EQ(catalogNameColumn(c.length), c.column) << c.length;
}

TEST(ModeLabel, EveryCodeHasItsSeventeenCharacters) {
  struct Case {
    int mode;
    const char* label;
  } cases[] = {
      {13, "   Main Screen   "}, {0, "    Make Entries "},  {1, "    Edit         "},
      {2, "    Utility      "},  {3, "    Indexing     "},  {4, "  Alpha Listing  "},
      {5, "    Search       "},  {10, "    Search       "}, {6, "  Alpha Search   "},
      {7, "    Listing      "},  {8, "   Find Deleted  "},  {9, "  Global Search  "},
      {11, "  Quick View On  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(modeLabel(c.mode), c.label) << c.mode;
    EXPECT_EQ(modeLabel(c.mode).size(), 17u);
  }
  EXPECT_EQ(modeLabel(12), "") << "a search listing its results keeps the label it had";
}

TEST(DrawModeLabel, KeptInModeTwelveAndDuringQuickView) {
  FrameRig f;
  // Puts a label on the screen first, so that the later calls have something to keep.
  f.app.state.screenMode = 5;
  drawModeLabel(f.app);
  f.app.state.screenMode = 12;
  drawModeLabel(f.app);
  EXPECT_EQ(f.text(2, 61, 17), "    Search       ");
  f.app.state.quickViewCollecting = true;
  // Mode 11 has a label of its own, so only the quick view flag can keep the old one here.
  f.app.state.screenMode = 11;
  drawModeLabel(f.app);
  EXPECT_EQ(f.text(2, 61, 17), "    Search       ");
}

TEST(ShowMainScreen, RowsOneAndTwo) {
  FrameRig f;
  f.app.state.dataFileName = "VIDEOS.DAT";  // 6 characters: column 33
  f.app.state.colours.barBack = 3;
  f.app.state.colours.frameFore = 2;
  // Current entry, entry count, format flag: 1234 after 1233 saved entries is the next new entry.
  f.setView({1234, 1233, true});
  showMainScreen(f.app);
  // The titles end in column 59 and one blank follows. The entry field then fills columns 61 to
  // 80: 8 characters of caption, 9 of number and 3 blanks.
  EXPECT_EQ(f.text(1, 1, 80),
            std::string(" Make entries  Edit  Search  Utilities  Reports  eXit  Help") + " " +
                " ENTRY: " + "    1,234" + "   ");
  // The bar background goes into the high half of the attribute, so colour 3 under black text is
  // 0x30.
  EXPECT_EQ(f.attr(1, 1), 0x30);
  EXPECT_EQ(f.attr(1, 70), 0x30);
  EXPECT_EQ(f.text(2, 33, 10), "\xB5 VIDEOS \xC6");
  EXPECT_EQ(f.text(2, 1, 32), std::string(32, '\xCD'));
  // The framed name takes columns 33 to 42; the rule goes on from 43 up to the mode label at 61.
  EXPECT_EQ(f.text(2, 43, 18), std::string(18, '\xCD'));
  EXPECT_EQ(f.text(2, 61, 17), "   Main Screen   ");
  EXPECT_EQ(f.attr(2, 10), 0x02);
}

TEST(DrawEntryNumber, OverflowFormLeavesNothingOfAnEarlierText) {
  FrameRig f;
  // Fills all 20 columns of the field, so any cell left uncleared would show a digit.
  f.app.toolbox.printAtPos(1, 61, "12345678901234567890", 7);
  f.setView({10000000, 9999999, true});
  drawEntryNumber(f.app);
  // Ten million needs 10 characters with its commas, one more than the pattern's 9. With the
  // percent sign it takes 11, and one blank remains.
  EXPECT_EQ(f.text(1, 61, 20), " ENTRY: %10,000,000 ");
  // And the number after it (F1 from the overflowing new entry) leaves nothing of it.
  f.setView({9999999, 9999999, true});
  drawEntryNumber(f.app);
  EXPECT_EQ(f.text(1, 61, 20), " ENTRY: 9,999,999   ");
}

TEST(ShowMainScreen, NameWithoutExtensionAndFolderKept) {
  FrameRig f;
  f.app.state.dataFileName = "CATALOG.DAT";
  showMainScreen(f.app);
  // 7 letters give 32.5, which goes to column 32; the frame and blanks add 4, hence 11 characters.
  EXPECT_EQ(f.text(2, 32, 11), "\xB5 CATALOG \xC6");
}

// The key bar in each state: which labels show.
TEST(DrawKeyBar, LabelsFollowTheState) {
  // The view is current entry, entry count and format flag, so 6 of 5 is a new entry. Each hidden
  // label must leave blanks, with the others staying in their own columns.
  struct Case {
    const char* what;
    FrameRig::View view;
    int mode;
    const char* bar;
  } cases[] = {
      {"no format",
       {6, 5, false},
       13,
       "1 Back  2 Fwrd                  5 Save          7 Clr           ^P PRT  10 Esc"},
      {"new entry",
       {6, 5, true},
       13,
       "1 Back  2 Fwrd  3 Copy          5 Save  6 Alph  7 Clr   8 Srch  ^P PRT  10 Esc"},
      {"editing entry 3",
       {3, 5, true},
       1,
       "1 Back  2 Fwrd  3 Copy  4 Del   5 Save  6 Alph  7 Clr   8 Srch  ^P PRT  10 Esc"},
      {"entry 1",
       {1, 5, true},
       1,
       "        2 Fwrd  3 Copy  4 Del   5 Save  6 Alph  7 Clr   8 Srch  ^P PRT  10 Esc"},
      {"last entry",
       {5, 5, true},
       1,
       "1 Back          3 Copy  4 Del   5 Save  6 Alph  7 Clr   8 Srch  ^P PRT  10 Esc"},
      {"edit mode without a format",
       {3, 5, false},
       1,
       "1 Back  2 Fwrd                  5 Save          7 Clr           ^P PRT  10 Esc"},
  };
  for (const auto& c : cases) {
    FrameRig f;
    f.app.state.colours.textBack = 1;
    f.app.state.colours.barBack = 3;
    f.setView(c.view);
    f.app.state.screenMode = static_cast<int16_t>(c.mode);
    redrawKeyBar(f.app);
    // The last label starts at column 73 and ends at 78. Columns 79 and 80 stay empty, so the next
    // check finds the cleared row's own colour at column 80.
    EXPECT_EQ(f.text(25, 1, 78), c.bar) << c.what;
    EXPECT_EQ(f.attr(25, 80), 0x17) << c.what << ": the row is cleared in the text colours";
    // Column 33 holds 5 Save, a label shown in every state.
    EXPECT_EQ(f.attr(25, 33), 0x30) << c.what << ": labels black on the bar colour";
  }
}

TEST(DrawKeyBar, ProgramsTheFunctionKeys) {
  FrameRig f;
  redrawKeyBar(f.app);
  // The keys arrive as extended codes and must come out as programmed: F1 as 169 (0xA9), F9 as 177
  // (0xB1) and F10 as ESC.
  f.rig.console.extended(key::kF1).extended(key::kF9).extended(key::kF10);
  EXPECT_EQ(f.rig.console.waitKey(), "\xA9");
  EXPECT_EQ(f.rig.console.waitKey(), "\xB1");
  EXPECT_EQ(f.rig.console.waitKey(), "\x1B");
}

TEST(ShowMainScreen, NoFormatNoticeMovesTheEditPosition) {
  FrameRig f;
  f.app.catalog.hasFormat = false;
  f.app.state.colours.textFore = 7;
  f.app.state.colours.textBack = 1;
  showMainScreen(f.app);
  EXPECT_EQ(f.text(12, 20, 44), " No format set up for this catalog name.    ");
  EXPECT_EQ(f.text(13, 20, 45), " Push ALT-U and select SETUP NEW CAT. FORMAT ");
  EXPECT_EQ(f.attr(12, 20), 0x71) << "text background on text foreground";
  EXPECT_EQ(f.app.entry.editRow, 13);
  EXPECT_EQ(f.app.entry.editColumn, 65);

  FrameRig g;
  showMainScreen(g.app);
  EXPECT_EQ(g.text(12, 20, 10), "          ") << "a catalog with a format shows no notice";
}

TEST(ShowMainScreen, LoadsTheEntryOnlyInEditMode) {
  // The form is drawn once in each of the three modes; only mode 1 may load an entry into it.
  for (int mode : {13, 0, 1}) {
    FrameRig f;
    int loads = 0, forms = 0;
    f.app.actions.loadCurrentEntry = [&]() { ++loads; };
    f.app.actions.drawForm = [&]() { ++forms; };
    f.app.state.screenMode = static_cast<int16_t>(mode);
    showMainScreen(f.app);
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(loads, mode == 1 ? 1 : 0) << mode;
  }
}

TEST(ShowMainScreen, TheEntryBeingEditedStaysCurrentThroughTheCountRepair) {
  // The repair leaves the number of the next new entry; in the modes that show a saved
  // entry that entry stays current, so a save goes back into it.
  struct Case {
    int mode;
    int32_t after;
  } cases[] = {{1, 5}, {11, 5}, {13, 41}, {0, 41}};
  // With 40 entries the imitated repair sets the current entry to 41. Modes 1 and 11 must get 5
  // back, while modes 13 and 0 keep 41.
  for (const auto& c : cases) {
    FrameRig f;
    f.app.catalog.entryCount = 40;
    f.app.catalog.currentEntry = 5;
    f.app.actions.loadCurrentEntry = []() {};
    // Stands in for the real repair and copies only the effect that matters here, the changed
    // entry number.
    f.app.actions.repairEntryCount = [&a = f.app]() {
      a.catalog.currentEntry = a.catalog.entryCount + 1;
    };
    f.app.state.screenMode = static_cast<int16_t>(c.mode);
    showMainScreen(f.app);
    EXPECT_EQ(f.app.catalog.currentEntry, c.after) << c.mode;
  }
}

// Entry 1 repeats the adapter number. Adapters 3 and 7 otherwise share one set of values, as do 1
// and 6; adapter 5 differs from 7 in entry 9 too.
TEST(FillScreenConfig, MenuAttributesByAdapter) {
  struct Case {
    int adapter;
    std::array<int, 9> entries;  // 1..9
  } cases[] = {
      {7, {7, 48, 52, 48, 56, 79, 76, 30, 13}}, {3, {3, 48, 52, 48, 56, 79, 76, 30, 13}},
      {5, {5, 48, 52, 48, 56, 79, 76, 30, 7}},  {6, {6, 112, 2, 10, 4, 112, 80, 7, 13}},
      {1, {1, 112, 2, 10, 4, 112, 80, 7, 13}},
  };
  for (const auto& c : cases) {
    ScreenConfig s;
    fillScreenConfig(s, c.adapter, false);
    // The configuration is indexed from 1 and the expected list from 0, hence i - 1.
    for (int i = 1; i <= 9; ++i)
      EXPECT_EQ(s.entry[static_cast<size_t>(i)], c.entries[static_cast<size_t>(i - 1)])
          << c.adapter << " entry " << i;
    EXPECT_EQ(s.entry[10], 0);
  }
  ScreenConfig s;
  // Only the mouse flag is of interest in this second call: entry 10 is -1 with a mouse and 0
  // without.
  fillScreenConfig(s, 7, true);
  EXPECT_EQ(s.entry[10], -1);
}

}  // namespace
}  // namespace vlm
