/*
 * Runs the entry-count repair on small catalogs whose header counts fewer entries than the file
 * holds, and checks the description, the stored count and the screen. make() writes both files and
 * reads them in, so it has to come before the repair. The empty CATALOG.SET leaves the sort chain
 * off, so entries are counted without being linked.
 */
#include "catalog/files/repair_entry_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalog/files/chain_journal.h"
#include "frame/text/mbf_single.h"
#include "frame/toolbox/toolbox.h"
#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

// A catalog with one 10-character line (L = 54) whose header counts `count` entries, and
// entry records with the given statuses (entry 1 first).
class RepairFixture : public ::testing::Test {
 protected:
  platform::HeadlessPlatform rig;
  // Built from the platform, so `rig` has to stay declared before it.
  Toolbox toolbox{rig.platform};
  OpenCatalog files;
  CatalogDescription cat;

  static std::string single(double v) {
    uint8_t b[4];
    doubleToMbf(v, b);
    return std::string(reinterpret_cast<char*>(b), 4);
  }
  void make(double count, const std::vector<double>& statuses) {
    std::string h = single(count) + std::string("\x0A\x00", 2) + std::string(40, '\0');
    h += std::string("\x36\x00", 2);  // L = 54
    h.resize(54, '\0');
    for (double s : statuses) {
      std::string r = single(s) + "ENTRY     ";
      r.resize(54, '\0');
      h += r;
    }
    rig.writeFile("CATALOG.DAT", h);
    rig.writeFile("CATALOG.SET", "");
    files.readCatalog(rig.path("CATALOG.SET"), rig.path("CATALOG.DAT"), cat);
  }
  double storedCount() {
    std::string d = rig.readFile("CATALOG.DAT");
    return mbfToDouble(reinterpret_cast<const uint8_t*>(d.data()));
  }
};

TEST_F(RepairFixture, EntriesBeyondTheCountAreCountedAgain) {
  std::vector<double> statuses(10, 2.0);
  statuses.push_back(2);  // entry 11, record 12
  statuses.push_back(9);  // entry 12, record 13
  make(10, statuses);
  EXPECT_EQ(repairEntryCount(files, cat, toolbox, 7), RepairResult::kDone);
  EXPECT_EQ(cat.entryCount, 12);
  EXPECT_EQ(cat.currentEntry, 13);
  EXPECT_EQ(storedCount(), 12);
  // The number shown is currentEntry after the last step, one more than the count.
  EXPECT_EQ(rig.console.textAt(2, 59, 20), " SEARCHING        13");
}

TEST_F(RepairFixture, AChainJournalLeftBehindIsDoneAgainOrIgnoredWhenCutShort) {
  make(2, {2, 2});
  const std::string dat = rig.readFile("CATALOG.DAT");
  // Aims at byte 14 of record 2, which is entry 1: 4 bytes of status and 10 of text come before
  // it.
  ChainWrite next{false, 2, 14, {}};  // entry 1's next field: after its status and line
  std::string one = single(2);
  std::copy(one.begin(), one.end(), next.bytes.begin());
  ASSERT_TRUE(writeChainJournal(chainJournalPath(files), {next}).ok());
  std::string whole = rig.readFile("CATALOG.LNK");

  // Cut short: as a kill while it was written leaves it, before any of its writes.
  rig.writeFile("CATALOG.LNK", whole.substr(0, whole.size() - 3));
  // The incomplete journal is tried first, while the data is still unchanged; it must be removed
  // without any of it being applied.
  repairEntryCount(files, cat, toolbox, 7);
  EXPECT_EQ(rig.readFile("CATALOG.DAT"), dat);
  EXPECT_FALSE(rig.fileExists("CATALOG.LNK"));

  rig.writeFile("CATALOG.LNK", whole);
  repairEntryCount(files, cat, toolbox, 7);
  EXPECT_FALSE(rig.fileExists("CATALOG.LNK"));
  EXPECT_EQ(rig.readFile("CATALOG.DAT").substr(54 + 14, 4), one) << "entry 1's next is 2";
}

TEST_F(RepairFixture, OnlyStatusesThatRoundTo2Through12Count) {
  struct Case {
    double status;
    bool counted;
  };
  // A status must lie within 0 to 100 and then round to 2 through 12. So 1.6 counts as 2 and 12.4
  // as 12, while 100 passes the range but not the rounding.
  const Case cases[] = {{2, true},    {12, true},    {12.4, true}, {1.6, true},
                        {1.4, false}, {12.6, false}, {0, false},   {1, false},
                        {-2, false},  {100, false},  {150, false}, {5e20, false}};
  for (const auto& c : cases) {
    make(1, {2, c.status});
    repairEntryCount(files, cat, toolbox, 7);
    EXPECT_EQ(cat.entryCount, c.counted ? 2 : 1) << c.status;
    EXPECT_EQ(storedCount(), c.counted ? 2 : 1) << c.status;
  }
}

TEST_F(RepairFixture, NothingBeyondTheCountLeavesTheFileAlone) {
  make(2, {2, 2});
  std::string before = rig.readFile("CATALOG.DAT");
  EXPECT_EQ(repairEntryCount(files, cat, toolbox, 7), RepairResult::kDone);
  EXPECT_EQ(cat.entryCount, 2);
  EXPECT_EQ(rig.readFile("CATALOG.DAT"), before);
  EXPECT_EQ(rig.console.textAt(2, 59, 10), "          ");
}

TEST_F(RepairFixture, EscStopsTheRepairAndAsksToEnd) {
  make(0, {2, 2, 2});
  // Queued beforehand, but read only after the first entry has been counted and written, so the
  // count stops at 1.
  rig.console.key("\x1b");
  EXPECT_EQ(repairEntryCount(files, cat, toolbox, 7), RepairResult::kEscape);
  EXPECT_EQ(cat.entryCount, 1) << "the first repair was written before the key was seen";
  EXPECT_EQ(storedCount(), 1);
}

TEST_F(RepairFixture, OtherKeysDoNotStopIt) {
  make(0, {2, 2, 2});
  rig.console.type("x");
  EXPECT_EQ(repairEntryCount(files, cat, toolbox, 7), RepairResult::kDone);
  EXPECT_EQ(cat.entryCount, 3);
}

}  // namespace
}  // namespace vlm
