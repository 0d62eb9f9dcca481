/*
 * Drives the entry actions with scripted key presses and checks what they leave in the catalog
 * file, the sort chain, the index files and on the screen. A test opens a catalog in the rig,
 * queues keys, lets the program run until the script is used up, and then reads the results back.
 * The rig keeps its state between runs, so a test can queue more keys and carry on from the same
 * screen. Some tests call an action directly; if it still waits for a key when the script ends,
 * ScriptExhausted is thrown and the test catches it to inspect the waiting screen.
 */
#include "catalog/entry_actions.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/entry_screen.h"
#include "catalog/entry_test_rig.h"
#include "frame/state/next.h"

namespace vlm {
namespace {

using testing::EntryRig;
using testing::films;
using testing::fkey;
using testing::testCatalogShape;
using testing::testEntry;

// The code is an int because the screen characters used here, 177 in a blank field and 205 in the
// top border, lie above the range of a signed char.
std::string chars(int code, int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(code));
}
// Stored lines have a fixed width, so expected values need their trailing spaces. s must not be
// longer than n: the subtraction is unsigned and would wrap to a huge count.
std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

class EntryActionsTest : public ::testing::Test {
 protected:
  // Can be called again within one test; the table-driven tests do so to start each case from a
  // fresh catalog.
  void open(std::vector<Entry> entries) {
    CatalogShape s = testCatalogShape();
    s.entries = std::move(entries);
    r.open(s);
  }
  // Shows saved entry n in Edit mode on a drawn main screen.
  void edit(int n) {
    // This run draws the main screen and uses up the keys already queued, so a test queues its own
    // keys after edit().
    r.run();
    r.app.state.screenMode = kModeEdit;
    loadEntry(r.app, n);
  }
  // Enters at the key loop, so the mode, entry and cursor set up by edit() or by an earlier run
  // stay in force.
  void then() { r.runFrom(Next::kKeyLoop); }
  EntryRig r;
};

TEST_F(EntryActionsTest, SavingOnTheMainScreenAppendsANewEntry) {
  open(films(3));
  // With three entries stored the blank form stands for entry 4; once that is saved, it stands for
  // entry 5.
  r.keys().type("Metropolis\r1927").key(fkey(5));
  r.run();
  EXPECT_DOUBLE_EQ(r.headerCount(), 4);
  Entry e = r.stored(4);
  EXPECT_EQ(e.statusCode(), 2);
  EXPECT_EQ(e.line[1], padded("Metropolis", 20));
  EXPECT_EQ(e.line[2], "1927");
  EXPECT_EQ(e.line[4], std::string(10, ' ')) << "untouched lines are saved as spaces";
  EXPECT_EQ(e.memo, 0);
  EXPECT_EQ(r.stored(3).line[1], padded("Film 3", 20)) << "entry 3 is left alone";
  EXPECT_EQ(r.app.state.screenMode, 0);
  EXPECT_EQ(r.app.catalog.entryCount, 4);
  EXPECT_EQ(r.app.catalog.currentEntry, 5);
  EXPECT_EQ(r.text(2, 61, 17), "    Make Entries ");
  EXPECT_EQ(r.text(3, 16, 20), chars(177, 20)) << "a blank form";
  EXPECT_EQ(r.text(1, 61, 17), " ENTRY:         5");

  // The next new entry is entry 5; the grid was cleared, so nothing of 4 comes along.
  r.keys().type("Nosferatu").key(fkey(5));
  then();
  EXPECT_DOUBLE_EQ(r.headerCount(), 5);
  EXPECT_EQ(r.stored(5).line[1], padded("Nosferatu", 20));
  // "1927" was typed for entry 4; four spaces here show that the year did not carry over into
  // entry 5.
  EXPECT_EQ(r.stored(5).line[2], "    ");
}

TEST_F(EntryActionsTest, SavingAnEditedEntryRewritesItInPlace) {
  open({testEntry("Film 1"), testEntry("Gone", "1939", "Drama", 9), testEntry("Film 3")});
  edit(2);
  EXPECT_EQ(r.text(2, 6, 9), " DELETED ");
  // "Here" is as long as "Gone", so typing over the old title leaves none of its letters behind.
  r.keys().type("Here").key(fkey(5));
  then();
  EXPECT_DOUBLE_EQ(r.headerCount(), 3);
  Entry e = r.stored(2);
  EXPECT_EQ(e.statusCode(), 2) << "a save makes the entry active";
  EXPECT_EQ(e.line[1], padded("Here", 20));
  EXPECT_EQ(e.line[2], "1939");
  EXPECT_EQ(r.text(2, 6, 14), chars(205, 14)) << "the DELETED marker is cleared";
  EXPECT_EQ(r.app.state.screenMode, 1);
  EXPECT_EQ(r.text(3, 16, 4), "Here") << "the saved entry is shown again";
  EXPECT_EQ(r.app.catalog.currentEntry, 2);
}

// A catalog of 9 entries whose chain is 3 -> 5 -> 9 (the others are not linked).
class ChainTest : public EntryActionsTest {
 protected:
  void SetUp() override {
    CatalogShape s = testCatalogShape();
    s.entries = films(9);
    // Entry numbers count from 1 and the vector from 0, hence n - 1. At the ends of the chain an
    // entry points to itself: the first has itself as previous, the last itself as next. A 0 link
    // means the entry is not in the chain.
    auto link = [&](int n, int previous, int next) {
      s.entries[static_cast<size_t>(n - 1)].previous = previous;
      s.entries[static_cast<size_t>(n - 1)].next = next;
    };
    link(3, 3, 5);
    link(5, 3, 9);
    link(9, 5, 9);
    s.entries[4].memo = 7;
    s.chainOn = true;
    s.chainFirst = 3;
    s.chainLast = 9;
    r.open(s);
  }
  // Reads the links from the stored entry, so it tests what was written and not what the program
  // holds in memory.
  void expectLinks(int n, int previous, int next) {
    Entry e = r.stored(n);
    EXPECT_EQ(e.previous, previous) << "previous of " << n;
    EXPECT_EQ(e.next, next) << "next of " << n;
  }
};

// Saving takes the entry out of the chain and appends it: 3 -> 5 -> 9 becomes 3 -> 9 -> 5. Entries
// 3 and 9 are first joined to each other, then 9 points on to 5, which ends the chain by pointing
// to itself.
TEST_F(ChainTest, SavingAnEntryInTheMiddleMovesItToTheEnd) {
  edit(5);
  r.keys().key(fkey(5));
  then();
  expectLinks(3, 3, 9);
  expectLinks(9, 3, 5);
  expectLinks(5, 9, 5);
  EXPECT_DOUBLE_EQ(r.chainField(1), 5) << "last";
  EXPECT_DOUBLE_EQ(r.chainField(2), 3) << "first";
  EXPECT_DOUBLE_EQ(r.chainField(0), 1) << "the chain stays on";
  EXPECT_EQ(r.stored(5).memo, 7) << "the entry keeps its own memo";
  EXPECT_EQ(r.stored(1).next, 0) << "unlinked entries are untouched";
}

// Entry 9 is already last, so taking it out and appending it must give the same links. Comparing
// both files whole also catches a stray write to another entry or to the settings.
TEST_F(ChainTest, SavingTheLastEntryChangesNothingElse) {
  edit(9);
  std::string datBefore = r.dat();
  std::string setBefore = r.rig.readFile("CATALOG.SET");
  r.keys().key(fkey(5));
  then();
  EXPECT_EQ(r.dat(), datBefore);
  EXPECT_EQ(r.rig.readFile("CATALOG.SET"), setBefore);
}

// The chain becomes 5 -> 9 -> 3. Entry 5 has lost its predecessor, so it must now name itself as
// previous, and the stored first entry must move from 3 to 5.
TEST_F(ChainTest, SavingTheFirstEntryMakesItsNextTheFirst) {
  edit(3);
  r.keys().key(fkey(5));
  then();
  expectLinks(5, 5, 9);
  expectLinks(9, 5, 3);
  expectLinks(3, 9, 3);
  EXPECT_DOUBLE_EQ(r.chainField(1), 3);
  EXPECT_DOUBLE_EQ(r.chainField(2), 5);
}

// The new entry is number 10, the count plus one. The old last entry 9 must stop pointing to
// itself and point to 10, while the first entry stays 3.
TEST_F(ChainTest, ANewEntryIsAppendedAfterTheLast) {
  r.keys().type("Ten").key(fkey(5));
  r.run();
  expectLinks(9, 5, 10);
  expectLinks(10, 9, 10);
  EXPECT_DOUBLE_EQ(r.chainField(1), 10);
  EXPECT_DOUBLE_EQ(r.chainField(2), 3);
  EXPECT_EQ(r.app.catalog.chainLast, 10);
}

// Entry 9 holds the links 5 and 9. Had the copy brought them along, entry 10 would claim a place
// in the chain that belongs to entry 9.
TEST_F(ChainTest, ACopySavedAsANewEntryGetsItsOwnLinksAndNoMemo) {
  r.keys().key(fkey(3)).key(fkey(5));  // copy entry 9 into the form, save it as entry 10
  r.run();
  Entry e = r.stored(10);
  EXPECT_EQ(e.line[1], padded("Film 9", 20));
  EXPECT_EQ(e.memo, 0);
  expectLinks(10, 9, 10);
  expectLinks(9, 5, 10);
  EXPECT_EQ(r.stored(9).line[1], padded("Film 9", 20));
}

// With nothing to link to, the entry is both first and last, so both its links and both ends of
// the chain are 1.
TEST(EntryChainStart, TheFirstEntryOfAnEmptyCatalogStartsTheChain) {
  EntryRig r;
  CatalogShape s = testCatalogShape();
  s.chainOn = true;
  r.open(s);
  r.keys().type("One").key(fkey(5));
  r.run();
  Entry e = r.stored(1);
  EXPECT_EQ(e.previous, 1);
  EXPECT_EQ(e.next, 1);
  EXPECT_DOUBLE_EQ(r.chainField(1), 1);
  EXPECT_DOUBLE_EQ(r.chainField(2), 1);
  EXPECT_DOUBLE_EQ(r.headerCount(), 1);
}

// The lines come from entry 6 but the memo number must stay 4. Taking over 2 would leave two
// entries pointing to the same memo.
TEST_F(EntryActionsTest, CopyInEditModeKeepsTheEditedEntrysMemo) {
  std::vector<Entry> v = films(7);
  v[6].memo = 4;  // entry 7
  v[5].memo = 2;  // entry 6
  open(v);
  edit(7);
  r.keys().key(fkey(3)).key(fkey(5));
  then();
  Entry e = r.stored(7);
  EXPECT_EQ(e.line[1], padded("Film 6", 20));
  EXPECT_EQ(e.memo, 4);
  EXPECT_EQ(r.stored(6).memo, 2);
}

TEST_F(EntryActionsTest, AltF3TypesThePreviousEntrysLineAndF4DeletesTheEditedEntry) {
  std::vector<Entry> v = films(10);
  v[8].line[4] = "Western";
  v[9].line[4] = "Comedy";
  open(v);
  edit(10);
  r.app.entry.editRow = 6;  // line 4
  r.app.entry.editColumn = 16;
  r.keys().extended(key::kAltF3);
  then();
  EXPECT_EQ(r.text(6, 16, 10), "Western   ");
  EXPECT_EQ(r.app.entry.editRow, 7) << "then the next line";
  EXPECT_EQ(r.app.entry.editColumn, 16);
  r.keys().key(fkey(4));
  then();
  EXPECT_EQ(r.stored(10).statusCode(), 9);
  // F4 changes the status of the stored entry and then loads it again, so "Western", which was
  // only in the form, is dropped.
  EXPECT_EQ(r.stored(10).line[4], "Comedy    ") << "the typed line was not saved";
  EXPECT_EQ(r.stored(9).statusCode(), 2);
  EXPECT_EQ(r.stored(9).line[1], padded("Film 9", 20));
  EXPECT_EQ(r.text(2, 6, 9), " DELETED ");
  EXPECT_EQ(r.text(6, 16, 10), "Comedy    ") << "the entry is shown as stored";
}

TEST_F(EntryActionsTest, AltF3DoesNothingOnEntryOne) {
  open(films(2));
  edit(1);
  r.keys().extended(key::kAltF3);
  then();
  // The cursor stays on row 3; a line that was copied would have moved it on to row 4.
  EXPECT_EQ(r.app.entry.editRow, 3);
  EXPECT_EQ(r.text(3, 16, 6), "Film 1");
}

TEST_F(EntryActionsTest, F4TwiceLeavesTheEntryActive) {
  open(films(3));
  edit(2);
  r.keys().key(fkey(4));
  then();
  EXPECT_EQ(r.stored(2).statusCode(), 9);
  EXPECT_EQ(r.text(2, 6, 9), " DELETED ");
  r.keys().key(fkey(4));
  then();
  EXPECT_EQ(r.stored(2).statusCode(), 2);
  EXPECT_EQ(r.text(2, 6, 14), chars(205, 14));
  EXPECT_EQ(r.stored(2).line[1], padded("Film 2", 20));
}

// The form shows entry 2's lines when F4 is pressed. The status must go onto entry 3 as stored,
// otherwise deleting would also save the copy.
TEST_F(EntryActionsTest, F4AfterACopyDeletesTheStoredEntryUnchanged) {
  open(films(3));
  edit(3);
  r.keys().key(fkey(3)).key(fkey(4));  // copy entry 2 into the form, then delete entry 3
  then();
  EXPECT_EQ(r.stored(3).statusCode(), 9);
  EXPECT_EQ(r.stored(3).line[1], padded("Film 3", 20));
  EXPECT_EQ(r.stored(2).statusCode(), 2);
}

TEST_F(EntryActionsTest, F4OnANewEntryOnlyReloadsIt) {
  open(films(2));
  r.run();
  // After run() the current entry is 3, one past the two stored. Edit mode is forced on that
  // number to show that no record is written for it.
  r.app.state.screenMode = kModeEdit;
  std::string before = r.dat();
  toggleDeleted(r.app);
  EXPECT_EQ(r.dat(), before);
}

TEST_F(EntryActionsTest, CopyPromptTakesANumberTooLargeAsThePreviousEntryAtOnce) {
  open(films(7));
  edit(7);
  copyEntry(r.app, false);  // remembers 6 as the copy source
  // No ENTER follows: 9 is past entry 7, so the prompt ends on that digit and copies entry 6.
  r.keys().type("9");
  copyEntry(r.app, true);
  EXPECT_EQ(r.text(3, 16, 6), "Film 6");
  EXPECT_EQ(r.app.catalog.currentEntry, 7);
  EXPECT_EQ(r.text(1, 69, 10), "        7 ");
  EXPECT_EQ(r.app.toolbox.windowLevel(), 0);
}

TEST_F(EntryActionsTest, CopyPromptChoices) {
  struct Case {
    const char* what;
    std::string keys;
    std::string shownTitle;  // "" when nothing was copied
    double copySourceAfter;
  } cases[] = {
      {"ENTER alone takes the remembered source", "\r", "Film 6", 6},
      {"a number below the entry", "3\r", "Film 3", 3},
      {"digits that grow past the entry end the prompt", "12", "Film 6", 6},
      {"zero is refused", "0\r ", "", 6},
      {"ESC copies nothing", "\x1b", "", 6},
  };
  for (const auto& c : cases) {
    open(films(7));
    edit(7);
    // A source of 0 makes the prompt fall back on the entry before the current one, 7 - 1 = 6,
    // which is why most cases end with 6. In the "12" case the 1 is accepted and the 2 makes the
    // number too large; in the "0" case the last space answers the refusal message.
    r.app.entry.copySource = 0;
    r.keys().type(c.keys);
    copyEntry(r.app, true);
    SCOPED_TRACE(c.what);
    if (c.shownTitle.empty()) {
      EXPECT_EQ(r.text(3, 16, 6), "Film 7");
    } else {
      EXPECT_EQ(r.text(3, 16, 6), c.shownTitle);
    }
    EXPECT_DOUBLE_EQ(r.app.entry.copySource, c.copySourceAfter);
    EXPECT_EQ(r.app.toolbox.windowLevel(), 0);
    EXPECT_EQ(r.app.catalog.currentEntry, 7);
  }
}

// Typing 4 changes the remembered source from 3 to 4. The left click then copies entry 6 but
// leaves the source at 4, so a click does not count as a choice to be remembered.
TEST_F(EntryActionsTest, CopyPromptPassesOverARightClickAndTakesALeftOneForThePreviousEntry) {
  open(films(7));
  edit(7);
  r.app.entry.copySource = 3;
  r.keys().clickCell(10, 40, 2).type("4\r");
  copyEntry(r.app, true);
  EXPECT_EQ(r.text(3, 16, 6), "Film 4");
  EXPECT_DOUBLE_EQ(r.app.entry.copySource, 4);

  r.keys().type("5").clickCell(10, 40);
  copyEntry(r.app, true);
  EXPECT_EQ(r.text(3, 16, 6), "Film 6") << "the entry before, whatever was typed or remembered";
  EXPECT_DOUBLE_EQ(r.app.entry.copySource, 4);
  EXPECT_EQ(r.app.toolbox.windowLevel(), 0);
}

TEST_F(EntryActionsTest, CopyOnTheFirstEntrySaysThereIsNoPreviousEntry) {
  open({});
  r.run();
  // The message waits for a key and none is queued, so the exception leaves it on the screen to be
  // read.
  try {
    copyEntry(r.app, false);
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(r.text(10, 8, 27), "There is no previous entry.");
  EXPECT_EQ(r.text(12, 8, 17), " Push any key... ");
}

TEST_F(EntryActionsTest, CopyOnTheFirstEntryCopiesNothing) {
  open({});
  // The space answers the message, so here the action finishes and its window must be closed
  // again.
  r.keys().key(fkey(3)).key(" ");
  r.run();
  EXPECT_EQ(r.app.toolbox.windowLevel(), 0);
  EXPECT_EQ(r.text(3, 16, 3), chars(177, 3));
  EXPECT_EQ(r.text(25, 33, 6), "5 Save") << "the key bar is redrawn";
}

TEST_F(EntryActionsTest, CopyPromptOnAnEmptyCatalogCopiesNothing) {
  open({});
  r.run();
  // The current entry is 1, so the source offered is 0; accepting it must end in the message and
  // not in reading an entry 0.
  r.keys().key("\r");  // takes the copy source, which is entry 0
  try {
    copyEntry(r.app, true);
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(r.text(10, 8, 27), "There is no previous entry.");
}

TEST_F(EntryActionsTest, CopyPromptCursorStandsAfterTheDigitsTyped) {
  open(films(7));
  edit(7);
  r.keys().type("3");
  try {
    copyEntry(r.app, true);
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(r.text(10, 62, 1), "3");
  EXPECT_EQ(r.app.toolbox.cursorRow(), 10);
  EXPECT_EQ(r.app.toolbox.cursorColumn(), 63);
}

TEST_F(EntryActionsTest, CopyPromptRefusesZero) {
  open(films(7));
  edit(7);
  // Unlike the "0" case of CopyPromptChoices, no key answers the refusal, so its text can be
  // checked.
  r.keys().type("0\r");
  try {
    copyEntry(r.app, true);
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(r.text(12, 8, 49), "THIS NUMBER IS GREATER THAN THE TOTAL ENTRIES.   ");
  EXPECT_EQ(r.text(13, 8, 17), " Push any key... ");
}

TEST_F(EntryActionsTest, MacroTextsFillTheRestOfTheLine) {
  open(films(1));
  r.app.macros.text[0] = padded("VHS", 68);     // ALT-1
  r.app.macros.text[10] = padded("Drama", 68);  // ALT-A
  r.keys().extended(key::kDown).extended(key::kDown).type("Western").extended(key::kHome);
  r.keys().extended(key::kAlt1);
  r.run();
  EXPECT_EQ(r.text(6, 16, 10), "VHS       ") << "its trailing spaces blank the field";
  EXPECT_EQ(r.app.entry.editRow, 7);
  EXPECT_EQ(r.app.entry.editColumn, 16);
  r.keys().extended(key::altScan('A')).key(fkey(5));
  then();
  EXPECT_EQ(r.stored(2).line[4], "VHS       ");
  EXPECT_EQ(r.stored(2).line[5], "Dra") << "cut at the line's end";
}

TEST_F(EntryActionsTest, AnUndefinedMacroTypesSpacesAndOtherAltKeysNothing) {
  open(films(1));
  r.keys().type("Alien").extended(key::kHome).extended(key::altScan('Q'));
  r.run();
  EXPECT_EQ(r.text(3, 16, 20), std::string(20, ' ')) << "68 spaces blank the field";
  EXPECT_EQ(r.app.entry.editRow, 4);
  // An ALT key outside the macro table must leave both the field and the cursor alone, whereas the
  // undefined macro above blanked its line and moved on.
  r.keys().extended(26);  // ALT-[ is no macro key
  then();
  EXPECT_EQ(r.app.entry.editRow, 4);
  EXPECT_EQ(r.text(4, 16, 4), chars(177, 4));
}

TEST_F(EntryActionsTest, AltHOpensHelpInsteadOfItsMacro) {
  open(films(1));
  r.app.macros.text[16] = padded("Horror", 68);  // ALT-H
  r.keys().extended(key::altScan('H')).key("\x1b");
  r.run();
  EXPECT_EQ(r.text(3, 16, 6), chars(177, 6));
  // The grid is checked as well as the screen, since text that reached it would be saved with the
  // entry.
  EXPECT_EQ(r.app.entry.grid[1][1], "");
}

// In "MY PIC.PCX" the point is the 7th character, giving "MY PIC" and then "MY" at the space. In
// "ABCDEFGHI.PC" it is the 10th, too late to count, so the first 8 characters are taken. A blank
// line gives an empty name.
TEST_F(EntryActionsTest, PictureNames) {
  struct Case {
    std::string line21, name;
  } cases[] = {
      {"SUNSET.PCX  ", "SUNSET"},   {"LONGPICTURENAME", "LONGPICT"}, {"MY PIC.PCX  ", "MY"},
      {"ABCDEFGHI.PC", "ABCDEFGH"}, {"ABCDEFGH.PCX", "ABCDEFGH"},    {"            ", ""},
      {"a;rm -rf x  ", "a;rm"},
  };
  for (const auto& c : cases) EXPECT_EQ(pictureName(c.line21), c.name) << c.line21;
}

TEST_F(EntryActionsTest, CtrlPgDnRunsTheViewerOnLine21) {
  struct Case {
    std::string line21, argument;
  } cases[] = {{"SUNSET.PCX", "SUNSET"},
               {"LONGPICTURENAME", "LONGPICT"},
               {"MY PIC.PCX", "MY"},
               {"$(rm x);", "$(rm"}};
  for (const auto& c : cases) {
    Entry e = testEntry("Film");
    e.line[21] = c.line21;
    open({e});
    edit(1);
    // The rig records every command, so the list is emptied to count this case's run alone.
    r.rig.commands.runs.clear();
    r.keys().extended(key::kCtrlPgDn);
    then();
    ASSERT_EQ(r.rig.commands.runs.size(), 1u) << c.line21;
    // The name is passed as a separate argument, so characters such as "$(" reach the viewer as
    // they stand instead of being interpreted by a shell.
    std::vector<std::string> expected{"VLMOVL", c.argument};
    EXPECT_EQ(r.rig.commands.runs[0], expected) << "one argument, no shell";
    EXPECT_EQ(r.app.toolbox.windowLevel(), 0);
    EXPECT_EQ(r.text(3, 16, 4), "Film") << "the screen comes back";
  }
}

TEST_F(EntryActionsTest, PictureWithoutALine21ShowsTheProblemScreen) {
  CatalogShape s = testCatalogShape();
  s.lines[21] = {};
  s.entries = films(1);
  r.open(s);
  edit(1);
  r.keys().extended(key::kCtrlPgDn);
  then();  // waits on the problem screen
  EXPECT_TRUE(r.rig.commands.runs.empty());
  EXPECT_NE(r.rig.console.screenDump().find("There is no line 21"), std::string::npos);
}

using Keys = std::vector<std::pair<std::string, int>>;

TEST_F(EntryActionsTest, ANewEntrysKeysAreAddedToEveryIndexedLine) {
  open(films(2));
  r.keys().type("Metropolis\r1927\r\r123").key(fkey(5));
  r.run();
  EXPECT_EQ(
      r.indexKeys(1),
      (Keys{{padded("Film 1", 20), 1}, {padded("Film 2", 20), 2}, {padded("Metropolis", 20), 3}}));
  // Keys sort as text, not as numbers: "123" comes before "95 " because "1" is less than "9".
  // Equal keys follow in order of entry number.
  EXPECT_EQ(r.indexKeys(5), (Keys{{"123", 3}, {"95 ", 1}, {"95 ", 2}}))
      << "indexed value lines are indexed too";
}

TEST_F(EntryActionsTest, AnEditedEntryTradesItsOldKeysForItsNewOnes) {
  open(films(3));
  edit(2);
  r.keys().type("Zulu").key(fkey(5));
  then();
  // "Zulu" covers just the first four letters of "Film 2", which leaves "Zulu 2". The old key must
  // be gone, or entry 2 would be listed under both titles.
  EXPECT_EQ(
      r.indexKeys(1),
      (Keys{{padded("Film 1", 20), 1}, {padded("Film 3", 20), 3}, {padded("Zulu 2", 20), 2}}));
  EXPECT_EQ(r.indexKeys(5).size(), 3u) << "an unchanged line keeps one key per entry";
}

// The key to remove is "Film 3", which is no longer in the form and has to come from the entry as
// stored. Afterwards two equal "Film 2" keys remain, told apart by their entry numbers.
TEST_F(EntryActionsTest, ACopySavedOverAnEntryRemovesThatEntrysOwnKey) {
  open(films(3));
  edit(3);
  r.keys().key(fkey(3)).key(fkey(5));  // entry 2 copied into entry 3
  then();
  EXPECT_EQ(
      r.indexKeys(1),
      (Keys{{padded("Film 1", 20), 1}, {padded("Film 2", 20), 2}, {padded("Film 2", 20), 3}}));
}

TEST_F(EntryActionsTest, ASaveWithoutAnOpenIndexLeavesTheIndexFilesAlone) {
  open(films(2));
  // Closed before the save, so the entry is still stored but its key is not added to the index
  // file.
  closeCatalogIndexes(r.app.indexes);
  std::string before = r.rig.readFile("CATALO01.NDX");
  r.keys().type("Solaris").key(fkey(5));
  r.run();
  EXPECT_EQ(r.rig.readFile("CATALO01.NDX"), before);
  EXPECT_EQ(r.stored(3).line[1], padded("Solaris", 20));
}

}  // namespace
}  // namespace vlm
