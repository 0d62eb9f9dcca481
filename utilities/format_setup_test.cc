/*
 * Drives the format set-up screen from scripted keys and clicks on a headless platform, then
 * checks the screen cells and the files it left. Each test first queues its input and, where
 * needed, writes catalog files, then calls run(), which either sees the screen return or stops
 * when the script is used up. The fixture's console keeps its picture after that, so screen checks
 * come after run(). Tests that look at saved data read the format file as raw 16-byte records and
 * the entries file through readEntries.
 */
#include "utilities/format_setup.h"

#include <gtest/gtest.h>

#include "frame/state/next.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/entries_read_back.h"
#include "tests/support/settings_file_bytes.h"

namespace vlm::utilities {
namespace {

// key() is given strings while the key constants are single characters, so each is wrapped in a
// string of one. Function and arrow keys go through extended() instead.
const std::string kEsc(1, key::kEsc);
const std::string kEnter(1, key::kEnter);

class FormatSetupTest : public ::testing::Test {
 protected:
  FormatSetupTest() { app.toolbox.setMousePresent(true); }

  // Runs the screen; a script that runs out while the screen waits ends the run there.
  void run() {
    // Two endings are possible. When the screen returns by itself, its result is checked; when it
    // asks for a key after the last scripted one, the exception lands here and only the flag
    // records it. The flag is set but never cleared, so a test that calls run() again after such a
    // stop must reset it first.
    try {
      EXPECT_EQ(runFormatSetup(app), Next::kRestart);
    } catch (const platform::ScriptExhausted&) {
      stoppedWaiting = true;
    }
  }
  std::string text(int row, int col, int n) { return rig.console.textAt(row, col, n); }
  int attr(int row, int col) { return rig.console.attrAt(row, col); }
  platform::HeadlessConsole& keys() { return rig.console; }

  // A catalog BOOKS with line 1 of length 10, line 2 of 5 and two entries.
  void writeBooks() {
    rig.writeFile("PELLMONT.SET", settingsFileBytes("BOOKS", 2));
    Entry a = entryOf({"ABCDEFGHIJ", "1999"});
    a.next = 2;
    a.previous = 1;
    a.memo = 3;
    Entry b = entryOf({"SHORT", "12345"}, kStatusDeleted);
    b.next = 2;
    b.previous = 1;
    // Each line is given as title, code and length. Code 2 is a plain line, 3 an indexed one, 4 a
    // value line and 5 both, so TITLE is indexed and YEAR is a value line.
    writeCatalog(rig.files, "BOOKS", catalogShape({{"TITLE", 3, 10}, {"YEAR", 4, 5}}, {a, b}));
  }

  // Must stay declared before app, which is built from it and has to be destroyed first.
  platform::HeadlessPlatform rig;
  App app{rig.platform};
  bool stoppedWaiting = false;
};

// Neither a settings nor a catalog file exists here, so the name falls back to CATALOG. With all
// lengths 0 the end mark sits in column 16, right after the marker in column 15, and the estimate
// is shown as 0 instead of 1,000,000 / 17.
TEST_F(FormatSetupTest, NewCatalogShowsDefaultTitlesNoLengthsAndAZeroEstimate) {
  run();
  ASSERT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(1, 1, 27), "\xB1\xB1\xB1\xB1\xB1 SETUP CATALOG FORMAT ");
  EXPECT_EQ(text(1, 35, 19), " FILENAME: CATALOG ");
  EXPECT_EQ(text(3, 1, 16), "LINE 1        \x11\x10");
  EXPECT_EQ(text(11, 1, 14), "LINE 9        ");
  EXPECT_EQ(text(23, 1, 14), "LINE 21       ");
  EXPECT_EQ(text(25, 1, 18), " F2 - [ TITLES   ]");
  EXPECT_EQ(text(25, 21, 11), " F3 - COPY ");
  EXPECT_EQ(text(25, 33, 11), " F5 - SAVE ");
  EXPECT_EQ(text(25, 45, 23), " EST:     0 ENTRIES/MB ");
  EXPECT_EQ(text(25, 69, 12), " F10 - EXIT ");
  EXPECT_EQ(attr(25, 21), 0x70) << "monochrome: reverse video";
  EXPECT_EQ(attr(3, 1), 0x70) << "the current title is shown in reverse";
  EXPECT_EQ(attr(4, 1), 0x07);
}

// The high half of an attribute is the background and the low half the text colour. Reverse turns
// 1F into 71: background 1 becomes the text colour, on grey 7.
TEST_F(FormatSetupTest, ColourSettingsGiveWhiteOnBlue) {
  rig.writeFile("PELLMONT.SET", settingsFileBytes("", 0, 3));
  run();
  EXPECT_EQ(attr(4, 1), 0x1F);
  EXPECT_EQ(attr(4, 15), 0x1E) << "markers in the highlight colour";
  EXPECT_EQ(attr(25, 21), 0x71) << "reverse: the blue background on grey";
}

TEST_F(FormatSetupTest, StoredFormatShowsTitlesBarsMarkersAndEstimate) {
  writeBooks();
  run();
  EXPECT_EQ(text(1, 35, 17), " FILENAME: BOOKS ");
  // TITLE: indexed (marker 15), bar of 10 with "10" over its start, then 16.
  EXPECT_EQ(text(3, 1, 14), "TITLE         ");
  EXPECT_EQ(text(3, 15, 1), "\x0F");
  EXPECT_EQ(text(3, 16, 11), "10" + std::string(8, '\xDB') + "\x10");
  EXPECT_EQ(attr(3, 16), 0x70) << "the length in reverse";
  // YEAR: a value line: marker 240 after the bar.
  EXPECT_EQ(text(4, 16, 6), " 5\xDB\xDB\xDB\xF0");
  // T = 17 + 10 + 5 + 45 = 77; the full drawing shows 1,000,000 / T.
  EXPECT_EQ(text(25, 45, 23), " EST:12,987 ENTRIES/MB ");
}

TEST_F(FormatSetupTest, AtMostElevenPlainIndexedLinesAreHonouredAndCode5AlwaysIs) {
  CatalogShape shape;
  for (size_t i = 1; i <= 12; ++i) shape.lines[i] = {"IDX", 3};
  shape.lines[13] = {"VALUE IDX", 5};
  rig.writeFile("CATALOG.SET", formatFileBytes(shape));
  run();
  for (int n = 1; n <= 11; ++n) EXPECT_EQ(text(n + 2, 15, 1), "\x0F") << "line " << n;
  EXPECT_EQ(text(14, 15, 1), "\x11") << "the twelfth code-3 line is plain";
  EXPECT_EQ(text(15, 15, 1), "\x0F") << "code 5 stays indexed";
}

struct LengthCase {
  const char* typed;
  int length;
  const char* shown;
};

class LengthTyping : public FormatSetupTest, public ::testing::WithParamInterface<LengthCase> {};

// No Enter follows the typing, so the field shows its value as it is typed.
TEST_P(LengthTyping, LastTwoCharactersCappedAt64) {
  keys().extended(key::kF2).type(GetParam().typed);
  run();
  EXPECT_EQ(text(3, 16, 2), GetParam().shown);
  EXPECT_EQ(text(25, 7, 13), "[ LENGTHS  ] ");
}

// F5 straight after the digits must take over the unfinished length. A record is the length plus
// 17 but at least 54 bytes: 64 gives 81, 40 gives 57, and 23 gives 40, raised to 54.
TEST_P(LengthTyping, SavedIntoTheHeader) {
  keys().extended(key::kF2).type(GetParam().typed).extended(key::kF5);
  run();
  auto back = readEntries(rig.readFile("CATALOG.DAT"));
  EXPECT_EQ(back.length[1], GetParam().length);
  EXPECT_EQ(back.recordLength, std::max(GetParam().length + 17, 54));
}

// The cut to two characters comes before the cap: "640" becomes 40, not 64, while "99" is capped
// to 64. Text that is no number, and a negative one, give 0.
INSTANTIATE_TEST_SUITE_P(Lengths, LengthTyping,
                         ::testing::Values(LengthCase{"123", 23, "23"}, LengthCase{"99", 64, "64"},
                                           LengthCase{"a", 0, " 0"}, LengthCase{"7", 7, " 7"},
                                           LengthCase{"-5", 0, " 0"}, LengthCase{"640", 40, "40"}));

TEST_F(FormatSetupTest, EnterFinishesALengthAndDrawsItsBar) {
  keys().extended(key::kF2).type("3").key(kEnter).type("1").key(kEnter);
  run();
  EXPECT_EQ(text(3, 16, 4), " 3\xDB\x10");
  EXPECT_EQ(text(4, 16, 4), " 1\x10 ") << "a bar of one has a blank after it, under the length";
  // T = 17 + 3 + 1 = 21; after a change the estimate is 1,000,000 / (T + 17).
  EXPECT_EQ(text(25, 45, 23), " EST:26,316 ENTRIES/MB ");
}

TEST_F(FormatSetupTest, TitlesReplaceAppendAndMoveOnAtFourteenCharacters) {
  keys().type("BOOK TITLE").key(kEnter);  // line 1
  keys().type("ABCDEFGHIJKLMNOP");        // 14 on line 2, "OP" on line 3
  keys().extended(key::kDown).key(std::string(1, key::kBackspace)).type("XY");  // line 4
  keys().extended(key::kF5);
  run();
  std::string set = rig.readFile("CATALOG.SET");
  EXPECT_EQ(set.substr(0, 14), "BOOK TITLE    ");
  EXPECT_EQ(set.substr(16, 14), "ABCDEFGHIJKLMN");
  EXPECT_EQ(set.substr(32, 14), "OP            ");
  EXPECT_EQ(set.substr(48, 14), "LINE XY       ") << "after Backspace, typing appends";
  EXPECT_EQ(set.substr(64, 14), "LINE 5        ");
  for (int n = 1; n <= 21; ++n) {
    EXPECT_EQ(set[static_cast<size_t>(n * 16 - 2)], 2) << "every line gets a code, line " << n;
  }
}

TEST_F(FormatSetupTest, UpAndDownWrapBetweenLineOneAndTwentyOne) {
  keys().extended(key::kUp).type("LAST").key(kEnter).type("FIRST").extended(key::kF5);
  run();
  std::string set = rig.readFile("CATALOG.SET");
  EXPECT_EQ(set.substr(20 * 16, 4), "LAST");
  EXPECT_EQ(set.substr(0, 5), "FIRST");
}

TEST_F(FormatSetupTest, IndexingAndValueFlagsNeedALength) {
  // Line 1 gets length 5; then in INDEXING Enter on line 1 and (after Down) on line 2;
  // in VALUE Enter on line 2 (length 0) and, after Up, on line 1.
  keys().extended(key::kF2).type("5").extended(key::kF2).key(kEnter);
  keys().extended(key::kDown).key(kEnter);
  keys().extended(key::kF2).key(kEnter).extended(key::kUp).key(kEnter);
  run();
  EXPECT_EQ(text(3, 15, 1), "\x0F");
  EXPECT_EQ(text(3, 16, 8), " 5\xDB\xDB\xDB\xF0  ");
  EXPECT_EQ(text(4, 15, 3), "\x11\x10 ") << "length 0: Enter changes nothing";
  // T = 17 + 5 + 45 = 67.
  EXPECT_EQ(text(25, 45, 23), " EST:11,905 ENTRIES/MB ");
}

TEST_F(FormatSetupTest, SavedCodesCombineTheFlags) {
  keys().extended(key::kF2).type("5").key(kEnter).type("5").key(kEnter).type("5").key(kEnter);
  keys().extended(key::kF2).extended(key::kUp).key(kEnter);  // line 3 indexed
  keys().extended(key::kUp).key(kEnter);                     // line 2 indexed
  keys().extended(key::kF2);                                 // VALUE, still line 2
  keys().key(kEnter).extended(key::kDown).key(kEnter);       // lines 2 and 3 value lines
  keys().extended(key::kF5);
  run();
  std::string set = rig.readFile("CATALOG.SET");
  EXPECT_EQ(set[14], 2);
  EXPECT_EQ(set[30], 5);
  EXPECT_EQ(set[46], 5);
  EXPECT_EQ(set[62], 2);
}

TEST_F(FormatSetupTest, MouseChangesModeMovesAndTogglesAndRightClickLeavesUnsaved) {
  // A click on the F2 part of the key bar steps the mode on, as the key does, so the second such
  // click moves from LENGTHS to INDEXING.
  keys().clickCell(25, 5);             // LENGTHS
  keys().clickCell(10, 40).type("8");  // line 8 becomes current, length 8
  keys().clickCell(25, 10);            // INDEXING
  keys().clickCell(10, 2);             // toggles line 8, line 8 stays current
  keys().clickCell(25, 50);            // the estimate: nothing
  run();
  EXPECT_EQ(text(25, 7, 13), "[ INDEXING ] ");
  EXPECT_EQ(text(10, 15, 3), "\x0F 8");
  keys().clickCell(12, 1, 2);
  // The first run ended by running out of keys, so the flag is cleared to show that the right
  // click makes the second one return.
  stoppedWaiting = false;
  run();
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(rig.readFile("CATALOG.DAT"), std::string()) << "nothing saved";
}

// Column 35 lies in the F5 text (33 to 43) and column 75 in the F10 text (69 to 80).
TEST_F(FormatSetupTest, ClicksOnTheKeyBarSaveAndExit) {
  keys().extended(key::kF2).type("12").clickCell(25, 35);
  run();
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(readEntries(rig.readFile("CATALOG.DAT")).length[1], 12);
  keys().extended(key::kF2).type("20").clickCell(25, 75);
  run();
  EXPECT_EQ(readEntries(rig.readFile("CATALOG.DAT")).length[1], 12) << "F10 area: no save";
}

TEST_F(FormatSetupTest, UnchangedLengthsNeverTouchTheEntries) {
  writeBooks();
  std::string before = rig.readFile("BOOKS.DAT");
  keys().type("NAME").extended(key::kF5);
  run();
  EXPECT_EQ(rig.readFile("BOOKS.DAT"), before);
  EXPECT_EQ(rig.readFile("BOOKS.SET").substr(0, 14), "NAME          ");
  EXPECT_FALSE(rig.fileExists("LINELGTH.DAT"));
}

TEST_F(FormatSetupTest, ChangedLengthsWithoutEntriesRewriteOnlyTheHeader) {
  // The count is 0 although bytes follow the 54-byte header. They must stay in place: with no
  // entries counted, the header is changed in the existing file and no work file is made.
  rig.writeFile("CATALOG.DAT",
                entriesFileBytes(catalogShape({{"", 0, 10}})) + std::string(54, 'x'));
  keys().extended(key::kF2).type("20").extended(key::kF5);
  run();
  std::string after = rig.readFile("CATALOG.DAT");
  auto back = readEntries(after);
  EXPECT_EQ(back.length[1], 20);
  EXPECT_EQ(back.recordLength, 54);
  EXPECT_EQ(after.substr(54), std::string(54, 'x'));
  EXPECT_FALSE(rig.fileExists("LINELGTH.DAT"));
}

// The new record needs 17 + 4 + 8 + 3 = 32 bytes and so stays at the minimum of 54. Text is cut or
// padded at its right end, and the links, memo and status must come through unchanged.
TEST_F(FormatSetupTest, ShorteningCutsAndLengtheningPadsEveryEntry) {
  writeBooks();
  // Line 1: 10 -> 4; line 2: 5 -> 8; line 3: 0 -> 3.
  keys().extended(key::kF2).type("4").key(kEnter).type("8").key(kEnter).type("3");
  keys().extended(key::kF5);
  run();
  auto back = readEntries(rig.readFile("BOOKS.DAT"));
  EXPECT_EQ(back.count, 2);
  EXPECT_EQ(back.length[1], 4);
  EXPECT_EQ(back.length[2], 8);
  EXPECT_EQ(back.length[3], 3);
  EXPECT_EQ(back.recordLength, 54);
  ASSERT_GE(back.entries.size(), 2u);
  EXPECT_EQ(back.entries[0].line[1], "ABCD");
  EXPECT_EQ(back.entries[0].line[2], "1999    ");
  EXPECT_EQ(back.entries[0].line[3], "   ");
  EXPECT_EQ(back.entries[0].status, 2);
  EXPECT_EQ(back.entries[0].next, 2);
  EXPECT_EQ(back.entries[0].previous, 1);
  EXPECT_EQ(back.entries[0].memo, 3);
  EXPECT_EQ(back.entries[1].status, 9) << "a deleted entry is copied as it is";
  EXPECT_EQ(back.entries[1].line[1], "SHOR");
  EXPECT_EQ(back.entries[1].line[2], "12345   ");
  EXPECT_FALSE(rig.fileExists("LINELGTH.DAT")) << "the work file became the entries file";
}

// Esc is already queued when F5 starts the rewrite. The entries go to LINELGTH.DAT first and that
// file takes the old one's place only when complete, so stopping leaves BOOKS.DAT byte for byte as
// it was, with the work file beside it.
TEST_F(FormatSetupTest, EscDuringTheAdjustmentLeavesTheOldEntries) {
  writeBooks();
  std::string before = rig.readFile("BOOKS.DAT");
  keys().extended(key::kF2).type("4").extended(key::kF5).key(kEsc);
  run();
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(rig.readFile("BOOKS.DAT"), before);
  EXPECT_TRUE(rig.fileExists("LINELGTH.DAT"));
  EXPECT_EQ(rig.readFile("BOOKS.SET")[14], 3) << "the format file is already written";
}

TEST_F(FormatSetupTest, LockTopCaseAndLeadingSymbolSettingsSurvive) {
  // Builds a record in the same layout as a line's: title in bytes 0 to 13, code in 14 and 15.
  auto record = [](const std::string& title, int code) {
    RecordBuffer r(16, ' ');
    putText(r, 0, 14, title);
    putInt16(r, 14, code);
    return r;
  };
  CatalogShape shape;
  shape.formatRecordCount = kLineCount;
  shape.formatRecords = {{kLockTopRecord, record("Lock Top", 2)},
                         {kCaseRecord, record("Case Set", 1)},
                         {kSortFlagRecord, record("", 1)}};
  rig.writeFile("CATALOG.SET", formatFileBytes(shape));
  std::string before = rig.readFile("CATALOG.SET");
  // Saving and leaving without a save must both keep the records after the 21 lines. The
  // comparison starts at 21 * 16 = 336, since F5 may rewrite the line records before that.
  for (int pass = 0; pass < 2; ++pass) {
    keys().extended(pass == 0 ? key::kF5 : key::kF10);
    run();
    std::string after = rig.readFile("CATALOG.SET");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(21 * 16), before.substr(21 * 16)) << "pass " << pass;
  }
}

// The name typed, the words that follow it on row 10, and the reason on row 11.
struct CopyCase {
  const char* name;
  const char* first;
  const char* second;
};

class CopyRefusals : public FormatSetupTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyRefusals, ShowTheReasonAndKeepTheCatalog) {
  // Written for each case, though only the name FULL meets it; one entry is enough to refuse the
  // name.
  rig.writeFile("FULL.DAT", entriesFileBytes(catalogShape({{"", 0, 5}}, {entryOf({})})));
  keys().extended(key::kF3).type(GetParam().name).key(kEnter);
  run();
  ASSERT_TRUE(stoppedWaiting) << "waits for a key under the message";
  EXPECT_EQ(text(10, 10, 60), fitText(std::string(GetParam().name) + GetParam().first, 60));
  EXPECT_EQ(text(11, 10, 50), fitText(GetParam().second, 50));
  EXPECT_EQ(text(12, 10, 16), "Push any key... ");
  EXPECT_EQ(rig.readFile("PELLMONT.SET").find(GetParam().name), std::string::npos)
      << "the current catalog is unchanged";
}

// BOOK2 and BOOK.X fail the letters rule, the asterisk gets a message of its own, and FULL is a
// well-formed name refused for its entries.
INSTANTIATE_TEST_SUITE_P(
    Copy, CopyRefusals,
    ::testing::Values(CopyCase{"BOOK2", " has been entered as the catalog name.",
                               "Only letters may be included in a catalog name."},
                      CopyCase{"BOOK.X", " has been entered as the catalog name.",
                               "Only letters may be included in a catalog name."},
                      CopyCase{"BO*K", " has been entered as the catalog name.",
                               "This is not a valid catalog name."},
                      CopyCase{"FULL", " has been entered as the filename.",
                               "This is an existing catalog name that has entries."}));

// Zero is accepted in a name although BOOK2 is refused. The copy takes over titles and lengths but
// no entries, so BOOK0.DAT has a count of 0, and the settings file names the new catalog.
TEST_F(FormatSetupTest, CopyUnderANameWithZeroSwitchesTheCatalogAndSavesThere) {
  writeBooks();
  std::string books = rig.readFile("BOOKS.DAT");
  keys().extended(key::kF3).type("BOOK0").key(kEnter);
  keys().extended(key::kF5);
  run();
  EXPECT_EQ(text(1, 35, 17), " FILENAME: BOOK0 ");
  std::string settings = rig.readFile("PELLMONT.SET");
  EXPECT_EQ(settings.substr(42, 6), "BOOK0 ");
  EXPECT_EQ(settings[82], 2);
  EXPECT_EQ(rig.readFile("BOOKS.DAT"), books) << "the old catalog is left alone";
  auto copy = readEntries(rig.readFile("BOOK0.DAT"));
  EXPECT_EQ(copy.count, 0);
  EXPECT_EQ(copy.length[1], 10);
  EXPECT_EQ(copy.length[2], 5);
  EXPECT_EQ(rig.readFile("BOOK0.SET").substr(0, 5), "TITLE");
}

// F10 works again after Esc, which shows that Esc closed only the name field and not the whole
// screen.
TEST_F(FormatSetupTest, EscInTheCopyFieldGoesBackToTheScreen) {
  keys().extended(key::kF3).type("NEW").key(kEsc).extended(key::kF10);
  run();
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_FALSE(rig.fileExists("NEW.SET"));
}

}  // namespace
}  // namespace vlm::utilities
