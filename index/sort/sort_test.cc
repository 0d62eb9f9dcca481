/*
 * Runs the sort, its menu, the lock-top-line setting and index erasing on a headless platform with
 * scripted keys and a small built catalog. Results are mostly read back from the entries, the
 * format records, the index files and the screen, not just from return values. The broadest test
 * checks the sort byte for byte against sortOneByOne, a plain version that adds one key at a time.
 * Where a menu or question would go on asking, the script runs dry and throws ScriptExhausted,
 * which the test catches before it looks at the screen.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "catalog/files/entry_record.h"
#include "catalog/files/format_record.h"
#include "frame/text/mbf_single.h"
#include "frame/toolbox/function_keys.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/sort/erase_index.h"
#include "index/sort/sort_module.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"

namespace vlm {
namespace {

// A catalog CATALOG with the given lines (line 1 first) and entries (texts per line); the
// format file holds only the line definitions.
class SortFixture : public ::testing::Test {
 protected:
  platform::HeadlessPlatform rig;
  // Must be declared after rig: members are built in order, and the app takes the rig's platform.
  App app{rig.platform};

  // Entries count from 1 in the catalog and from 0 in the vector, and so do lines. An entry with
  // fewer texts than there are lines gets empty text for the rest, so {{"a"}} is enough for a
  // catalog of eleven lines.
  void makeCatalog(const std::vector<LineShape>& lines,
                   const std::vector<std::vector<std::string>>& entries) {
    CatalogShape shape;
    for (size_t i = 0; i < lines.size() && i < kLineCount; ++i) shape.lines[i + 1] = lines[i];
    shape.formatRecordCount = kLineCount;
    shape.entryCount = static_cast<int32_t>(entries.size());
    shape.text = [&entries](int32_t e, int line) {
      const std::vector<std::string>& texts = entries[static_cast<size_t>(e - 1)];
      return static_cast<size_t>(line) <= texts.size() ? texts[static_cast<size_t>(line - 1)]
                                                       : std::string();
    };
    writeCatalog(rig.files, "CATALOG", shape);
    reload();
  }

  // Reads the catalog afresh from its files. Tests need it after rewriting CATALOG.DAT, or to see
  // in app.catalog what a sort has written to the format file.
  void reload() {
    app.catalogFiles.close();
    readCatalog(app.catalogFiles, rig.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
  }

  // The chain as the entries hold it, from format record 26's first entry.
  std::vector<int> chain() {
    app.catalogFiles.readFormatRecord(kChainRecord);
    // Of the singles in the chain record, 0 is the on flag, 1 the last entry and 2 the first.
    auto first = static_cast<int32_t>(formatSingle(app.catalogFiles.formatBuffer(), 2));
    std::vector<int> out;
    int32_t e = first;
    // The chain ends at an entry whose next is itself, or at a number below 1. The guard ends the
    // walk after 1000 entries if broken links form a loop, so the test fails on the comparison
    // instead of hanging.
    for (int guard = 0; e >= 1 && guard < 1000; ++guard) {
      out.push_back(e);
      int32_t next = app.catalogFiles.readEntry(e).next;
      if (next == e) break;
      e = next;
    }
    return out;
  }

  double chainSingle(int i) {
    app.catalogFiles.readFormatRecord(kChainRecord);
    return formatSingle(app.catalogFiles.formatBuffer(), i);
  }

  // Level records count from 0 here, in pass order: 0 is the least significant level, not the one
  // the user named first. The record is read anew each time because all format records share one
  // buffer.
  std::string levelTitle(int i) {
    app.catalogFiles.readFormatRecord(kFirstSortLevelRecord + i);
    return formatTitle(app.catalogFiles.formatBuffer());
  }
  int levelCode(int i) {
    app.catalogFiles.readFormatRecord(kFirstSortLevelRecord + i);
    return formatCode(app.catalogFiles.formatBuffer());
  }
};

// Blanks 2 and 5 keep their entry order in front, then come Alpha 3, Bravo 6, Charlie 4 and Delta
// 1.
TEST_F(SortFixture, BlanksGoFirstThenKeyOrderAndTheEndsPointAtThemselves) {
  makeCatalog({{"TITLE", 3, 10}}, {{"Delta"}, {""}, {"Alpha"}, {"Charlie"}, {""}, {"Bravo"}});
  ASSERT_EQ(sortCatalog(app, {1}, false), SortOutcome::kDone);
  EXPECT_EQ(chain(), (std::vector<int>{2, 5, 3, 6, 4, 1}));
  EXPECT_EQ(app.catalogFiles.readEntry(2).previous, 2) << "the first entry's previous is itself";
  EXPECT_EQ(app.catalogFiles.readEntry(5).previous, 2);
  EXPECT_EQ(app.catalogFiles.readEntry(1).next, 1) << "the last entry's next is itself";
  EXPECT_EQ(app.catalogFiles.readEntry(1).previous, 4);
  EXPECT_EQ(chainSingle(0), 1.0);
  EXPECT_EQ(chainSingle(1), 1.0) << "last";
  EXPECT_EQ(chainSingle(2), 2.0) << "first";
  EXPECT_FALSE(rig.fileExists("SORT.TMP"));
}

// With blanks included, the empty title takes part as a key of spaces. A space sorts below the
// letters, so entry 2 still leads, now by key order.
TEST_F(SortFixture, BlanksIncludedSortAsSpaces) {
  makeCatalog({{"TITLE", 3, 10}}, {{"b"}, {""}, {"a"}});
  ASSERT_EQ(sortCatalog(app, {1}, true), SortOutcome::kDone);
  EXPECT_EQ(chain(), (std::vector<int>{2, 3, 1}));
}

// The first pass, by title, gives 3, 4, 5, 2, 1. The second, by genre, keeps that order within
// equal genres: Comedy 4, 2, then Drama 3, 5, 1. Progress ends at 20 units of an expected 20.4,
// which shows as 98%.
TEST_F(SortFixture, TwoLevelsOrderByTheFirstThenTheSecond) {
  makeCatalog(
      {{"GENRE", 2, 8}, {"TITLE", 3, 10}},
      {{"Drama", "Zed"}, {"Comedy", "Mid"}, {"Drama", "Abe"}, {"Comedy", "Bob"}, {"Drama", "Kim"}});
  ASSERT_EQ(sortCatalog(app, {1, 2}, false), SortOutcome::kDone);
  EXPECT_EQ(chain(), (std::vector<int>{4, 2, 3, 5, 1}));
  // A key and a link for every entry at every level, of 2.04 units expected for each.
  EXPECT_EQ(rig.console.textAt(20, 33, 13), " 98% COMPLETE");
  // Records 29 and 30 describe the passes, least significant first.
  EXPECT_EQ(levelTitle(0), "TITLE         ");
  EXPECT_EQ(levelCode(0), 2);
  EXPECT_EQ(levelTitle(1), "GENRE         ");
  EXPECT_EQ(levelCode(1), 2);
  // A level record beyond the levels in use has code 0.
  EXPECT_EQ(levelCode(2), 0);
}

// Capitals come before small letters: "Apple" begins with 65, "Zebra" with 90 and "apple" with 97.
TEST_F(SortFixture, KeysCompareByCharacterCode) {
  makeCatalog({{"TITLE", 3, 10}}, {{"apple"}, {"Zebra"}, {"Apple"}});
  ASSERT_EQ(sortCatalog(app, {1}, false), SortOutcome::kDone);
  EXPECT_EQ(chain(), (std::vector<int>{3, 2, 1}));
}

TEST_F(SortFixture, AStaleBlankListIsNeverRead) {
  makeCatalog({{"TITLE", 3, 10}}, {{"b"}, {"a"}, {"c"}});
  // If this list were taken for the blanks of the new sort, entries 3 and 1 would move ahead of
  // entry 2.
  rig.writeFile("SORT.TMP", " 3\r\n 1\r\n0\r\n");
  ASSERT_EQ(sortCatalog(app, {1}, false), SortOutcome::kDone);
  EXPECT_EQ(chain(), (std::vector<int>{2, 1, 3}));
}

TEST_F(SortFixture, AllBlankEntriesStillMakeAWholeChain) {
  makeCatalog({{"TITLE", 3, 10}, {"NOTE", 2, 5}}, {{"", "x"}, {"", "y"}});
  ASSERT_EQ(sortCatalog(app, {1}, false), SortOutcome::kDone);
  EXPECT_EQ(chain(), (std::vector<int>{1, 2}));
  EXPECT_EQ(chainSingle(1), 2.0) << "the last blank ends the chain";
}

// The first sort gives a chain and a level record to lose. The second, with no levels, resets the
// level records but leaves the links and the chain record alone.
TEST_F(SortFixture, NoLevelsClearsTheLevelRecordsAndSortsNothing) {
  makeCatalog({{"TITLE", 3, 10}}, {{"b"}, {"a"}});
  ASSERT_EQ(sortCatalog(app, {1}, false), SortOutcome::kDone);
  EXPECT_EQ(levelCode(0), 2);
  EXPECT_EQ(sortCatalog(app, {}, false), SortOutcome::kLeft);
  EXPECT_EQ(levelCode(0), 0);
  EXPECT_EQ(chain(), (std::vector<int>{2, 1})) << "the chain itself stays";
}

TEST_F(SortFixture, AnEmptyCatalogShowsTheEntryNumberError) {
  makeCatalog({{"TITLE", 3, 10}}, {});
  // Answers the wait for a key that follows the message.
  rig.console.key("x");
  EXPECT_EQ(sortCatalog(app, {1}, false), SortOutcome::kLeft);
  EXPECT_EQ(rig.console.textAt(1, 1, 4), "8056");
  EXPECT_EQ(rig.console.textAt(5, 1, 34), "THERE ARE NO ENTRIES IN THIS FILE.");
}

TEST_F(SortFixture, EscWhileIndexingLeavesWithoutAChange) {
  std::vector<std::vector<std::string>> entries;
  // The titles run from z down to a and repeat, so a finished sort would have to change the links.
  // The comparison of the whole file below therefore shows that none was written.
  for (int i = 0; i < 200; ++i)
    entries.push_back({std::string(1, static_cast<char>('z' - i % 26))});
  makeCatalog({{"TITLE", 3, 10}}, entries);
  const std::string before = rig.readFile("CATALOG.DAT");
  rig.console.key("\x1b");
  EXPECT_EQ(sortCatalog(app, {1}, false), SortOutcome::kLeft);
  EXPECT_EQ(chainSingle(0), 0.0) << "no chain was switched on";
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files, as
  // EXPECT_EQ would.
  EXPECT_TRUE(rig.readFile("CATALOG.DAT") == before) << "no link was written";
  EXPECT_FALSE(rig.fileExists("CATALOG.DAT.NEW"));
}

// The sort as one entry at a time would do it: for each level, least significant first,
// every key added to a new index in the order of the level before, and the chain read
// back from the index behind the blank entries.
struct OneByOne {
  std::vector<int32_t> order;
  // A line sorted at two levels keeps the bytes of its later pass, since each pass overwrites the
  // entry for its line.
  std::map<int, std::string> indexBytes;  // by line
};

// Returns the final order of the entries and the index file expected for each line. Each level
// starts a new index under the same file name, and the order it yields feeds the next level. It
// reads the entries but writes no link, so the catalog is still unsorted when the real sort runs.
OneByOne sortOneByOne(App& app, platform::HeadlessPlatform& rig, const std::vector<int>& levels,
                      bool includeBlanks) {
  OneByOne out;
  const CatalogDescription& cat = app.catalog;
  // Blankness is judged on the key built with sortFlag 0. Only a key that passes is built again
  // with the catalog's own flag of 1, so the flag has no say in which entries count as blank.
  CatalogDescription plain = cat;
  plain.sortFlag = 0;
  for (int32_t e = 1; e <= cat.entryCount; ++e) out.order.push_back(e);
  dbase::DbKit kit(rig.files);
  // Backwards, because the least significant level must be sorted first for the later passes to
  // keep its order among their equal keys.
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
    const int line = *it;
    int16_t h = 0, st = 0;
    kit.indexOpen(h, st, "REFERENCE", 3, 0, cat.lineTitle[static_cast<size_t>(line)],
                  indexKeyLength(cat.lineLength[static_cast<size_t>(line)]), 0,
                  dbase::kIndexCreate);
    EXPECT_EQ(st, 0);
    std::vector<int32_t> next;
    for (int32_t e : out.order) {
      std::string key = buildIndexKey(plain, line, app.catalogFiles.readEntry(e));
      if (!includeBlanks && key.find_first_not_of(' ') == std::string::npos) {
        // Blanks go straight into the new order, in the order of the pass before. The keyed
        // entries are appended after the loop, which puts every blank ahead of them.
        next.push_back(e);
        continue;
      }
      if (cat.sortFlag == 1) key = buildIndexKey(cat, line, key);
      // Equal keys come back in the order they were added. That is what carries the earlier passes
      // through this one.
      kit.indexAddKey(h, st, key, e);
      EXPECT_EQ(st, 0);
    }
    std::string key;
    double record = 0;
    std::vector<std::pair<std::string, double>> keys;
    // Stops at the first status other than 0. An index without keys stops at once, which leaves
    // just the blanks in the order.
    for (kit.indexMove(h, st, key, record, dbase::kMoveFirst); st == 0;
         kit.indexMove(h, st, key, record, dbase::kMoveNext)) {
      next.push_back(static_cast<int32_t>(record));
      keys.emplace_back(key, record);
    }
    kit.indexClose(h, st);
    out.order = next;
    // The index file as adding the same keys in key order leaves it.
    kit.indexOpen(h, st, "REFERENCE", 3, 0, cat.lineTitle[static_cast<size_t>(line)],
                  indexKeyLength(cat.lineLength[static_cast<size_t>(line)]), 0,
                  dbase::kIndexCreate);
    // How keys are spread over the pages of the tree depends on the order of adding. Taking them
    // in key order, as the sort does, is what makes a comparison byte by byte possible.
    for (const auto& [k, r] : keys) kit.indexAddKey(h, st, k, r);
    kit.indexClose(h, st);
    // Read only after the close, so that pages still held in memory have reached the file.
    out.indexBytes[line] = rig.readFile("REFERENCE.NDX");
  }
  return out;
}

TEST_F(SortFixture, ScratchFilesAndSmallCachesGiveTheResultOfOneEntryAtATime) {
  // Catalog-like texts: shared prefixes, duplicates, blanks and leading symbols, in a
  // catalog far larger than the small memory the sort is given here.
  const char* words[] = {"The ", "A ", "(", "Night ", "Day ", "of the ", "Return ", "", "1"};
  const char* genres[] = {"Drama", "Comedy", "", "Western", "drama"};
  std::vector<std::vector<std::string>> entries;
  // A fixed seed gives the same 3000 entries on every run, so a failure can be repeated.
  uint32_t seed = 7;
  auto rnd = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so the lowest eight are dropped
    // before the remainder is taken.
    return (seed >> 8) % n;
  };
  for (int i = 0; i < 3000; ++i) {
    std::string title;
    // Joins up to three words, and one of the words is empty. A quarter or so of the titles get no
    // words at all, so blanks are plentiful.
    for (uint32_t w = rnd(4); w > 0; --w) title += words[rnd(9)];
    std::string director = rnd(10) == 0 ? "" : std::string("Director ") + words[rnd(9)];
    entries.push_back({title, director, genres[rnd(5)]});
  }
  makeCatalog({{"TITLE", 3, 30}, {"DIRECTOR", 3, 20}, {"GENRE", 2, 8}}, entries);
  const std::string before = rig.readFile("CATALOG.DAT");
  // The offset of next within an entry; previous lies in the four bytes behind it.
  const int linkAt = entryFieldOffset(app.catalogFiles.layout(), kNextField);
  const auto recordLength = static_cast<size_t>(app.catalogFiles.layout().recordLength);

  SortMemory small;
  // Far too little for the keys of 3000 entries, so they have to go through scratch files.
  small.recordBytes = 4096;
  // 3000 entries at 700 a time make four full blocks and one of 200, so links must also join up
  // across block borders and in a short last block.
  small.chainEntries = 700;
  small.readBytes = 1000;
  small.indexPages = 64;
  // The cases cover blanks left out and included, sortFlag 0 and 1, and a line used at two levels.
  // The last repeats the first with the default memory, so the outcome must not depend on the
  // sizes.
  struct Case {
    std::vector<int> levels;
    bool includeBlanks;
    int leadingSymbol;
    SortMemory memory;
  } cases[] = {
      {{3, 2, 1}, false, 0, small},
      {{2, 1}, true, 1, small},
      {{1, 1, 3}, false, 1, small},
      {{3, 2, 1}, false, 0, SortMemory{}},
  };
  for (const Case& c : cases) {
    // Each case starts from the unsorted data file, because the case before has changed its links.
    // The flag is set after reload, which reads the catalog description again and would overwrite
    // it.
    rig.writeFile("CATALOG.DAT", before);
    reload();
    app.catalog.sortFlag = c.leadingSymbol;
    OneByOne want = sortOneByOne(app, rig, c.levels, c.includeBlanks);
    ASSERT_EQ(sortCatalog(app, c.levels, c.includeBlanks, c.memory), SortOutcome::kDone);

    // Start from the old file and change only the eight link bytes of each entry, so a stray write
    // anywhere else shows up as a difference.
    std::string expected = before;
    for (size_t i = 0; i < want.order.size(); ++i) {
      int32_t e = want.order[i];
      // The last entry's next and the first entry's previous are the entry itself. In the order 4,
      // 2, 3, entry 2 gets next 3 and previous 4, entry 4 has previous 4 and entry 3 has next 3.
      int32_t next = i + 1 < want.order.size() ? want.order[i + 1] : e;
      int32_t previous = i > 0 ? want.order[i - 1] : e;
      RecordBuffer links(8, 0);
      putSingle(links, 0, next);
      putSingle(links, 4, previous);
      // Entry e starts at e times the record length, so entry 1 is the second record of the file.
      std::memcpy(
          expected.data() + static_cast<size_t>(e) * recordLength + static_cast<size_t>(linkAt),
          links.data(), 8);
    }
    EXPECT_TRUE(rig.readFile("CATALOG.DAT") == expected)
        << "links of every entry, other bytes kept";
    EXPECT_EQ(chainSingle(0), 1.0);
    EXPECT_EQ(chainSingle(1), want.order.back()) << "last";
    EXPECT_EQ(chainSingle(2), want.order.front()) << "first";
    for (const auto& [line, bytes] : want.indexBytes) {
      char name[16];
      std::snprintf(name, sizeof name, "CATALO%02d.NDX", line);
      EXPECT_TRUE(rig.readFile(name) == bytes) << name;
    }
    for (int i = 0; i < kSortLevels; ++i) {
      bool used = i < static_cast<int>(c.levels.size());
      EXPECT_EQ(levelCode(i), used ? 2 : 0);
      if (used) {
        int line = c.levels[c.levels.size() - 1 - static_cast<size_t>(i)];
        EXPECT_EQ(levelTitle(i), app.catalog.lineTitle[static_cast<size_t>(line)]);
      }
    }
    EXPECT_FALSE(rig.fileExists("SORT.TMP"));
    EXPECT_FALSE(rig.fileExists("CATALOG.DAT.NEW"));
  }
}

TEST_F(SortFixture, MenuShowsTheLinesAndTheLimitMessage) {
  std::vector<LineShape> lines;
  for (int i = 0; i < 11; ++i) lines.push_back({"LINE " + std::to_string(i + 1), 2, 5});
  makeCatalog(lines, {{"a"}});
  rig.console.type("ABCDEFGHIJK");
  try {
    runSortModule(app, 3);
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.console.textAt(3, 2, 9), "A  LINE 1");
  EXPECT_EQ(rig.console.textAt(22, 40, 33), " SORTING IS LIMITED TO 10 LEVELS ");
  EXPECT_EQ(rig.console.textAt(12, 57, 10), "\xC0\xC4 LINE 11") << "level 10 replaced";
  EXPECT_EQ(rig.console.textAt(25, 1, 19), " F3 - CLEAR SCREEN ");
}

TEST_F(SortFixture, MenuClearsTheWholeNoticeBesideTheDiagram) {
  // The notice "DIAGRAM OF EXISTING SORT." ends at column 79; both a first letter and F3
  // take all of it away.
  makeCatalog({{"TITLE", 3, 10}}, {{"a"}});
  for (const std::string& keys : {std::string("A"), key::extended(key::kF3)}) {
    rig.console.key(keys);
    try {
      runSortModule(app, 3);
    } catch (const platform::ScriptExhausted&) {
    }
    for (int row = 3; row <= 5; ++row) {
      // 27 columns from 53 on reach column 79, the last one of the notice.
      EXPECT_EQ(rig.console.textAt(row, 53, 27), std::string(27, ' ')) << keys << " row " << row;
    }
  }
}

TEST_F(SortFixture, MenuStartByF6AndBlanksQuestion) {
  makeCatalog({{"TITLE", 3, 10}}, {{"b"}, {""}, {"a"}});
  rig.console.key("A").key(key::extended(key::kF6)).key("n");
  runSortModule(app, 3);
  EXPECT_EQ(chain(), (std::vector<int>{2, 3, 1}));
  reload();
  // Read from the files after reload, so this shows that the chain flag was stored and not merely
  // set in memory.
  EXPECT_TRUE(app.catalog.chainOn);
}

TEST_F(SortFixture, MenuClearSortTurnsTheChainOff) {
  makeCatalog({{"TITLE", 3, 10}}, {{"b"}, {"a"}});
  ASSERT_EQ(sortCatalog(app, {1}, false), SortOutcome::kDone);
  // The text that F8 is programmed to send on the sort screens, given directly. The next test
  // presses the key itself.
  rig.console.key("\xB2");  // F8
  runSortModule(app, 3);
  EXPECT_EQ(chainSingle(0), 0.0);
  EXPECT_EQ(levelCode(0), 0);
}

TEST_F(SortFixture, MenuProgramsItsKeysAndGivesTheMainScreensBack) {
  // F8 pressed as the key itself: the menu's programming makes it clear the sort.
  makeCatalog({{"TITLE", 3, 10}}, {{"b"}, {"a"}});
  ASSERT_EQ(sortCatalog(app, {1}, false), SortOutcome::kDone);
  // Starts with the main screens' programming, as when the menu is opened from there. The menu has
  // to replace it for F8 to clear the sort, and put it back before it returns.
  rig.console.keyboard.program(mainScreenKeys());
  rig.console.key(key::extended(key::kF8));
  runSortModule(app, 3);
  EXPECT_EQ(chainSingle(0), 0.0) << "F8 cleared the sort";
  EXPECT_EQ(rig.console.keyboard.programming(), mainScreenKeys());
}

TEST_F(SortFixture, LockTopLineCycles) {
  makeCatalog({{"TITLE", 3, 10}}, {{"a"}});
  app.catalog.lockTopLine = "ON";
  struct Step {
    const char* text;
    // The stored code does not follow the cycle: OFF is 0, ON is 1 and NO SPACE is 2. Three steps
    // lead from ON back to ON.
    int code;
  } steps[] = {{"NO SPACE", 2}, {"OFF", 0}, {"ON", 1}};
  for (const auto& s : steps) {
    runSortModule(app, kLockTopCode);
    EXPECT_EQ(app.catalog.lockTopLine, s.text);
    app.catalogFiles.readFormatRecord(kLockTopRecord);
    EXPECT_EQ(formatTitle(app.catalogFiles.formatBuffer()), "Lock Top      ");
    EXPECT_EQ(formatCode(app.catalogFiles.formatBuffer()), s.code);
  }
}

// B names a real line, NOTE, that has no index file, while 7 is no letter at all. A refusal leads
// back to the question, so each call goes on until the script runs dry and the message on row 19
// can be read.
TEST_F(SortFixture, EraseIndexRefusesUnknownLettersAndMissingFiles) {
  makeCatalog({{"TITLE", 3, 10}, {"NOTE", 2, 5}}, {{"a", "b"}});
  rig.console.key("V");
  rig.console.key("B");
  try {
    eraseIndex(app);
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.console.textAt(19, 40, 34), "There is no index for this field. ");
  rig.console.key("7");
  try {
    eraseIndex(app);
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.console.textAt(19, 40, 20), "Not a valid letter. ");
}

TEST_F(SortFixture, EraseIndexTakesAwayADamagedIndexWithoutEndingTheProgram) {
  // Erasing is how a damaged index is got rid of: one that does not open is reported, and
  // the program goes on to the question.
  makeCatalog({{"TITLE", 3, 10}}, {{"a"}});
  // 700 equal bytes do not form an index, so opening the file fails. The erase must still delete
  // it and return true.
  rig.writeFile("CATALO01.NDX", std::string(700, '\x5A'));
  rig.console.key("a");
  EXPECT_TRUE(eraseIndex(app));
  EXPECT_EQ(rig.console.textAt(25, 1, 21), "   Indexing error.   ");
  EXPECT_FALSE(app.state.quitRequested);
  EXPECT_FALSE(rig.fileExists("CATALO01.NDX"));
}

TEST_F(SortFixture, EraseIndexDeletesTheLinesFile) {
  makeCatalog({{"TITLE", 3, 10}}, {{"a"}, {"b"}});
  ASSERT_EQ(sortCatalog(app, {1}, false), SortOutcome::kDone);
  ASSERT_TRUE(rig.fileExists("CATALO01.NDX"));
  rig.console.key("a");
  EXPECT_TRUE(eraseIndex(app));
  EXPECT_FALSE(rig.fileExists("CATALO01.NDX"));
}

}  // namespace
}  // namespace vlm
