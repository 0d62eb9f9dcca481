#include "index/rebuild_indexes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/dbase/db_status.h"
#include "index/index_stale.h"
#include "index/index_test_rig.h"
#include "platform/keys.h"

namespace vlm {
namespace {

// Entry e takes title e - 1. By character code a space comes before "(", then capitals, then small
// letters, so as they stand the entries sort as 5, 7, 3, 4, 1, 6, 2.
const char* const kTitles[] = {"Zebra", "apple", "(Zoo", "Apple", "", "Zebra", " Moon"};

CatalogShape shelf(bool leadingSymbol = false) {
  CatalogShape c = catalogShape({{"TITLE", 3, 40}, {"NOTE", 2, 10}, {"GRADE", 5, 1}});
  c.entryCount = 7;
  c.sortFlag = leadingSymbol;
  c.text = [](int32_t e, int line) -> std::string {
    if (line == 1) return kTitles[e - 1];
    if (line == 3) return e % 2 ? "A" : "B";
    return "note";
  };
  c.status = [](int32_t e) { return e == 4 ? kStatusDeleted : kStatusActive; };
  return c;
}

// s must not be longer than n, as the unsigned difference would wrap round.
std::string pad(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

class RebuildTest : public ::testing::Test {
 protected:
  RebuildResult rebuild() {
    return rebuildIndexes(rig.tb, rig.indexes, rig.catalog, rig.files, rig.name, rig.dataFile(),
                          [this](int status) { reported.push_back(status); });
  }
  IndexRig rig;
  std::vector<int> reported;
};

TEST_F(RebuildTest, EveryEntryIsIndexedInKeyOrder) {
  rig.make(shelf());
  rig.machine.console.key("y");
  ASSERT_EQ(rebuild(), RebuildResult::kDone);
  using Keys = std::vector<std::pair<std::string, double>>;
  // Deleted entries and blank texts are indexed too; apple follows Zebra.
  Keys titles = {{pad("", 25), 5},      {pad(" Moon", 25), 7}, {pad("(Zoo", 25), 3},
                 {pad("Apple", 25), 4}, {pad("Zebra", 25), 1}, {pad("Zebra", 25), 6},
                 {pad("apple", 25), 2}};
  EXPECT_EQ(rig.keys(1), titles);
  // Odd entries have grade A and even ones B. The single letter is padded to a key of two
  // characters, and equal grades stay in entry order.
  Keys grades = {{"A ", 1}, {"A ", 3}, {"A ", 5}, {"A ", 7}, {"B ", 2}, {"B ", 4}, {"B ", 6}};
  EXPECT_EQ(rig.keys(3), grades);  // an indexed value line
  EXPECT_EQ(rig.indexes.handle[2], 0);
  EXPECT_TRUE(reported.empty());
}

TEST_F(RebuildTest, LeadingSymbolsAreDroppedWhenTheFlagIsOn) {
  rig.make(shelf(true));
  rig.machine.console.key("Y");
  ASSERT_EQ(rebuild(), RebuildResult::kDone);
  auto keys = rig.keys(1);
  // A wrong count has to end the test here, because the checks below index up to keys[5]. With the
  // flag on, " Moon" sorts as Moon and "(Zoo" as Zoo, so the entries come as 5, 4, 7, 1, 6, 3, 2.
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ(keys[0], std::make_pair(pad("", 25), 5.0));
  EXPECT_EQ(keys[1], std::make_pair(pad("Apple", 25), 4.0));
  EXPECT_EQ(keys[2], std::make_pair(pad("Moon", 25), 7.0));
  EXPECT_EQ(keys[5], std::make_pair(pad("Zoo", 25), 3.0));
}

TEST_F(RebuildTest, ReplacesWhatTheIndexHeld) {
  rig.make(shelf());
  ASSERT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  int16_t st = -1;
  // A key that belongs to no entry goes into the open index. st starts at -1, so the 0 checked
  // next can only have been set by this call.
  rig.indexes.kit.indexAddKey(rig.indexes.handle[1], st, pad("stale", 25), 99);
  ASSERT_EQ(st, 0);
  rig.machine.console.key("y");
  ASSERT_EQ(rebuild(), RebuildResult::kDone);
  // Seven keys rather than eight show that the stale one is gone and nothing was added twice.
  EXPECT_EQ(rig.keys(1).size(), 7u);
  EXPECT_EQ(rig.text(7, 29, 20), std::string(20, ' '));  // the window is closed again
}

TEST_F(RebuildTest, ScreenWhileIndexing) {
  rig.make(shelf());
  // ESC on the first entry leaves the window up with the warning; the key that ends it
  // never comes, so the screen can be read.
  rig.machine.console.key("y").key("\x1b");
  EXPECT_THROW(rebuild(), platform::ScriptExhausted);
  EXPECT_EQ(rig.text(7, 29, 20), "[ MAKE NEW INDEXES ]");
  EXPECT_EQ(rig.text(9, 20, 44), " WARNING - Indexing has been stopped.  The  ");
  // The attribute is 78: background 4 in the high four bits, foreground 14 in the low four.
  EXPECT_EQ(rig.machine.console.attrAt(9, 20), 4 * 16 + 14);
  EXPECT_EQ(rig.text(10, 20, 28), " indexes are not complete.  ");
  EXPECT_EQ(rig.machine.console.attrAt(10, 20), 4 * 16 + 14);
  EXPECT_EQ(rig.text(12, 20, 24), "Entry number:         1 ");
  EXPECT_EQ(rig.text(13, 20, 17), " Push any key... ");
}

TEST_F(RebuildTest, EscapeStopsWithThePartialIndexMarkedAndClosed) {
  rig.make(shelf());
  rig.machine.console.key("y").key("\x1b").pause(1).key("x");
  EXPECT_EQ(rebuild(), RebuildResult::kStopped);
  // Line 1 holds what was added before the stop, and is not used until the next load
  // fills it; line 3 was not reached.
  EXPECT_EQ(rig.indexes.handle[1], 0);
  {
    dbase::DbKit kit(rig.machine.files);
    int16_t h = 0, st = 0;
    kit.indexOpen(h, st, "BOOKSX01", 3, 0, "", 0, 0, dbase::kIndexOpenExisting);
    std::string k;
    double r = 0;
    kit.indexMove(h, st, k, r, dbase::kMoveFirst);
    EXPECT_EQ(r, 1);
    kit.indexMove(h, st, k, r, dbase::kMoveNext);
    EXPECT_EQ(st, dbase::kDbEndOfIndex);
  }
  EXPECT_EQ(rig.indexes.handle[3], 0);
  EXPECT_EQ(staleIndexLines(rig.machine.files, rig.name), (std::set<int>{1, 3}));
  ASSERT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  EXPECT_EQ(rig.keys(1).size(), 7u);
  EXPECT_EQ(rig.keys(3).size(), 7u);
}

TEST_F(RebuildTest, AKilledOrStoppedBuildLeavesTheOldIndexInPlace) {
  rig.make(shelf());
  ASSERT_EQ(writeCatalogIndexes(rig.machine.files, rig.name), 0);
  const std::string before = rig.machine.readFile("BOOKSX01.NDX");
  // An index being built is not the index file until it is complete.
  dbase::DbKit kit(rig.machine.files);
  int shown = 0;
  IndexFill fill =
      fillIndex(kit, rig.catalog, rig.machine.path("BOOKS.DAT"), rig.name, 1, [&](int64_t) {
        EXPECT_EQ(rig.machine.readFile("BOOKSX01.NDX"), before);
        ++shown;
        return false;
      });
  EXPECT_TRUE(fill.stopped);
  EXPECT_GT(shown, 0);
  // Stopped, the part built is put in place, marked to be filled again.
  EXPECT_NE(rig.machine.readFile("BOOKSX01.NDX"), before);
  EXPECT_EQ(staleIndexLines(rig.machine.files, rig.name), std::set<int>{1});
}

TEST_F(RebuildTest, AnythingButYesLeavesTheIndexesAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(platform::HeadlessConsole&)> input;
  } cases[] = {
      {"n", [](auto& c) { c.key("n"); }},
      {"ESC", [](auto& c) { c.key("\x1b"); }},
      {"F1", [](auto& c) { c.extended(key::kF1); }},
      {"click beside the Y", [](auto& c) { c.clickCell(9, 34); }},
      {"right click on the Y", [](auto& c) { c.clickCell(9, 33, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IndexRig local;
    local.make(shelf());
    local.tb.setMousePresent(true);
    c.input(local.machine.console);
    RebuildResult result = rebuildIndexes(local.tb, local.indexes, local.catalog, local.files,
                                          local.name, local.dataFile(), nullptr);
    EXPECT_EQ(result, RebuildResult::kDeclined);
    // Nothing is made: the missing indexes stay closed, marked to be filled at the next load.
    EXPECT_EQ(local.indexes.handle[1], 0);
    EXPECT_FALSE(local.machine.fileExists("BOOKSX01.NDX"));
    EXPECT_EQ(staleIndexLines(local.machine.files, local.name), (std::set<int>{1, 3}));
    // A click that answers takes its release along.
    EXPECT_EQ(local.machine.console.mouse.releases(0).count, 0);
    EXPECT_EQ(local.machine.console.mouse.releases(1).count, 0);
  }
}

TEST_F(RebuildTest, ALeftClickOnTheYStarts) {
  rig.make(shelf());
  rig.tb.setMousePresent(true);
  rig.machine.console.clickCell(9, 33);
  EXPECT_EQ(rebuild(), RebuildResult::kDone);
  EXPECT_EQ(rig.keys(1).size(), 7u);
  EXPECT_EQ(rig.machine.console.mouse.releases(0).count, 0) << "the release went with the click";
}

TEST_F(RebuildTest, ACatalogWithoutIndexedLinesReturnsAtOnce) {
  CatalogShape c = shelf();
  for (int line = 1; line <= 3; ++line) c.lines[static_cast<size_t>(line)].code = 2;
  rig.make(c);
  rig.machine.console.key("y");
  EXPECT_EQ(rebuild(), RebuildResult::kDone);
  EXPECT_TRUE(rig.machine.files.findFiles("*.NDX").empty());
}

TEST_F(RebuildTest, AnEmptyCatalogGetsEveryIndexEmpty) {
  CatalogShape c = shelf();
  c.entryCount = 0;
  rig.make(c);
  rig.machine.console.key("y");
  EXPECT_EQ(rebuild(), RebuildResult::kDone);
  EXPECT_TRUE(rig.machine.fileExists("BOOKSX01.NDX"));
  EXPECT_TRUE(rig.machine.fileExists("BOOKSX03.NDX"));
  EXPECT_TRUE(rig.keys(1).empty());
  EXPECT_TRUE(rig.keys(3).empty());
}

TEST_F(RebuildTest, AnIndexThatCannotBeMadeEndsTheRebuild) {
  rig.make(shelf());
  rig.machine.console.key("y");
  // The catalog names its indexes in a folder that is not there.
  RebuildResult result = rebuildIndexes(rig.tb, rig.indexes, rig.catalog, rig.files,
                                        "NOFOLDER\\BOOKS", "BOOKS.DAT", nullptr);
  // The y was accepted, so the failure comes from making the index and is told apart from a
  // declined rebuild.
  EXPECT_EQ(result, RebuildResult::kOpenFailed);
  EXPECT_EQ(rig.text(24, 1, 13), " NO INDEX... ");
}

// Keys are sorted in runs and merged; across runs, and with many equal keys, the index must
// still list equal keys in entry order, and its pages be as full as with one run.
TEST_F(RebuildTest, RunsOfSortedKeysGiveTheOrderOfAddingOneByOne) {
  CatalogShape c = catalogShape({{"NAME", 3, 3}});
  c.entryCount = 2000;
  // 7919 leaves 4 when divided by 5, so entries 1 to 5 get E, D, C, B, A and the pattern repeats:
  // five keys with 400 entries each.
  c.text = [](int32_t e, int) { return std::string(1, static_cast<char>('A' + (e * 7919) % 5)); };
  rig.make(c);
  std::vector<std::pair<std::string, double>> model;
  for (int32_t e = 1; e <= c.entryCount; ++e) model.emplace_back(pad(c.text(e, 1), 3), e);
  // Only the key is compared, and the model was filled in entry order, so the stable sort leaves A
  // with 5, 10, 15 and so on.
  std::stable_sort(model.begin(), model.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string inMemory;
  // 5000 is more than the 2000 entries and has to come first, since its file becomes the one the
  // shorter runs are compared with.
  for (size_t runLength : {size_t{5000}, size_t{1}, size_t{7}, size_t{300}}) {
    SCOPED_TRACE(runLength);
    rig.machine.console.key("y");
    ASSERT_EQ(rebuildIndexes(rig.tb, rig.indexes, rig.catalog, rig.files, rig.name, rig.dataFile(),
                             nullptr, RebuildOptions{runLength}),
              RebuildResult::kDone);
    EXPECT_EQ(rig.keys(1), model);
    // Runs merged on the way in give the very file that sorting all keys at once gives.
    std::string bytes = rig.machine.readFile("BOOKSX01.NDX");
    if (inMemory.empty()) inMemory = bytes;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole index files.
    EXPECT_TRUE(bytes == inMemory);
  }
}

TEST_F(RebuildTest, TheEntryBufferIsKept) {
  rig.make(shelf());
  rig.files.readEntry(2);
  // This is a copy, taken while the buffer holds entry 2; the rebuild has to read other entries,
  // so an equal buffer afterwards means it was put back.
  RecordBuffer before = rig.files.entryBuffer();
  rig.machine.console.key("y");
  ASSERT_EQ(rebuild(), RebuildResult::kDone);
  EXPECT_EQ(rig.files.entryBuffer(), before);
}

}  // namespace
}  // namespace vlm
