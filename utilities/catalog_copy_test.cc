/*
 * Runs the catalog copy from typed keys and mouse clicks through to the files and the screen it
 * leaves. Each test writes its catalogs, queues the whole input on the scripted console, file
 * choices first, and only then starts the copy, which takes its input from that queue. The results
 * are checked three ways: against whole files built from a CatalogShape, against entries read
 * back, and against the text and colours left on the screen. A run that needs more input than was
 * queued sets stoppedWaiting, so that flag tells a finished copy from one stuck at a question.
 */
#include "utilities/catalog_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frame/startup.h"
#include "frame/state/next.h"
#include "index/index_names.h"
#include "platform/keys.h"
#include "tests/support/entries_read_back.h"
#include "utilities/catalog_utility.h"
#include "utilities/maintenance_test_rig.h"

namespace vlm::utilities {
namespace {

using testing::kEnterKey;
using testing::kEscKey;
using testing::kF6Key;

// The format file records 1..21 as the copy writes them for a new target.
std::string newFormat(const std::vector<std::string>& titles) {
  CatalogShape shape;
  shape.formatRecordCount = kLineCount;
  for (int n = 1; n <= kLineCount; ++n) {
    size_t i = static_cast<size_t>(n - 1);
    shape.lines[static_cast<size_t>(n)] = {i < titles.size() ? titles[i] : "NOT SET", 2};
  }
  return formatFileBytes(shape);
}

class CopyTest : public testing::MaintenanceRig {
 protected:
  void writeCatalog(const std::string& name, const CatalogShape& shape) {
    // The qualifier is needed: a plain writeCatalog would find this method, which hides the
    // function of the same name in the namespace.
    vlm::writeCatalog(rig.files, name, shape);
  }
  // Types the source and the target (ESC leaves each pick list for the typed entry).
  void choose(const std::string& source, const std::string& target) {
    // The order matters: the copy asks for the source first, and both answers wait in one queue.
    rig.console.key(kEscKey).type(source).key(kEnterKey);
    rig.console.key(kEscKey).type(target).key(kEnterKey);
  }
  // kCopySource makes the copy ask for both catalogs, so two answers must be queued before this is
  // called. With another code the source would be the current catalog and the first answer would
  // be taken as the target.
  Next copy() {
    return run([](App& a) { return runCatalogUtility(a, kCopySource); });
  }
  // 0x70 is black on light grey, which marks the current row of the line list.
  bool reverseAt(int row, int column) { return rig.console.attrAt(row, column) == 0x70; }

  // Three entries, the second deleted, each with chain and memo numbers.
  std::vector<Entry> threeEntries() {
    std::vector<Entry> e = {entryOf({"CASABLANCA", "1942"}), entryOf({"METROPOLIS", "1927"}, 9),
                            entryOf({"ZULU", "1964"})};
    for (size_t i = 0; i < e.size(); ++i) {
      e[i].line[3] = "B" + std::to_string(i);
      // The three entries get next 2, 3, 4 and previous 0, 1, 2, so a copy that carried the links
      // over would differ from the expected bytes.
      e[i].next = static_cast<int32_t>(i + 2);
      e[i].previous = static_cast<int32_t>(i);
      e[i].memo = 7;
    }
    return e;
  }
  // The entries as a copy writes them: no chain, no memo.
  static std::vector<Entry> copied(std::vector<Entry> e) {
    // Only the links and the memo are cleared. The deleted mark stays, so a deleted entry is
    // expected in the copy, still deleted and still counted.
    for (auto& t : e) t.next = t.previous = t.memo = 0;
    return e;
  }
};

// Covers the whole path for a new target: its format file, its entries file, the work files gone
// and the screen as it stands at the end. The third source line has a title but the code 0, so the
// copy treats it as not set, yet its length of 4 is kept.
TEST_F(CopyTest, IntoANewNameMakesTheCatalogWithTheSourceFormat) {
  // 10 + 5 + 4 characters: 17 + 19 is below 54, so the record length is 54.
  CatalogShape src =
      catalogShape({{"TITLE", 3, 10}, {"YEAR", 2, 5}, {"UNSET", 0, 4}}, threeEntries());
  writeCatalog("SRC", src);
  choose("SRC", "NEW");
  rig.console.key(kF6Key);
  EXPECT_EQ(copy(), Next::kReload);
  EXPECT_FALSE(stoppedWaiting);

  EXPECT_EQ(rig.readFile("NEW.SET"), newFormat({"TITLE", "YEAR"}))
      << "the source titles, every line a plain text line";
  EXPECT_EQ(rig.readFile("SRC.DAT"), entriesFileBytes(src)) << "the source is read";
  // Titles are not part of this comparison: the source's own shape, with links and memos cleared,
  // must give the new entries file byte for byte, header included.
  src.entries = copied(src.entries);
  EXPECT_EQ(rig.readFile("NEW.DAT"), entriesFileBytes(src));
  EXPECT_FALSE(rig.fileExists("NEW.SE$"));
  EXPECT_FALSE(rig.fileExists("NEW.DA$"));

  EXPECT_EQ(text(1, 2, 10), "From - SRC");
  EXPECT_EQ(text(1, 46, 8), "To - NEW");
  // Line n stands on row n + 2, so line A is on row 3 and line C on row 5. The source fills the
  // left half and the target starts at column 45.
  EXPECT_EQ(text(3, 1, 40), "A  TITLE             10-----------------");
  EXPECT_EQ(text(5, 1, 23), "C  NOT SET           4 ");
  EXPECT_EQ(text(3, 45, 24), "A  TITLE            10  ");
  EXPECT_EQ(text(24, 10, 17), "        3 entries");
  EXPECT_EQ(text(24, 55, 17), "        3 entries");
  EXPECT_EQ(text(25, 30, 20), "  COPYING CATALOG   ");
}

// The target the user types names the files that opening that name later reads: the
// program's own names for a catalog, a space or an extension of the name proper cut off.
TEST_F(CopyTest, TheTypedTargetIsTheCatalogALaterOpenOfItsNameReads) {
  ASSERT_TRUE(rig.files.makeDirectory("OLD.V1").ok());
  std::filesystem::create_directories(rig.path("A/COLL"));
  rig.files.mapDrive('A', rig.path("A"));
  writeCatalog("SRC", catalogShape({{"TITLE", 2, 10}}, threeEntries()));
  struct Case {
    const char* typed;
    const char* shown;  // the target as the copy screen names it
    const char* dataFile;
  } cases[] = {
      {"NEW", "NEW", "NEW.DAT"},
      {"A:\\COLL\\NEW", "A:\\COLL\\NEW", "A:\\COLL\\NEW.DAT"},
      {"OLD.V1\\NEW", "OLD.V1\\NEW", "OLD.V1\\NEW.DAT"},  // a dot in a folder's name stays
      {"NEW.CAT", "NEW", "NEW.DAT"},
      {"MY CAT", "MY", "MY.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    choose("SRC", c.typed);
    rig.console.key(kF6Key);
    EXPECT_EQ(copy(), Next::kReload);
    // The byte 0xB2 is what the screen has right behind the name. With it in the comparison, "NEW"
    // passes but "NEW.CAT" would not.
    const std::string shown = std::string("To - ") + c.shown + "\xB2";
    EXPECT_EQ(text(1, 46, static_cast<int>(shown.size())), shown);
    ASSERT_TRUE(rig.files.exists(c.dataFile));

    // Takes the names the way opening the typed name does, so the copy and a later open are held
    // to the same file.
    ProgramState later;
    setCatalogFileNames(later, c.typed);
    EXPECT_EQ(later.dataFileName, c.dataFile);
    OpenCatalog files;
    CatalogDescription catalog;
    readCatalog(files, rig.files, later.formatFileName, later.dataFileName, catalog);
    EXPECT_EQ(catalog.entryCount, 3);
    EXPECT_EQ(catalog.lineTitle[1], "TITLE         ");
    EXPECT_EQ(files.readEntry(1).line[1], "CASABLANCA");
    files.close();
    // "NEW" and "NEW.CAT" lead to the same files. Left in place, they would make the later case
    // append to an existing target and find 6 entries instead of 3.
    rig.files.remove(later.formatFileName);
    rig.files.remove(later.dataFileName);
  }
  EXPECT_FALSE(rig.fileExists("MY CAT.DAT"));
  EXPECT_FALSE(rig.fileExists("NEW.CAT.DAT"));
}

// The letter exchanges the source lines of two rows and moves the highlight to the letter's row.
// For "Ca", C swaps rows A and C and stands on C, then a swaps them back and stands on A. Small
// and capital letters do the same.
TEST_F(CopyTest, ALetterSwapsTheCurrentRowWithItsRow) {
  const CatalogShape one = catalogShape({{"ONE", 2, 6}, {"TWO", 2, 6}, {"THREE", 2, 6}},
                                        {entryOf({"FIRST", "SECOND", "THIRD"})});
  CatalogShape empty = one;
  empty.entries.clear();
  struct Case {
    const char* keys;
    int highlighted;  // row of the current line
    const char* line1;
    const char* line3;
  } cases[] = {
      {"C", 3, "THIRD ", "FIRST "},
      {"Ca", 1, "FIRST ", "THIRD "},  // back on row A, the swap undone
      {"cc", 3, "THIRD ", "FIRST "},  // C on row C swaps nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    writeCatalog("SRC", one);
    // Written again for each case, since the copy before it added an entry to the target.
    writeCatalog("TGT", empty);
    choose("SRC", "TGT");
    rig.console.type(c.keys).key(kF6Key);
    copy();
    auto back = readEntries(rig.readFile("TGT.DAT"));
    ASSERT_EQ(back.count, 1);
    EXPECT_EQ(back.entries[0].line[1], c.line1);
    EXPECT_EQ(back.entries[0].line[3], c.line3);
    EXPECT_EQ(back.entries[0].line[2], "SECOND");
    EXPECT_TRUE(reverseAt(c.highlighted + 2, 1));
    // Of rows A and C, the one that is not current must have lost its highlight: row 3 when C is
    // current, row 5 when A is.
    EXPECT_FALSE(reverseAt((c.highlighted == 1 ? 3 : 1) + 2, 1));
    // Column 4 of row 3 holds the source title now paired with target line A, so it reads THREE
    // after a swap and ONE without one.
    EXPECT_EQ(text(3, 4, 5), std::string(c.line1) == "FIRST " ? "ONE  " : "THREE");
  }
}

TEST_F(CopyTest, AClickOnARowMovesThereAndAHeldClickSwaps) {
  const CatalogShape one = catalogShape({{"ONE", 2, 6}, {"TWO", 2, 6}, {"THREE", 2, 6}},
                                        {entryOf({"FIRST", "SECOND", "THIRD"})});
  CatalogShape empty = one;
  empty.entries.clear();
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "clicked");
    writeCatalog("SRC", one);
    writeCatalog("TGT", empty);
    choose("SRC", "TGT");
    // Row 5 is line C; the button goes up after the four ticks only when it is held.
    int x = 10 * 8, y = (5 - 1) * 8;
    // The pixels are cells of 8 by 8, so x = 80 and y = 32 fall on row 5. Both kinds of click make
    // line C current, but only the held one also swaps it with line A, the current row at the
    // start.
    if (held) {
      rig.console.mouseAt(x, y, 1).key(kF6Key);
    } else {
      rig.console.clickPixel(x, y).key(kF6Key);
    }
    copy();
    auto back = readEntries(rig.readFile("TGT.DAT"));
    ASSERT_EQ(back.count, 1);
    EXPECT_EQ(back.entries[0].line[1], held ? "THIRD " : "FIRST ");
    EXPECT_TRUE(reverseAt(5, 1)) << "line C is current";
    EXPECT_FALSE(reverseAt(3, 1));
  }
}

// Line A goes from 30 characters into 20, so its target row turns red with an arrow at column 69,
// and the text loses its last 10 characters. Line B goes from 5 into 9: no mark, and the text is
// filled up with spaces.
TEST_F(CopyTest, ALongerSourceLineIsMarkedAndCut) {
  std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  writeCatalog("SRC", catalogShape({{"LONG", 2, 30}, {"SHORT", 2, 5}}, {entryOf({thirty, "XY"})}));
  writeCatalog("TGT", catalogShape({{"CUT", 2, 20}, {"WIDE", 2, 9}}));
  choose("SRC", "TGT");
  rig.console.key(kF6Key);
  copy();
  // The upper four bits of an attribute are the background colour, and 4 is red.
  EXPECT_EQ(rig.console.attrAt(3, 48) >> 4, 4) << "red";
  EXPECT_EQ(rig.console.attrAt(3, 65) >> 4, 4);
  EXPECT_EQ(text(3, 48, 22), "CUT              20  \x11");
  EXPECT_NE(rig.console.attrAt(4, 48) >> 4, 4);
  EXPECT_EQ(text(4, 69, 1), " ");
  auto back = readEntries(rig.readFile("TGT.DAT"));
  ASSERT_EQ(back.count, 1);
  EXPECT_EQ(back.entries[0].line[1], thirty.substr(0, 20));
  EXPECT_EQ(back.entries[0].line[2], "XY       ");
}

// The number of entries to copy is fixed before any is appended. Without that, the copy could go
// on reading what it had just written. Three entries become six: the first three keep their links
// and memos, the added three have none.
TEST_F(CopyTest, OntoItselfAppendsTheEntriesItHad) {
  CatalogShape src = catalogShape({{"TITLE", 2, 10}, {"", 0, 5}, {"", 0, 4}}, threeEntries());
  writeCatalog("SRC", src);
  choose("SRC", "SRC");
  rig.console.key(kF6Key);
  copy();
  for (auto& e : copied(threeEntries())) src.entries.push_back(e);
  EXPECT_EQ(rig.readFile("SRC.DAT"), entriesFileBytes(src));
  EXPECT_EQ(text(24, 55, 17), "        6 entries");
}

TEST_F(CopyTest, AppendingKeepsTheTargetAndRebuildsItsIndexes) {
  writeCatalog("SRC", catalogShape({{"TITLE", 2, 10}},
                                   {entryOf({"DELTA"}), entryOf({"ALPHA"}), entryOf({"CHARLIE"})}));
  writeCatalog("TGT", catalogShape({{"NAME", 3, 8}}, {entryOf({"BRAVO"}), entryOf({"ECHO"})}));
  rig.writeFile(indexFileName("TGT", 1), "stale");
  choose("SRC", "TGT");
  rig.console.key(kF6Key);
  copy();
  auto back = readEntries(rig.readFile("TGT.DAT"));
  ASSERT_EQ(back.count, 5);
  ASSERT_EQ(back.entries.size(), 5u);
  EXPECT_EQ(back.entries[0].line[1], "BRAVO   ");
  EXPECT_EQ(back.entries[2].line[1], "DELTA   ");
  auto keys = indexKeys(indexFileName("TGT", 1));
  // Each pair is a key, as wide as the target's line of 8, and its entry number. BRAVO and ECHO
  // keep 1 and 2, and the copied entries follow in source order as 3, 4 and 5.
  std::vector<std::pair<std::string, int>> want = {
      {"ALPHA   ", 4}, {"BRAVO   ", 1}, {"CHARLIE ", 5}, {"DELTA   ", 3}, {"ECHO    ", 2}};
  EXPECT_EQ(keys, want) << "an index search finds every entry, the copied ones too";
}

// The target's entries file is there but its header is not valid, so the copy handles it as a new
// target. The line records of its format file are replaced by the source's, while the report
// format record behind them is kept.
TEST_F(CopyTest, ATargetWithoutAValidHeaderIsMadeAnewKeepingItsSettings) {
  CatalogShape src = catalogShape({{"TITLE", 2, 10}, {"YEAR", 2, 5}, {"", 0, 4}}, threeEntries());
  writeCatalog("SRC", src);
  RecordBuffer report(16, 0);
  putText(report, 0, 14, "MYREPORT");
  putInt16(report, 14, 2);
  CatalogShape old = catalogShape({{"OLD", 3}});
  old.formatRecordCount = kLineCount;
  old.formatRecords = {{kReportFormatRecord, report}};
  rig.writeFile("TGT.SET", formatFileBytes(old));
  // Header with a record length of 20: not a catalog's.
  RecordBuffer header(54, 0);
  putInt16(header, 46, 20);
  rig.writeFile("TGT.DAT", std::string(header.begin(), header.end()));
  choose("SRC", "TGT");
  rig.console.key(kF6Key);
  copy();
  std::string set = rig.readFile("TGT.SET");
  // 21 line records and the report format record, 16 bytes each.
  ASSERT_EQ(set.size(), 22u * 16);
  EXPECT_EQ(set.substr(0, 21 * 16), newFormat({"TITLE", "YEAR"}));
  EXPECT_EQ(set.substr(21 * 16), std::string(report.begin(), report.end()));
  src.entries = copied(src.entries);
  EXPECT_EQ(rig.readFile("TGT.DAT"), entriesFileBytes(src));
}

TEST_F(CopyTest, AMissingSourceIsReportedAndChosenAgain) {
  writeCatalog("SRC", catalogShape({{"TITLE", 2, 10}}, {entryOf({"ONLY"})}));
  rig.console.key(kEscKey).type("NOPE").key(kEnterKey);
  copy();
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(23, 5, 47), "Can't find the selected file.  Push any key... ");

  stoppedWaiting = false;
  // The first run ended at the message for want of a key. Here "x" answers it, and the source is
  // then asked for again.
  rig.console.key(kEscKey).type("NOPE").key(kEnterKey).key("x");
  choose("SRC", "NEW");
  rig.console.key(kF6Key);
  EXPECT_EQ(copy(), Next::kReload);
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(readEntries(rig.readFile("NEW.DAT")).count, 1);
}

// The ESC is already waiting when copying begins, yet 512 entries are copied before it is
// answered. Y keeps those 512 as a complete catalog, and n goes on to all 1500.
TEST_F(CopyTest, EscWhileCopyingAsksAndYesKeepsTheEntriesCopied) {
  CatalogShape many = catalogShape({{"TITLE", 2, 10}});
  for (int n = 1; n <= 1500; ++n) many.entries.push_back(entryOf({"E" + std::to_string(n)}));
  writeCatalog("SRC", many);
  for (const char* answer : {"Y", "n"}) {
    SCOPED_TRACE(answer);
    // Empty files have no valid header, so each round starts with a new target instead of
    // appending to the entries of the round before.
    rig.writeFile("NEW.DAT", "");
    rig.writeFile("NEW.SET", "");
    choose("SRC", "NEW");
    rig.console.key(kF6Key).key(kEscKey).key(answer);
    copy();
    EXPECT_FALSE(stoppedWaiting);
    EXPECT_EQ(text(25, 1, 27),
              std::string(answer) == "Y" ? "Do you want to quit (Y/N)? " : std::string(27, ' '));
    auto back = readEntries(rig.readFile("NEW.DAT"));
    int want = std::string(answer) == "Y" ? 512 : 1500;
    EXPECT_EQ(back.count, want) << "the count covers the entries written";
    // Guards the index below. The file may hold more entries than its count says.
    ASSERT_GE(back.entries.size(), static_cast<size_t>(want));
    EXPECT_EQ(back.entries[static_cast<size_t>(want - 1)].line[1],
              fitText("E" + std::to_string(want), 10));
  }
}

TEST_F(CopyTest, TheMouseOnTheKeyBar) {
  std::array<int, kLineCount + 1> len{};
  len[1] = 10;
  writeCatalog("SRC", catalogShape({{"TITLE", 2, 10}}, {entryOf({"ONE"})}));
  struct Case {
    int row, column, button;
    int copiedCount;
  } cases[] = {{25, 31, 1, 1}, {25, 48, 1, 1}, {25, 60, 1, 0}, {10, 50, 2, 0}};
  // A left click on the key bar at column 31 or 48 starts the copying and one at column 60 leaves,
  // as does the right button away from the bar. Removing the files first makes the target new in
  // each round.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    rig.files.remove("NEW.DAT");
    rig.files.remove("NEW.SET");
    choose("SRC", "NEW");
    rig.console.clickCell(c.row, c.column, c.button);
    copy();
    EXPECT_FALSE(stoppedWaiting);
    EXPECT_TRUE(rig.console.scriptEmpty()) << "the click's release goes with it";
    if (c.copiedCount == 0) {
      // ESC leaves nothing: no target files, no work files.
      EXPECT_FALSE(rig.fileExists("NEW.DAT"));
      EXPECT_FALSE(rig.fileExists("NEW.SET"));
      EXPECT_FALSE(rig.fileExists("NEW.DA$"));
      EXPECT_FALSE(rig.fileExists("NEW.SE$"));
      continue;
    }
    auto back = readEntries(rig.readFile("NEW.DAT"));
    EXPECT_EQ(back.count, c.copiedCount);
    EXPECT_EQ(back.length, len);
  }
}

}  // namespace
}  // namespace vlm::utilities
