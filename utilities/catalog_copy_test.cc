#include "utilities/catalog_copy.h"

#include <gtest/gtest.h>

#include "frame/state/next.h"
#include "index/index_names.h"
#include "platform/keys.h"
#include "utilities/catalog_utility.h"
#include "utilities/maintenance_test_rig.h"

namespace vlm::utilities {
namespace {

using testing::entriesFile;
using testing::entryWith;
using testing::formatFile;
using testing::kEnterKey;
using testing::kEscKey;
using testing::kF6Key;
using testing::readEntries;
using testing::TestEntry;
using testing::TestLine;

std::array<int, 22> lengths(std::initializer_list<int> l) {
  std::array<int, 22> a{};
  int n = 1;
  for (int v : l) a[static_cast<size_t>(n++)] = v;
  return a;
}

// The format file records 1..21 as the copy writes them for a new target.
std::string newFormat(const std::vector<std::string>& titles) {
  std::vector<TestLine> lines;
  for (int n = 1; n <= 21; ++n) {
    size_t i = static_cast<size_t>(n - 1);
    lines.push_back({i < titles.size() ? titles[i] : "NOT SET", 2});
  }
  return formatFile(lines);
}

class CopyTest : public testing::MaintenanceRig {
 protected:
  void writeCatalog(const std::string& name, const std::vector<TestLine>& lines,
                    const std::array<int, 22>& length, const std::vector<TestEntry>& entries) {
    rig.writeFile(name + ".SET", formatFile(lines));
    rig.writeFile(name + ".DAT", entriesFile(length, entries));
  }
  // Types the source and the target (ESC leaves each pick list for the typed entry).
  void choose(const std::string& source, const std::string& target) {
    rig.console.key(kEscKey).type(source).key(kEnterKey);
    rig.console.key(kEscKey).type(target).key(kEnterKey);
  }
  Next copy() {
    return run([](App& a) { return runCatalogUtility(a, kCopySource); });
  }
  bool reverseAt(int row, int column) { return rig.console.attrAt(row, column) == 0x70; }

  // Three entries, the second deleted, each with chain and memo numbers.
  std::vector<TestEntry> threeEntries() {
    std::vector<TestEntry> e = {entryWith("CASABLANCA", "1942"), entryWith("METROPOLIS", "1927", 9),
                                entryWith("ZULU", "1964")};
    for (size_t i = 0; i < e.size(); ++i) {
      e[i].line[3] = "B" + std::to_string(i);
      e[i].next = static_cast<double>(i + 2);
      e[i].previous = static_cast<double>(i);
      e[i].memo = 7;
    }
    return e;
  }
  // The entries as a copy writes them: no chain, no memo.
  static std::vector<TestEntry> copied(std::vector<TestEntry> e) {
    for (auto& t : e) t.next = t.previous = t.memo = 0;
    return e;
  }
};

TEST_F(CopyTest, IntoANewNameMakesTheCatalogWithTheSourceFormat) {
  // 10 + 5 + 4 characters: 17 + 19 is below 54, so the record length is 54.
  auto len = lengths({10, 5, 4});
  writeCatalog("SRC", {{"TITLE", 3}, {"YEAR", 2}, {"UNSET", 0}}, len, threeEntries());
  choose("SRC", "NEW");
  rig.console.key(kF6Key);
  EXPECT_EQ(copy(), Next::kReload);
  EXPECT_FALSE(stoppedWaiting);

  EXPECT_EQ(rig.readFile("NEW.SET"), newFormat({"TITLE", "YEAR"}))
      << "the source titles, every line a plain text line";
  EXPECT_EQ(rig.readFile("NEW.DAT"), entriesFile(len, copied(threeEntries())));
  EXPECT_FALSE(rig.fileExists("NEW.SE$"));
  EXPECT_FALSE(rig.fileExists("NEW.DA$"));
  EXPECT_EQ(rig.readFile("SRC.DAT"), entriesFile(len, threeEntries())) << "the source is read";

  EXPECT_EQ(text(1, 2, 10), "From - SRC");
  EXPECT_EQ(text(1, 46, 8), "To - NEW");
  EXPECT_EQ(text(3, 1, 40), "A  TITLE             10-----------------");
  EXPECT_EQ(text(5, 1, 23), "C  NOT SET           4 ");
  EXPECT_EQ(text(3, 45, 24), "A  TITLE            10  ");
  EXPECT_EQ(text(24, 10, 17), "        3 entries");
  EXPECT_EQ(text(24, 55, 17), "        3 entries");
  EXPECT_EQ(text(25, 30, 20), "  COPYING CATALOG   ");
}

TEST_F(CopyTest, ALetterSwapsTheCurrentRowWithItsRow) {
  auto len = lengths({6, 6, 6});
  std::vector<TestEntry> one = {entryWith("FIRST", "SECOND")};
  one[0].line[3] = "THIRD";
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
    writeCatalog("SRC", {{"ONE", 2}, {"TWO", 2}, {"THREE", 2}}, len, one);
    writeCatalog("TGT", {{"ONE", 2}, {"TWO", 2}, {"THREE", 2}}, len, {});
    choose("SRC", "TGT");
    rig.console.type(c.keys).key(kF6Key);
    copy();
    auto back = readEntries(rig.readFile("TGT.DAT"));
    ASSERT_EQ(back.count, 1);
    EXPECT_EQ(back.entries[0].line[1], c.line1);
    EXPECT_EQ(back.entries[0].line[3], c.line3);
    EXPECT_EQ(back.entries[0].line[2], "SECOND");
    EXPECT_TRUE(reverseAt(c.highlighted + 2, 1));
    EXPECT_FALSE(reverseAt((c.highlighted == 1 ? 3 : 1) + 2, 1));
    EXPECT_EQ(text(3, 4, 5), std::string(c.line1) == "FIRST " ? "ONE  " : "THREE");
  }
}

TEST_F(CopyTest, AClickOnARowMovesThereAndAHeldClickSwaps) {
  auto len = lengths({6, 6, 6});
  std::vector<TestEntry> one = {entryWith("FIRST", "SECOND")};
  one[0].line[3] = "THIRD";
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "clicked");
    writeCatalog("SRC", {{"ONE", 2}, {"TWO", 2}, {"THREE", 2}}, len, one);
    writeCatalog("TGT", {{"ONE", 2}, {"TWO", 2}, {"THREE", 2}}, len, {});
    choose("SRC", "TGT");
    // Row 5 is line C; the button goes up after the four ticks only when it is held.
    int x = 10 * 8, y = (5 - 1) * 8;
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

TEST_F(CopyTest, ALongerSourceLineIsMarkedAndCut) {
  std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  writeCatalog("SRC", {{"LONG", 2}, {"SHORT", 2}}, lengths({30, 5}), {entryWith(thirty, "XY")});
  writeCatalog("TGT", {{"CUT", 2}, {"WIDE", 2}}, lengths({20, 9}), {});
  choose("SRC", "TGT");
  rig.console.key(kF6Key);
  copy();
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

TEST_F(CopyTest, OntoItselfAppendsTheEntriesItHad) {
  auto len = lengths({10, 5, 4});
  writeCatalog("SRC", {{"TITLE", 2}}, len, threeEntries());
  choose("SRC", "SRC");
  rig.console.key(kF6Key);
  copy();
  auto all = threeEntries();
  for (auto& e : copied(threeEntries())) all.push_back(e);
  EXPECT_EQ(rig.readFile("SRC.DAT"), entriesFile(len, all));
  EXPECT_EQ(text(24, 55, 17), "        6 entries");
}

TEST_F(CopyTest, AppendingKeepsTheTargetAndRebuildsItsIndexes) {
  writeCatalog("SRC", {{"TITLE", 2}}, lengths({10}),
               {entryWith("DELTA"), entryWith("ALPHA"), entryWith("CHARLIE")});
  std::vector<TestEntry> old = {entryWith("BRAVO"), entryWith("ECHO")};
  writeCatalog("TGT", {{"NAME", 3}}, lengths({8}), old);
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
  std::vector<std::pair<std::string, int>> want = {
      {"ALPHA   ", 4}, {"BRAVO   ", 1}, {"CHARLIE ", 5}, {"DELTA   ", 3}, {"ECHO    ", 2}};
  EXPECT_EQ(keys, want) << "an index search finds every entry, the copied ones too";
}

TEST_F(CopyTest, ATargetWithoutAValidHeaderIsMadeAnewKeepingItsSettings) {
  auto len = lengths({10, 5, 4});
  writeCatalog("SRC", {{"TITLE", 2}, {"YEAR", 2}}, len, threeEntries());
  RecordBuffer report(16, 0);
  putText(report, 0, 14, "MYREPORT");
  putInt16(report, 14, 2);
  rig.writeFile("TGT.SET", formatFile({{"OLD", 3}}, {{22, report}}));
  // Header with a record length of 20: not a catalog's.
  RecordBuffer header(54, 0);
  putInt16(header, 46, 20);
  rig.writeFile("TGT.DAT", std::string(header.begin(), header.end()));
  choose("SRC", "TGT");
  rig.console.key(kF6Key);
  copy();
  std::string set = rig.readFile("TGT.SET");
  ASSERT_EQ(set.size(), 22u * 16);
  EXPECT_EQ(set.substr(0, 21 * 16), newFormat({"TITLE", "YEAR"}));
  EXPECT_EQ(set.substr(21 * 16), std::string(report.begin(), report.end()));
  EXPECT_EQ(rig.readFile("TGT.DAT"), entriesFile(len, copied(threeEntries())));
}

TEST_F(CopyTest, AMissingSourceIsReportedAndChosenAgain) {
  writeCatalog("SRC", {{"TITLE", 2}}, lengths({10}), {entryWith("ONLY")});
  rig.console.key(kEscKey).type("NOPE").key(kEnterKey);
  copy();
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(23, 5, 47), "Can't find the selected file.  Push any key... ");

  stoppedWaiting = false;
  rig.console.key(kEscKey).type("NOPE").key(kEnterKey).key("x");
  choose("SRC", "NEW");
  rig.console.key(kF6Key);
  EXPECT_EQ(copy(), Next::kReload);
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(readEntries(rig.readFile("NEW.DAT")).count, 1);
}

TEST_F(CopyTest, EscWhileCopyingAsksAndYesKeepsTheEntriesCopied) {
  std::vector<TestEntry> many;
  for (int n = 1; n <= 1500; ++n) many.push_back(entryWith("E" + std::to_string(n)));
  writeCatalog("SRC", {{"TITLE", 2}}, lengths({10}), many);
  for (const char* answer : {"Y", "n"}) {
    SCOPED_TRACE(answer);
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
    ASSERT_GE(back.entries.size(), static_cast<size_t>(want));
    EXPECT_EQ(back.entries[static_cast<size_t>(want - 1)].line[1],
              fitText("E" + std::to_string(want), 10));
  }
}

TEST_F(CopyTest, TheMouseOnTheKeyBar) {
  auto len = lengths({10});
  writeCatalog("SRC", {{"TITLE", 2}}, len, {entryWith("ONE")});
  struct Case {
    int row, column, button;
    int copiedCount;
  } cases[] = {{25, 31, 1, 1}, {25, 48, 1, 1}, {25, 60, 1, 0}, {10, 50, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    rig.files.remove("NEW.DAT");
    rig.files.remove("NEW.SET");
    choose("SRC", "NEW");
    rig.console.clickCell(c.row, c.column, c.button);
    copy();
    EXPECT_FALSE(stoppedWaiting);
    // ESC leaves the new target made, without entries.
    auto back = readEntries(rig.readFile("NEW.DAT"));
    EXPECT_EQ(back.count, c.copiedCount);
    EXPECT_EQ(back.length, len);
  }
}

}  // namespace
}  // namespace vlm::utilities
