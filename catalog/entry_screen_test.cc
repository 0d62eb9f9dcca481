/*
 * Checks the entry screen by playing scripted keys and clicks into a headless machine and
 * comparing the screen cells, edit position, beeps and stored records with fixed values. A test
 * first writes a small catalog with open, then draws the screen with run or edit. Later keys are
 * queued and played with runFrom(Next::kKeyLoop), which carries on from the screen, grid and edit
 * position left by the step before. Each run ends when the script is used up, so the checks see
 * the program as it waits for its next key.
 */
#include "catalog/entry_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/entry_test_rig.h"
#include "frame/state/next.h"

namespace vlm {
namespace {

using testing::EntryRig;
using testing::films;
using testing::fkey;
using testing::testCatalogShape;
using testing::testEntry;

// Builds a run of one character code for comparison with screen text; the cast turns codes above
// 127, such as 177 for an empty field cell, into the same byte the screen text holds.
std::string chars(int code, int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(code));
}

class EntryScreenTest : public ::testing::Test {
 protected:
  // Gives the colour roles fixed values so that attributes can be worked out by hand as background
  // * 16 + foreground: normal text is 1 * 16 + 15 = 31.
  void SetUp() override {
    ColourRoles& c = r.app.state.colours;
    c.textFore = 15;
    c.textBack = 1;
    c.accentFore = 14;
    c.fieldBack = 11;
    c.frameFore = 2;
    c.memoBack = 3;
    c.barBack = 11;
  }
  // Replaces the catalog on disk and reads it in again with the rig's standard five lines. The rig
  // itself stays the same, so a loop that calls this for every case keeps the console and program
  // state of the case before.
  void open(std::vector<Entry> entries) {
    CatalogShape s = testCatalogShape();
    s.entries = std::move(entries);
    r.open(s);
  }
  // Shows saved entry n in Edit mode.
  void edit(int n) {
    // The run with no keys queued draws the main screen and its form, which loadEntry then fills.
    // The mode is set after it because opening and running leave the program in main screen mode.
    r.run();
    r.app.state.screenMode = kModeEdit;
    loadEntry(r.app, n);
  }
  // Sets the edit position directly, without a key, so that each row of a table starts from its
  // own place whatever the row before did.
  void at(int row, int column) {
    r.app.entry.editRow = row;
    r.app.entry.editColumn = column;
  }
  int row() const { return r.app.entry.editRow; }
  int column() const { return r.app.entry.editColumn; }
  EntryRig r;
};

TEST_F(EntryScreenTest, FormShowsTitlesMarkersAndEmptyFields) {
  open(films(3));
  r.run();
  const int normal = 1 * 16 + 15, accent = 1 * 16 + 14;
  EXPECT_EQ(r.text(3, 1, 14), "TITLE         ");
  EXPECT_EQ(r.text(3, 15, 1), chars(15, 1)) << "indexed line";
  EXPECT_EQ(r.text(3, 16, 20), chars(177, 20));
  // The end marker stands just after the field: column 16 + 20 = 36 for TITLE, 16 + 4 = 20 for
  // YEAR and 16 + 3 = 19 for MINUTES. Code 16 marks a text line and 240 a value line.
  EXPECT_EQ(r.text(3, 36, 1), chars(16, 1));
  EXPECT_EQ(r.text(4, 15, 1), chars(17, 1));
  EXPECT_EQ(r.text(4, 20, 1), chars(240, 1)) << "value line";
  EXPECT_EQ(r.text(5, 1, 40), std::string(40, ' ')) << "absent line 3 is left blank";
  EXPECT_EQ(r.text(7, 15, 1), chars(15, 1)) << "indexed value line";
  EXPECT_EQ(r.text(7, 19, 1), chars(240, 1));
  EXPECT_EQ(r.text(23, 1, 7), "PICTURE");
  EXPECT_EQ(r.attr(3, 1), normal);
  EXPECT_EQ(r.attr(3, 16), normal);
  EXPECT_EQ(r.attr(3, 15), accent);
  EXPECT_EQ(r.attr(4, 20), accent);
  EXPECT_EQ(r.text(2, 1, 20), chars(205, 20));
  EXPECT_EQ(row(), 3);
  EXPECT_EQ(column(), 16);
}

TEST_F(EntryScreenTest, EditPositionStartsOnTheFirstLineThatHasALength) {
  CatalogShape s;
  s.lines[6] = {"ONLY", 2, 5};
  r.open(s);
  r.run();
  EXPECT_EQ(row(), 8);
  CatalogShape none;
  r.open(none);
  // The edit position is still on row 8 from the first catalog, so finding row 3 proves that
  // drawForm resets it even when there is no line to draw.
  drawForm(r.app);
  EXPECT_EQ(row(), 3);
  EXPECT_EQ(column(), 16);
}

// The notice depends on the status as a whole number: 10.4 counts as 10 and gives none, while 0,
// 11 and -3 fall outside 1..10. The entry's text is shown in every case, also for a deleted entry.
TEST_F(EntryScreenTest, StatusMarkersAndTheTextsStillShown) {
  struct Case {
    double status;
    bool deleted;
    bool noInformation;
  } cases[] = {{2, false, false}, {9, true, false},     {0, false, true}, {11, false, true},
               {1, false, false}, {10.4, false, false}, {-3, false, true}};
  for (const auto& c : cases) {
    open({testEntry("Casablanca", "1942", "Drama", c.status)});
    edit(1);
    SCOPED_TRACE(c.status);
    EXPECT_EQ(r.text(3, 16, 10), "Casablanca");
    EXPECT_EQ(r.attr(3, 16), Toolbox::makeAttribute(1, 15)) << "reverse colours";
    EXPECT_EQ(r.text(4, 16, 4), "1942");
    // Comparing the match with the flag checks both ways: the marker must be there when expected
    // and must be missing otherwise.
    EXPECT_EQ(r.text(2, 6, 9) == " DELETED ", c.deleted);
    EXPECT_EQ(r.text(24, 1, 25) == " NO INFORMATION ENTERED. ", c.noInformation);
    EXPECT_EQ(r.text(2, 61, 17), "    Edit         ") << "LOADING... replaced";
  }
}

TEST_F(EntryScreenTest, NoInformationNoticeGoesWhenAnEntryWithDataIsShown) {
  open({testEntry("Casablanca"), testEntry("", "", "", 0)});
  // The entry without data comes first so that its notice is on the screen when entry 1 is loaded;
  // the load itself has to blank it.
  edit(2);
  EXPECT_EQ(r.text(24, 1, 25), " NO INFORMATION ENTERED. ");
  loadEntry(r.app, 1);
  EXPECT_EQ(r.text(24, 1, 25), std::string(25, ' '));
}

TEST_F(EntryScreenTest, DeletedMarkerGoesWhenAnActiveEntryIsShown) {
  open({testEntry("Gone", "1939", "Drama", 9), testEntry("Here")});
  edit(1);
  EXPECT_EQ(r.text(2, 6, 9), " DELETED ");
  loadEntry(r.app, 2);
  // The border character 205 must be back in columns 6-19, which takes in the nine cells of the
  // marker and some beyond.
  EXPECT_EQ(r.text(2, 6, 14), chars(205, 14));
}

// Codes 200, 7 and 254 turn into spaces while 224 and 253 are kept. Saving with F5 builds the line
// from the grid, so the spaces replace the original characters on disk.
TEST_F(EntryScreenTest, ControlAndGraphicsCharactersShowAsSpacesAndAreSavedSo) {
  Entry e = testEntry(std::string("Caf") + '\xC8' + "\x07" + "x" + '\xE0' + '\xFD' + '\xFE');
  open({e});
  edit(1);
  EXPECT_EQ(r.text(3, 16, 9), std::string("Caf  x") + '\xE0' + '\xFD' + ' ');
  EXPECT_EQ(r.app.entry.displayText[1].substr(0, 9), std::string("Caf  x") + '\xE0' + '\xFD' + ' ');
  r.keys().key(fkey(5));
  r.runFrom(Next::kKeyLoop);
  std::string saved = r.stored(1).line[1];
  EXPECT_EQ(saved.substr(0, 9), std::string("Caf  x") + '\xE0' + '\xFD' + ' ');
  EXPECT_EQ(static_cast<unsigned char>(saved[3]), 32) << "character 200 is stored as a space";
}

// A negative link counts as no memo, just like 0. The marker's attribute is the memo background
// with the text foreground, 3 * 16 + 15 = 63.
TEST_F(EntryScreenTest, SeeMemoOnlyForALinkOfOneOrMore) {
  struct Case {
    int memo;
    bool shown;
  } cases[] = {{-4, false}, {0, false}, {1, true}, {12, true}};
  for (const auto& c : cases) {
    Entry e = testEntry("Vertigo");
    e.memo = c.memo;
    open({e});
    edit(1);
    SCOPED_TRACE(c.memo);
    EXPECT_EQ(r.text(24, 70, 10) == " SEE MEMO ", c.shown);
    if (c.shown) {
      EXPECT_EQ(r.attr(24, 70), 3 * 16 + 15);
    }
  }
}

TEST_F(EntryScreenTest, ValueLinesKeepTheirNumbers) {
  Entry e = testEntry("Ran", "1985");
  e.line[5] = "162";
  open({e});
  edit(1);
  EXPECT_DOUBLE_EQ(r.app.entry.displayValue[2], 1985);
  EXPECT_DOUBLE_EQ(r.app.entry.displayValue[5], 162);
  EXPECT_DOUBLE_EQ(r.app.entry.displayValue[1], 0) << "text lines carry no value";
}

TEST_F(EntryScreenTest, BackAndForwardStopAtTheFirstAndLastEntry) {
  open(films(3));
  // F1 on the main screen shows the last entry in Edit mode; F2 there stays on it.
  r.keys().key(fkey(1)).key(fkey(2));
  r.run();
  EXPECT_EQ(r.app.state.screenMode, 1);
  EXPECT_EQ(r.app.catalog.currentEntry, 3);
  EXPECT_EQ(r.text(3, 16, 6), "Film 3");
  EXPECT_EQ(r.text(25, 9, 6), "      ") << "no 2 Fwrd on the last entry";
  // Two of the four F1 keys lead from entry 3 to entry 1; the other two must leave it there.
  r.keys().key(fkey(1)).key(fkey(1)).key(fkey(1)).key(fkey(1));
  r.runFrom(Next::kKeyLoop);
  EXPECT_EQ(r.app.catalog.currentEntry, 1);
  EXPECT_EQ(r.text(3, 16, 6), "Film 1");
  EXPECT_EQ(r.text(1, 61, 17), " ENTRY:         1");
  EXPECT_EQ(r.text(25, 1, 6), "      ") << "no 1 Back on entry 1";
  // Ctrl-F is F2.
  r.keys().key(key::ctrl('F'));
  r.runFrom(Next::kKeyLoop);
  EXPECT_EQ(r.text(3, 16, 6), "Film 2");
}

// GENRE has 10 characters, columns 16-25. A to J fill it, then K and L each overwrite the last
// cell, which leaves ABCDEFGHI and L. The three beeps match J, K and L, typed on the last column.
TEST_F(EntryScreenTest, TypingPastTheEndOfALineStaysOnItsLastPosition) {
  for (int beepOn : {1, 0}) {
    open(films(1));
    r.app.state.beepOn = static_cast<int16_t>(beepOn);
    r.keys().extended(key::kDown).extended(key::kDown).type("ABCDEFGHIJKL");
    r.rig.console.beeps = 0;
    r.run();
    SCOPED_TRACE(beepOn);
    EXPECT_EQ(row(), 6) << "Down skips the absent line 3";
    EXPECT_EQ(column(), 25);
    EXPECT_EQ(r.text(6, 16, 10), "ABCDEFGHIL");
    EXPECT_EQ(r.text(6, 26, 1), chars(16, 1)) << "the marker is never overwritten";
    EXPECT_EQ(r.rig.console.beeps, beepOn ? 3 : 0);
    r.keys().key(fkey(5));
    r.runFrom(Next::kKeyLoop);
    // Keys typed on the main screen make a new entry, so with one film in the catalog the save
    // goes to entry 2.
    EXPECT_EQ(r.stored(2).line[4], "ABCDEFGHIL");
  }
}

TEST_F(EntryScreenTest, LineMoves) {
  struct Case {
    const char* what;
    int fromRow, fromColumn;
    std::string key;
    int toRow, toColumn;
  } cases[] = {
      {"ENTER on line 21 goes to the first line", 23, 20, "\r", 3, 16},
      {"Down from line 21 wraps, keeping the column", 23, 20, key::extended(key::kDown), 3, 20},
      {"Up from line 1 wraps to line 21", 3, 30, key::extended(key::kUp), 23, 27},
      {"Down skips the absent line 3", 4, 18, key::extended(key::kDown), 6, 18},
      {"Up skips lines 6-20", 23, 16, key::extended(key::kUp), 7, 16},
      {"the column is cut to a shorter line", 3, 35, key::extended(key::kDown), 4, 19},
      {"ENTER always starts at column 16", 3, 30, "\r", 4, 16},
  };
  open(films(1));
  r.run();
  for (const auto& c : cases) {
    at(c.fromRow, c.fromColumn);
    r.keys().key(c.key);
    r.runFrom(Next::kKeyLoop);
    EXPECT_EQ(row(), c.toRow) << c.what;
    EXPECT_EQ(column(), c.toColumn) << c.what;
  }
}

TEST_F(EntryScreenTest, NoLineMovesWhenNoLineHasALength) {
  r.open(CatalogShape{});
  r.run();
  int startRow = row(), startColumn = column();
  // Skipping lines without a length while wrapping from 21 to 1 could go round forever here; both
  // moves must come to an end and leave the position alone.
  nextLine(r.app, true);
  previousLine(r.app);
  EXPECT_EQ(row(), startRow);
  EXPECT_EQ(column(), startColumn);
}

// Left beeps on reaching column 16 as well as when already there. TAB from column 33 would reach
// 38, so it is held at 35 and beeps, whereas End reaches 35 silently.
TEST_F(EntryScreenTest, ColumnKeysAndTheirLimits) {
  struct Case {
    const char* what;
    int fromColumn;  // on line 1 (20 characters: columns 16-35)
    std::string key;
    int toColumn;
    int beeps;
  } cases[] = {
      {"Left onto column 16 beeps", 17, key::extended(key::kLeft), 16, 1},
      {"Left on column 16 stays and beeps", 16, key::extended(key::kLeft), 16, 1},
      {"Left in the middle", 20, key::extended(key::kLeft), 19, 0},
      {"Right at the end stays and beeps", 35, key::extended(key::kRight), 35, 1},
      {"Right in the middle", 20, key::extended(key::kRight), 21, 0},
      {"Home", 30, key::extended(key::kHome), 16, 0},
      {"End", 20, key::extended(key::kEnd), 35, 0},
      {"TAB moves 5", 20, "\t", 25, 0},
      {"TAB stops at the end", 33, "\t", 35, 1},
  };
  open(films(1));
  r.app.state.beepOn = 1;
  r.run();
  for (const auto& c : cases) {
    at(3, c.fromColumn);
    r.rig.console.beeps = 0;
    r.keys().key(c.key);
    r.runFrom(Next::kKeyLoop);
    EXPECT_EQ(column(), c.toColumn) << c.what;
    EXPECT_EQ(r.rig.console.beeps, c.beeps) << c.what;
  }
}

// The words start at positions 1, 5 and 9. From inside a word Ctrl-Left goes to its own start, 11
// to 9. Past the last word Ctrl-Right stops after the space that follows: the text ends at 13, the
// space is 14, the stop is 15.
TEST_F(EntryScreenTest, WordMoves) {
  struct Case {
    int fromPosition;
    int scan;
    int toPosition;
  } cases[] = {
      {1, key::kCtrlRight, 5}, {5, key::kCtrlRight, 9}, {9, key::kCtrlRight, 15},
      {9, key::kCtrlLeft, 5},  {5, key::kCtrlLeft, 1},  {11, key::kCtrlLeft, 9},
      {2, key::kCtrlLeft, 1},
  };
  open({testEntry("The Big Sleep")});
  edit(1);
  for (const auto& c : cases) {
    // Field position 1 is screen column 16, hence the 15 added here and taken off again below.
    at(3, 15 + c.fromPosition);
    r.keys().extended(c.scan);
    r.runFrom(Next::kKeyLoop);
    EXPECT_EQ(column() - 15, c.toPosition) << "from " << c.fromPosition << " scan " << c.scan;
  }
}

TEST_F(EntryScreenTest, InsertModeShiftsTheRestOfTheLine) {
  open({testEntry("ABCDEFGHIJKLMNOPQRST")});
  edit(1);
  // Column 17 holds the B. Inserting x and y moves it to column 19, where the cursor also ends, so
  // the later z in overwrite mode replaces that B.
  at(3, 17);
  r.keys().extended(key::kIns).type("xy");
  r.runFrom(Next::kKeyLoop);
  EXPECT_EQ(r.text(2, 1, 5), " INS ");
  EXPECT_EQ(r.text(3, 16, 20), "AxyBCDEFGHIJKLMNOPQR") << "S and T drop off the end";
  EXPECT_EQ(column(), 19);
  r.keys().extended(key::kIns).type("z");
  r.runFrom(Next::kKeyLoop);
  EXPECT_EQ(r.text(2, 1, 6), chars(205, 6));
  EXPECT_EQ(r.text(3, 16, 20), "AxyzCDEFGHIJKLMNOPQR") << "overwrite again";
  r.keys().key(fkey(5));
  r.runFrom(Next::kKeyLoop);
  EXPECT_EQ(r.stored(1).line[1], "AxyzCDEFGHIJKLMNOPQR");
}

TEST_F(EntryScreenTest, DelPullsTheLineLeftAndEndsWithTheEmptyPattern) {
  open({testEntry("Alien")});
  edit(1);
  // On a loaded line the rest is spaces; on a new line it is the empty pattern.
  at(3, 17);
  r.keys().extended(key::kDel);
  r.runFrom(Next::kKeyLoop);
  EXPECT_EQ(r.text(3, 16, 5), "Aien ");
  EXPECT_EQ(r.text(3, 35, 1), chars(177, 1));
  r.keys().key(fkey(5));
  r.runFrom(Next::kKeyLoop);
  // The 177 that Del put in column 35 is stored as a space, so the screen pattern does not reach
  // the file.
  EXPECT_EQ(r.stored(1).line[1], "Aien                ");

  // A new entry: the pattern read back from the screen is kept as a space.
  open({});
  r.keys().type("ab").extended(key::kHome).extended(key::kDel);
  r.run();
  EXPECT_EQ(r.text(3, 16, 3), std::string("b") + chars(177, 2));
  r.keys().key(fkey(5));
  r.runFrom(Next::kKeyLoop);
  EXPECT_EQ(r.stored(1).line[1], "b                   ");
}

// After abc the cursor is on column 19; Backspace moves it to 18 and leaves a space there, not the
// empty pattern 177.
TEST_F(EntryScreenTest, BackspaceBlanksTheCharacterBeforeTheCursor) {
  open({});
  r.keys().type("abc").key("\b");
  r.run();
  EXPECT_EQ(column(), 18);
  EXPECT_EQ(r.text(3, 16, 3), "ab ");
  EXPECT_EQ(r.text(25, 33, 6), "5 Save") << "the key bar is redrawn";
}

// A click goes through the same limits as the line moves: row 7 is MINUTES, 3 wide, so column 40
// becomes 18. Row 24 lies below the last line and wraps to row 3 with its column kept.
TEST_F(EntryScreenTest, ClicksInTheForm) {
  struct Case {
    const char* what;
    int row, column;
    int toRow, toColumn;
  } cases[] = {
      {"on a field", 4, 18, 4, 18},
      {"on a title: column 16", 3, 5, 3, 16},
      {"on the absent line 3: the next line", 5, 20, 6, 20},
      {"beyond a short line: its end", 7, 40, 7, 18},
      {"on row 24: wraps to line 1", 24, 20, 3, 20},
  };
  open(films(1));
  r.run();
  for (const auto& c : cases) {
    r.keys().clickCell(c.row, c.column);
    r.runFrom(Next::kKeyLoop);
    EXPECT_EQ(row(), c.toRow) << c.what;
    EXPECT_EQ(column(), c.toColumn) << c.what;
  }
}

TEST_F(EntryScreenTest, GoToEntryRefusesNumbersBeyondTheCount) {
  open(films(3));
  r.keys().key(fkey(1)).key(fkey(9)).type("9\r");
  r.run();  // stops while the message waits for a key
  EXPECT_EQ(r.text(9, 15, 38), "The number entered is greater than the");
  EXPECT_EQ(r.text(10, 15, 35), "total number of entries (       3).");
  EXPECT_EQ(r.text(11, 15, 17), " Push any key... ");
}

// The message line has 35 characters and needs 7 more spaces to cover columns 15-56, which is why
// 42 cells are compared.
TEST_F(EntryScreenTest, GoToEntryRefusalLeavesNothingOfAWideNumber) {
  // The number typed is shown with its thousands separators up to column 56; the
  // message over it must not leave any of it behind.
  open(films(3));
  r.keys().key(fkey(1)).key(fkey(9)).type("2345678\r");
  r.run();
  EXPECT_EQ(r.text(10, 15, 42), "total number of entries (       3).       ");
}

TEST_F(EntryScreenTest, GoToEntryAsksAgainAfterARefusalAndShowsTheEntry) {
  open(films(3));
  // The single space answers the message's wait for a key; without it the 2 would be taken as that
  // key.
  r.keys().key(fkey(1)).key(fkey(9)).type("9\r").key(" ").type("2\r");
  r.run();
  EXPECT_EQ(r.app.catalog.currentEntry, 2);
  EXPECT_EQ(r.app.state.screenMode, 1);
  EXPECT_EQ(r.text(3, 16, 6), "Film 2");
  EXPECT_EQ(r.text(1, 61, 17), " ENTRY:         2");
  EXPECT_EQ(r.app.toolbox.windowLevel(), 0);
}

// Zero brings no message, unlike a number above the count; the prompt simply stays open.
TEST_F(EntryScreenTest, GoToEntryAsksAgainForZero) {
  open(films(3));
  r.keys().key(fkey(1)).key(fkey(9)).type("0\r");
  r.run();
  EXPECT_EQ(r.text(10, 20, 22), "ENTRY NUMBER TO EDIT: ") << "still asking";
}

TEST_F(EntryScreenTest, GoToEntryEscapeKeepsTheMode) {
  open(films(3));
  r.keys().key(fkey(1)).key(fkey(9)).type("0\r").key("\x1b");
  r.run();
  EXPECT_EQ(r.app.toolbox.windowLevel(), 0);
  EXPECT_EQ(r.app.state.screenMode, 1);
  EXPECT_EQ(r.text(2, 61, 17), "    Edit         ");
}

TEST_F(EntryScreenTest, GoToEntryTurnsLabelsIntoMonitorOutput) {
  open(films(2));
  r.app.state.outputDestination = 7;
  r.keys().key(fkey(1)).key(fkey(9)).type("1\r");
  r.run();
  EXPECT_EQ(r.app.state.outputDestination, 1);
}

}  // namespace
}  // namespace vlm
