/*
 * Drives the report format designer with scripted keys and clicks on a headless platform and
 * checks three places: the screen, the layout held in memory, and the bytes of the .FMT file. A
 * script that ends in a leaving key makes run() return the next state. One that simply stops makes
 * run() come back empty with the designer's screen still up, so it can be read. Tests that read
 * the screen again afterwards close that left-over popup first. Some cases build their own
 * platform and App, so that no cursor, layout or file passes from one case to the next.
 */
#include "report/report_designer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalog/files/open_catalog.h"
#include "frame/state/next.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "programs/app.h"
#include "report/report_format_file.h"
#include "tests/support/catalog_builder.h"

namespace vlm {
namespace {

// Text mode attributes: 7 is light grey on black, and 0x70 swaps the two halves, giving the
// reversed look of the F-key labels.
constexpr int kNormal = 7;
constexpr int kReverse = 0x70;

// F1 to F10 have consecutive scan codes, so F(5) is kF1 + 4. F11 and F12 do not follow on, and n
// must stay within 1 to 10.
std::string F(int n) { return key::extended(key::kF1 + n - 1); }
std::string ext(int scan) { return key::extended(scan); }
const std::string kEsc(1, key::kEsc);
const std::string kEnter(1, key::kEnter);
// Ctrl with a letter sends its place in the alphabet: T is the 20th, hex 14.
const std::string kCtrlT(1, '\x14');

// Lines: 1 TITLE (30), 2 YEAR (4), 3 absent, 4 GENRE (10), 5-20 absent, 21 PICTURE (12).
CatalogShape shape() {
  // The gaps are deliberate: entries left untouched count as lines without length, which the
  // designer has to skip when it steps through the items.
  CatalogShape s;
  s.lines[1] = {"TITLE", 3, 30};
  s.lines[2] = {"YEAR", 4, 4};
  s.lines[4] = {"GENRE", 2, 10};
  s.lines[21] = {"PICTURE", 2, 12};
  return s;
}

// Width, row and column in the order in which a format record stores them. Row 0 and column 0 mean
// that the item is not placed; placed items count from 1. The defaulted comparison lets a test
// check all three with one EXPECT_EQ.
struct Placed {
  int width, row, column;
  bool operator==(const Placed&) const = default;
};

class DesignerTest : public ::testing::Test {
 protected:
  DesignerTest() {
    app.toolbox.setMousePresent(true);
    open(shape());
    app.catalog.reportFormatName = "LIST";
  }
  void open(const CatalogShape& s) {
    writeCatalog(rig.files, "CATALOG", s);
    readCatalog(app.catalogFiles, rig.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
  }
  // Runs the designer; empty when the script ran out while it waited (the screen is then
  // as the designer left it).
  std::optional<Next> run() {
    // Running out of script is an expected end here. The exception passes through the designer's
    // wait for a key, so its popup is still open afterwards, while edits already made remain in
    // app.reportLayout.
    try {
      return reportFormatDesigner(app);
    } catch (const platform::ScriptExhausted&) {
      return std::nullopt;
    }
  }
  platform::HeadlessConsole& keys() { return rig.console; }
  std::string text(int row, int col, int n) const { return rig.console.textAt(row, col, n); }
  int attr(int row, int col) const { return rig.console.attrAt(row, col); }
  // Item i of a .FMT file on disk.
  Placed stored(const std::string& file, int item) {
    // Records are 12 bytes long and items count from 1. Item 4 therefore starts at byte 36, with
    // its width at 38, its row at 40 and its column at 42.
    std::string s = rig.readFile(file);
    RecordBuffer b(s.begin(), s.end());
    size_t at = static_cast<size_t>((item - 1) * 12);
    return {getInt16(b, at + 2), getInt16(b, at + 4), getInt16(b, at + 6)};
  }
  int storedLength(const std::string& file) {
    std::string s = rig.readFile(file);
    // The block's height is kept once, at byte 8 of the first record, behind the fields of item 1.
    return getInt16(RecordBuffer(s.begin(), s.end()), 8);
  }
  int storedTitles(const std::string& file) {
    std::string s = rig.readFile(file);
    // The titles switch sits in the 23rd record, after the 22 items: 22 * 12 + 2 is byte 266.
    return getInt16(RecordBuffer(s.begin(), s.end()), 22 * 12 + 2);
  }
  // Writes a format file holding the layout.
  void writeFormat(const std::string& name, const ReportLayout& l) {
    // A copy takes the other name, so app.catalog still points at its own format and only the file
    // written differs.
    CatalogDescription c = app.catalog;
    c.reportFormatName = name;
    saveReportFormat(rig.files, c, l);
  }
  ReportLayout layoutWith(int reportLength, std::initializer_list<std::pair<int, Placed>> items) {
    // Starts from the default layout, so items not listed keep their default width and stay
    // unplaced. Items are numbered 1 to 22, with 22 the entry number, and index the arrays
    // directly.
    ReportLayout l = defaultReportLayout(app.catalog, 0);
    l.reportLength = static_cast<int16_t>(reportLength);
    for (const auto& [i, p] : items) {
      l.itemWidth[static_cast<size_t>(i)] = static_cast<int16_t>(p.width);
      l.itemRow[static_cast<size_t>(i)] = static_cast<int16_t>(p.row);
      l.itemColumn[static_cast<size_t>(i)] = static_cast<int16_t>(p.column);
    }
    return l;
  }

  platform::HeadlessPlatform rig;
  // Members are built in the order of declaration, so rig has to stay above app, which takes its
  // platform.
  App app{rig.platform};
};

TEST_F(DesignerTest, ACatalogWithoutAFormatGetsTheNotice) {
  open(CatalogShape{});
  app.catalog.reportFormatName = "LIST";
  // No key is scripted, so the designer stops while the notice waits, and its text can be read.
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(text(10, 10, 39), "A CATALOG FORMAT MUST BE SETUP BEFORE A");
  EXPECT_EQ(text(12, 10, 28), "REPORT FORMAT CAN BE CREATED");
  EXPECT_EQ(text(14, 10, 17), " Push any key... ");
  app.toolbox.closePopup();
  keys().key("x");
  // Here a key answers the notice and the designer leaves by itself. Window level 0 below shows
  // that it closed its own popup, the earlier one having been closed by the test.
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_FALSE(rig.fileExists("LIST.FMT"));
  EXPECT_EQ(app.toolbox.windowLevel(), 0);
}

TEST_F(DesignerTest, ANewNameShowsTheDefaultLayoutAndF5WritesTwentyThreeRecords) {
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(rig.readFile("LIST.FMT"), "") << "created empty";
  EXPECT_EQ(text(1, 1, 9), std::string(9, '\xB1'));
  EXPECT_EQ(text(1, 10, 19), " SET REPORT FORMAT ");
  EXPECT_EQ(text(1, 40, 16), "   no titles    ");
  EXPECT_EQ(text(1, 60, 8), " ROW  1 ");
  EXPECT_EQ(text(1, 71, 9), " COL   1 ");
  EXPECT_EQ(text(2, 1, 80), std::string(80, ' ')) << "a block of one empty row";
  EXPECT_EQ(text(3, 1, 80), std::string(80, '\xB1')) << "the separator";
  EXPECT_EQ(text(24, 1, 24), " F2 [TITLE          30] ");
  EXPECT_EQ(text(24, 26, 10), " F3 - SET ");
  EXPECT_EQ(text(24, 37, 17), " F4 - SET LENGTH ");
  EXPECT_EQ(text(24, 55, 12), " F8 - CLEAR ");
  EXPECT_EQ(text(24, 68, 13), " F9 - DELETE ");
  EXPECT_EQ(text(25, 1, 11), " F5 - SAVE ");
  EXPECT_EQ(text(25, 15, 25), " F6 - RPRT LENGTH [  1 ] ");
  EXPECT_EQ(text(25, 42, 26), " F7 - FORMAT [ LIST     ] ");
  EXPECT_EQ(text(25, 69, 12), " F10 - EXIT ");
  EXPECT_EQ(attr(24, 1), kReverse);
  EXPECT_EQ(attr(24, 25), kNormal);
  EXPECT_EQ(attr(25, 13), kNormal);
  EXPECT_EQ(attr(1, 10), kNormal);
  // The head line takes screen row 1, so row r of the block is shown on screen row r + 1.
  EXPECT_EQ(rig.console.video.cursor.row, 2);
  EXPECT_EQ(rig.console.video.cursor.column, 1);

  // Saving starts the designer again, so a script needs ESC after F5 to get out.
  keys().key(F(5)).key(kEsc);
  EXPECT_EQ(run(), Next::kMainScreen);
  std::string bytes = rig.readFile("LIST.FMT");
  // 23 records of 12 bytes: 22 items and the one with the titles switch.
  ASSERT_EQ(bytes.size(), 276u);
  EXPECT_EQ(storedLength("LIST.FMT"), 1);
  EXPECT_EQ(stored("LIST.FMT", 1), (Placed{30, 0, 0}));
  EXPECT_EQ(stored("LIST.FMT", 2), (Placed{4, 0, 0}));
  EXPECT_EQ(stored("LIST.FMT", 3), (Placed{1, 0, 0})) << "a line without length is 1 wide";
  EXPECT_EQ(stored("LIST.FMT", 22), (Placed{7, 0, 0}));
  EXPECT_EQ(rig.console.keyboard.programming(), platform::FunctionKeyTable{})
      << "the function keys are given back as they were";
}

TEST_F(DesignerTest, ItemsNeedAFreeColumnBetweenThem) {
  // TITLE ten wide at column 1; YEAR at column 11 is refused, at 12 accepted.
  keys().key(F(4)).type("10").key(F(3));
  // F2 goes on to YEAR. Placing does not move the cursor, so ten steps right lead from column 1 to
  // 11, directly behind TITLE in 1-10.
  keys().key(F(2));
  for (int i = 0; i < 10; ++i) keys().key(ext(key::kRight));
  keys().key(F(3));
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(rig.console.beeps, 1);
  EXPECT_EQ(app.reportLayout.itemRow[2], 0);
  EXPECT_EQ(app.reportLayout.itemColumn[2], 0);
  // Five letters of the name and five stars fill the width of 10.
  EXPECT_EQ(text(2, 1, 16), "TITLE*****      ");
  EXPECT_EQ(rig.readFile("LIST.FMT"), "") << "nothing saved yet";
  app.toolbox.closePopup();

  // Once more, on to column 12, then GENRE (line 3 has no length and is skipped) where
  // Down wraps in the one-row block, and the entry number where the cursor is.
  app.reportLayout = ReportLayout{};
  // A second digit ends the width input by itself, so no Enter follows "10"; F3 is already the
  // next command.
  keys().key(F(4)).type("10").key(F(3)).key(F(2));
  for (int i = 0; i < 11; ++i) keys().key(ext(key::kRight));
  // GENRE goes to 12 + 6 = 18, while YEAR ends at 15, so there is more than the one free column
  // needed.
  keys().key(F(3)).key(F(2)).key(ext(key::kDown));
  for (int i = 0; i < 6; ++i) keys().key(ext(key::kRight));
  // Three steps back from GENRE: YEAR, TITLE, then round the start to the entry number.
  keys().key(F(3)).key(F(1)).key(F(1)).key(F(1));
  keys().key(F(3));  // the entry number onto GENRE: refused
  keys().key(F(5)).key(kEsc);
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_EQ(rig.console.beeps, 2);
  EXPECT_EQ(stored("LIST.FMT", 1), (Placed{10, 1, 1}));
  EXPECT_EQ(stored("LIST.FMT", 2), (Placed{4, 1, 12}));
  EXPECT_EQ(stored("LIST.FMT", 4), (Placed{10, 1, 18}));
  EXPECT_EQ(stored("LIST.FMT", 22), (Placed{7, 0, 0}));
}

TEST_F(DesignerTest, AtOffset230TheLastColumnIsShownButNothingFitsThere) {
  // Each page moves the offset by 40, but the sixth goes from 200 only to 230. The cursor then
  // stands on screen column 40, so the block column is 270.
  for (int i = 0; i < 6; ++i) keys().key(ext(key::kCtrlRight));
  // 39 steps reach screen column 79, which is 230 + 79 = 309; the other six change nothing.
  for (int i = 0; i < 45; ++i) keys().key(ext(key::kRight));
  keys().key(F(2));  // YEAR, 4 wide
  keys().key(F(3));
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(text(1, 71, 9), " COL 309 ");
  EXPECT_EQ(rig.console.video.cursor.column, 79);
  EXPECT_EQ(rig.console.beeps, 1);
  EXPECT_EQ(app.reportLayout.itemRow[2], 0);
}

TEST_F(DesignerTest, CursorMovesAndPages) {
  const std::string right = ext(key::kRight), left = ext(key::kLeft);
  const std::string pageRight = ext(key::kCtrlRight), pageLeft = ext(key::kCtrlLeft);
  struct Press {
    std::string key;
    int times;
  };
  // The column shown is the offset plus the screen column, and turning a page puts the cursor on
  // screen column 40. From column 1, 78 steps right reach 79 and the 79th turns the page: 40 + 40
  // = 80. Going back, 39 steps left reach 41 and the 40th returns to offset 0 at column 40.
  struct Case {
    const char* what;
    std::vector<Press> keys;
    const char* row;     // " ROW ## "
    const char* column;  // " COL ### "
  } cases[] = {
      {"left stops at column 1", {{left, 1}}, " ROW  1 ", " COL   1 "},
      {"right past 79 turns the page", {{right, 79}}, " ROW  1 ", " COL  80 "},
      {"left before 1 turns it back", {{right, 79}, {left, 40}}, " ROW  1 ", " COL  40 "},
      {"ctrl-left at the start", {{pageLeft, 1}}, " ROW  1 ", " COL  40 "},
      {"ctrl-right stops at 230", {{pageRight, 7}}, " ROW  1 ", " COL 270 "},
      {"right stops at 309", {{pageRight, 6}, {right, 45}}, " ROW  1 ", " COL 309 "},
      {"from 230 back to 190", {{pageRight, 6}, {pageLeft, 1}}, " ROW  1 ", " COL 230 "},
      {"up wraps to the last row", {{ext(key::kUp), 1}}, " ROW  3 ", " COL   1 "},
      {"down wraps to the first", {{ext(key::kDown), 3}}, " ROW  1 ", " COL   1 "},
      {"enter: next row, column 1", {{right, 2}, {kEnter, 1}}, " ROW  2 ", " COL   1 "},
  };
  for (const Case& c : cases) {
    platform::HeadlessPlatform r;
    App a{r.platform};
    writeCatalog(r.files, "CATALOG", shape());
    readCatalog(a.catalogFiles, r.files, "CATALOG.SET", "CATALOG.DAT", a.catalog);
    a.catalog.reportFormatName = "LIST";
    // Three rows are needed to tell wrapping from stopping: a block of one row would show ROW 1
    // either way.
    saveReportFormat(r.files, a.catalog, layoutWith(3, {}));
    for (const Press& p : c.keys) {
      for (int i = 0; i < p.times; ++i) r.console.key(p.key);
    }
    // None of the cases has a leaving key, so each ends by running out of script, with the head
    // line still showing where the cursor got to.
    try {
      reportFormatDesigner(a);
    } catch (const platform::ScriptExhausted&) {
    }
    EXPECT_EQ(r.console.textAt(1, 60, 8), c.row) << c.what;
    EXPECT_EQ(r.console.textAt(1, 71, 9), c.column) << c.what;
  }
}

TEST_F(DesignerTest, ItemsAreDrawnAsFarAsTheyLieOnTheScreen) {
  // TITLE (30) at column 30, GENRE (10) at 60 on row 2, the entry number at 250 - 7.
  writeFormat("LIST", layoutWith(2, {{1, {30, 1, 30}}, {4, {10, 2, 60}}, {22, {7, 2, 243}}}));
  keys().key(ext(key::kCtrlRight));  // offset 40
  EXPECT_FALSE(run().has_value());
  // Block columns 41-59 of TITLE**** (30..59) from screen column 1.
  EXPECT_EQ(text(2, 1, 20), std::string("*******************") + " ");
  // Column 60 less the offset of 40 is screen column 20, and block row 2 is screen row 3.
  EXPECT_EQ(text(3, 20, 11), "GENRE***** ");
  app.toolbox.closePopup();

  // Offset 0: TITLE runs from column 30 on; at 230 only the entry number shows, at the end.
  keys().key(kEsc);
  EXPECT_EQ(run(), Next::kMainScreen);
  for (int i = 0; i < 6; ++i) keys().key(ext(key::kCtrlRight));
  EXPECT_FALSE(run().has_value());
  // 243 - 230 = 13. The name is cut to the item's width of 7.
  EXPECT_EQ(text(3, 13, 8), "ENTRY N ");
  EXPECT_EQ(text(2, 1, 79), std::string(79, ' '));

  // An item running past the screen's right edge stops at column 79.
  writeFormat("LIST", layoutWith(1, {{1, {30, 1, 60}}}));
  app.toolbox.closePopup();
  keys().key(kEsc);
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_FALSE(run().has_value());
  // Columns 60 to 79 hold 20 of the 30 characters; screen column 80 stays blank.
  EXPECT_EQ(text(2, 60, 21), "TITLE" + std::string(15, '*') + " ");
}

TEST_F(DesignerTest, ReportLengthMovesTheSeparatorAndDropsRowsBelowIt) {
  writeFormat("LIST", layoutWith(3, {{1, {30, 1, 1}}, {2, {4, 3, 1}}}));
  // A single digit needs Enter to end the input.
  keys().key(F(6)).type("2\r");
  keys().key(ext(key::kUp));  // from row 2 wraps to the block's last row
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(text(25, 15, 25), " F6 - RPRT LENGTH [  2 ] ");
  // The separator follows the block directly: with two rows it is on screen row 4, with three it
  // was on row 5.
  EXPECT_EQ(text(4, 1, 80), std::string(80, '\xB1'));
  EXPECT_EQ(text(5, 1, 80), std::string(80, ' ')) << "the old separator is gone";
  EXPECT_EQ(text(4, 1, 4), "\xB1\xB1\xB1\xB1") << "YEAR on row 3 is no longer shown";
  EXPECT_EQ(rig.console.video.cursor.row, 3);
  EXPECT_EQ(app.reportLayout.itemRow[2], 3) << "its row is kept";
  app.toolbox.closePopup();

  // Leaving without F5 keeps the edited layout in memory, not in the file.
  keys().key(F(6)).type("0\r").key(kEsc);
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_EQ(app.reportLayout.reportLength, 1) << "0 is taken as 1";
  EXPECT_EQ(storedLength("LIST.FMT"), 3);
  // 45 is cut to 21, the greatest height, which puts the separator on screen row 23, just above
  // the two rows of key labels.
  keys().key(F(6)).type("45");
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(app.reportLayout.reportLength, 21);
  EXPECT_EQ(text(23, 1, 1), "\xB1");
}

TEST_F(DesignerTest, TwoCharacterInput) {
  // A point takes up no place, so "1.5" still collects two digits and gives 15. A letter does take
  // one: "x9" is complete after two characters and, not being a number, gives the least width, 1.
  // Zero and an empty input give 1 as well.
  struct Case {
    const char* typed;
    int width;  // of TITLE (30 long), titles off
  } cases[] = {
      {"7\r", 7}, {"12", 12}, {".5\r", 5}, {"1.5", 15},
      {"0\r", 1}, {"\r", 1},  {"x9", 1},   {"45", 30},  // no wider than the line
  };
  for (const Case& c : cases) {
    platform::HeadlessPlatform r;
    App a{r.platform};
    writeCatalog(r.files, "CATALOG", shape());
    readCatalog(a.catalogFiles, r.files, "CATALOG.SET", "CATALOG.DAT", a.catalog);
    // The closing ESC must come after a finished input, since within one it would discard the
    // typed width.
    r.console.key(F(4)).type(c.typed).key(kEsc);
    EXPECT_EQ(reportFormatDesigner(a), Next::kMainScreen) << c.typed;
    EXPECT_EQ(a.reportLayout.itemWidth[1], c.width) << c.typed;
  }
  // ESC inside the input leaves the designer at once, without saving.
  keys().key(F(4)).type("1").key(kEsc);
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_EQ(app.reportLayout.itemWidth[1], 30);
  EXPECT_EQ(rig.readFile("LIST.FMT"), "");
}

TEST_F(DesignerTest, AWidthChangeOfAPlacedItemPlacesItAgain) {
  writeFormat("LIST", layoutWith(1, {{1, {10, 1, 1}}, {2, {4, 1, 20}}}));
  // The item is checked against the others with its new width, not against its own old place.
  keys().key(F(4)).type("12");  // 1..13 is still free of YEAR at 20
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(text(2, 1, 13), "TITLE******* ");
  EXPECT_EQ(app.reportLayout.itemRow[1], 1);
  app.toolbox.closePopup();
  // TITLE would cover 1-25 and YEAR lies in 20-23. The new width is kept although the place is
  // lost, so the item can be set elsewhere.
  keys().key(F(4)).type("25");  // would run onto YEAR: refused, and no longer placed
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(rig.console.beeps, 1);
  EXPECT_EQ(app.reportLayout.itemRow[1], 0);
  EXPECT_EQ(app.reportLayout.itemWidth[1], 25);
  EXPECT_EQ(text(2, 1, 19), std::string(19, ' '));
  EXPECT_EQ(text(2, 20, 4), "YEAR");
}

TEST_F(DesignerTest, TitlesSwitchChangesEveryWidthWithinItsLimitsAndSaves) {
  writeFormat("LIST", layoutWith(1, {{1, {10, 1, 1}}, {2, {4, 0, 0}}, {22, {7, 1, 40}}}));
  keys().key(kCtrlT);
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(storedTitles("LIST.FMT"), 1);
  // Titles add 16 to a width: 10 becomes 26 and 4 becomes 20, both within the line's length plus
  // 16.
  EXPECT_EQ(stored("LIST.FMT", 1), (Placed{26, 1, 1}));
  EXPECT_EQ(stored("LIST.FMT", 2).width, 20);
  EXPECT_EQ(stored("LIST.FMT", 3).width, 16) << "a line without length: 0 + 16";
  EXPECT_EQ(stored("LIST.FMT", 22), (Placed{7, 1, 40})) << "the entry number stays at 7";
  EXPECT_EQ(text(1, 40, 16), " include titles ");
  EXPECT_EQ(text(24, 6, 17), "TITLE          26");
  app.toolbox.closePopup();

  // Ctrl-T saves by itself, so no F5 is scripted before the file is read.
  keys().key(kCtrlT).key(kEsc);
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_EQ(storedTitles("LIST.FMT"), 0);
  EXPECT_EQ(stored("LIST.FMT", 1).width, 10);
  EXPECT_EQ(stored("LIST.FMT", 2).width, 4);
  // 7 - 16 would be below 1: the entry number takes the width a stored 0 gives.
  EXPECT_EQ(stored("LIST.FMT", 22).width, 4);
  // A width below 1 must not reach the file, including for lines without length, where 16 - 16
  // would leave 0.
  for (int i = 1; i <= 22; ++i) EXPECT_GE(stored("LIST.FMT", i).width, 1) << i;
}

TEST_F(DesignerTest, DeleteAndClear) {
  writeFormat("LIST", layoutWith(2, {{1, {10, 1, 1}}, {2, {4, 2, 5}}, {4, {10, 1, 20}}}));
  // F9 acts on the current item, which is TITLE when the designer starts; GENRE on the same row
  // has to survive.
  keys().key(F(9));  // item 1
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(app.reportLayout.itemRow[1], 0);
  EXPECT_EQ(app.reportLayout.itemColumn[1], 0);
  EXPECT_EQ(text(2, 1, 11), std::string(11, ' '));
  EXPECT_EQ(text(2, 20, 5), "GENRE");
  app.toolbox.closePopup();

  // F8 takes every item off the block but leaves widths and height alone; F5 is needed for this to
  // reach the file.
  keys().key(F(8)).key(F(5)).key(kEsc);
  EXPECT_EQ(run(), Next::kMainScreen);
  for (int i : {1, 2, 4}) EXPECT_EQ(stored("LIST.FMT", i).row, 0) << i;
  EXPECT_EQ(stored("LIST.FMT", 2).width, 4) << "widths are kept";
  EXPECT_EQ(storedLength("LIST.FMT"), 2);
}

TEST_F(DesignerTest, PreviousAndNextItemSkipLinesWithoutLength) {
  struct Case {
    std::vector<int> keys;  // function keys pressed
    const char* label;
  } cases[] = {
      {{}, "TITLE          30"},     {{1}, "ENTRY NUMBER    7"},    {{1, 1}, "PICTURE        12"},
      {{2, 2}, "GENRE          10"}, {{1, 2}, "TITLE          30"},
  };
  for (const Case& c : cases) {
    platform::HeadlessPlatform r;
    App a{r.platform};
    writeCatalog(r.files, "CATALOG", shape());
    readCatalog(a.catalogFiles, r.files, "CATALOG.SET", "CATALOG.DAT", a.catalog);
    for (int k : c.keys) r.console.key(F(k));
    try {
      reportFormatDesigner(a);
    } catch (const platform::ScriptExhausted&) {
    }
    EXPECT_EQ(r.console.textAt(24, 6, 17), c.label) << c.label;
  }
}

TEST_F(DesignerTest, F7ChoosesAnotherFormatOrLeaves) {
  // Stands in for the format chooser. Its answer steers the designer: kKeyLoop starts it again
  // with the name now in the catalog, and kMainScreen is handed on as the designer's own result.
  struct Chooser : ReportFormatChooser {
    explicit Chooser(App& app) : a(app) {}
    Next chooseReportFormat() override {
      ++calls;
      if (calls == 2) return Next::kMainScreen;  // ESC at the name: leave the designer
      a.catalog.reportFormatName = "OTHER";
      return Next::kKeyLoop;
    }
    App& a;
    int calls = 0;
  } chooser(app);
  // Only the address is stored, so the chooser has to live through both runs.
  app.report.formatChooser = &chooser;
  writeFormat("OTHER", layoutWith(1, {{2, {4, 1, 3}}}));
  keys().key(F(7));
  EXPECT_FALSE(run().has_value());
  EXPECT_EQ(text(25, 42, 26), " F7 - FORMAT [ OTHER    ] ");
  EXPECT_EQ(text(2, 3, 4), "YEAR") << "the designer starts again on the chosen format";
  app.toolbox.closePopup();
  keys().key(F(7));
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_EQ(chooser.calls, 2);
}

TEST_F(DesignerTest, Clicks) {
  // Presses that come within 4 ticks of a click are dropped: the script waits between.
  auto click = [this](int row, int column, int button = 1) {
    // Five ticks of pause are just longer than the four in which a further press is dropped.
    keys().clickCell(row, column, button).pause(5);
  };
  // Clicks on the block move the cursor; clicks on the two bottom rows act as the key whose label
  // lies there.
  click(2, 30);   // the cursor to column 30
  click(24, 30);  // F3: TITLE placed at 30
  click(24, 10);  // F2: next item
  // Screen row 12 lies far below the one-row block, so only the column, 70, is taken over.
  click(12, 70);  // the row is kept within the block
  click(24, 30);  // YEAR at 70
  click(25, 5);   // F5
  // F5 has started the designer again, so this click on the F10 label is what leaves it.
  click(25, 70);  // leave
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_EQ(stored("LIST.FMT", 1), (Placed{30, 1, 30}));
  EXPECT_EQ(stored("LIST.FMT", 2), (Placed{4, 1, 70}));

  // A right click leaves before the F5 that follows it.
  keys().key(F(9));
  click(10, 10, 2);
  // Stays unread in the script. Were it handled, the file would lose TITLE's place, which the
  // check below reads.
  keys().key(F(5));
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_EQ(stored("LIST.FMT", 1), (Placed{30, 1, 30}));
  EXPECT_EQ(app.reportLayout.itemRow[1], 0) << "F9 took it off in memory";
}

}  // namespace
}  // namespace vlm
