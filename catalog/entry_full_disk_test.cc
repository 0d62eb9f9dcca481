// Saving an entry on a disk that is full: the error trap reports "disk full" and the
// catalog reads as it did before, its entries, count, sort chain and indexes whole.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalog/entry_test_rig.h"
#include "platform/disk_space.h"
#include "platform/fault.h"
#include "tests/support/problem_report_stand_in.h"

namespace vlm::testing {
namespace {

std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

// What a save may change: the entries file, the chain record and every index.
struct Snapshot {
  std::string dat;
  double chainLast = 0;
  double chainFirst = 0;
  std::vector<std::pair<std::string, int>> titles;
  std::vector<std::pair<std::string, int>> minutes;
};

Snapshot snapshot(const EntryRig& r) {
  return {r.dat(), r.chainField(1), r.chainField(2), r.indexKeys(1), r.indexKeys(5)};
}

struct SaveCase {
  const char* name;
  bool chainOn;
  bool editing;  // F1 to the last entry, then its title typed over
  int entries;   // 18 fill the title index's one page: the next key needs two more
};

// Every amount of room from none to more than the save needs: a save that fails leaves
// the files byte for byte as they were; one that succeeds leaves the whole entry.
TEST(EntryFullDisk, ASaveThatDoesNotFitLeavesTheCatalogAsItWas) {
  const SaveCase cases[] = {
      {"new entry", false, false, 3},
      {"new entry, chain on", true, false, 3},
      {"edited entry, chain on", true, true, 3},
      {"new entry, index page full", false, false, 18},
      {"edited entry, index page full", true, true, 18},
  };
  for (const SaveCase& c : cases) {
    int failed = 0;
    int saved = 0;
    for (int64_t room = 0; room <= 2400; room += room < 160 ? 8 : 160) {
      SCOPED_TRACE(std::string(c.name) + ", room " + std::to_string(room));
      EntryRig r;
      CatalogShape s = testCatalogShape();
      s.entries = films(c.entries);
      s.chainOn = c.chainOn;
      if (c.chainOn) {  // 1 -> 3 -> 2
        s.entries[0].next = 3;
        s.entries[0].previous = 1;
        s.entries[2].next = 2;
        s.entries[2].previous = 1;
        s.entries[1].next = 2;
        s.entries[1].previous = 3;
        s.chainFirst = 1;
        s.chainLast = 2;
      }
      const auto count = static_cast<size_t>(c.entries);
      r.open(s);
      const Snapshot before = snapshot(r);
      int reported = 0;
      testing::ProblemReportStandIn problems([&](int code) {
        reported = code;
        return true;
      });
      r.app.frame.problemReporter = &problems;
      if (c.editing) r.keys().key(fkey(1));  // entry 3
      {
        platform::DiskSpaceGuard full(platform::DiskSpaceLimit{room, r.rig.folder()});
        r.keys().type("Metropolis\r1927").key(fkey(5));
        r.run();
      }
      r.reopen();
      const int entry = c.editing ? c.entries : c.entries + 1;
      if (reported != 0) {
        ++failed;
        EXPECT_EQ(reported, platform::kDiskFull) << "the error trap says the disk is full";
        const Snapshot after = snapshot(r);
        EXPECT_TRUE(after.dat == before.dat) << "entries file, " << after.dat.size() << " bytes";
        EXPECT_DOUBLE_EQ(after.chainLast, before.chainLast);
        EXPECT_DOUBLE_EQ(after.chainFirst, before.chainFirst);
        EXPECT_EQ(after.titles, before.titles);
        EXPECT_EQ(after.minutes, before.minutes);
        // Entering the main screen again counts nothing new either.
        r.keys().key(fkey(1));
        r.run();
        EXPECT_DOUBLE_EQ(r.headerCount(), c.entries);
        continue;
      }
      ++saved;
      EXPECT_DOUBLE_EQ(r.headerCount(), entry > c.entries ? entry : c.entries);
      EXPECT_EQ(r.stored(entry).line[1], padded("Metropolis", 20));
      bool keyed = false;
      for (const auto& [key, n] : r.indexKeys(1)) keyed = keyed || (n == entry && key[0] == 'M');
      EXPECT_TRUE(keyed) << "the saved entry is in the title index";
      EXPECT_EQ(r.indexKeys(1).size(), c.editing ? count : count + 1);
      if (c.chainOn) {
        EXPECT_DOUBLE_EQ(r.chainField(1), entry);
        EXPECT_DOUBLE_EQ(r.stored(entry).next, entry);
      }
    }
    if (!c.editing) {  // an edit needs no new room here
      EXPECT_GT(failed, 0) << c.name;
    }
    EXPECT_GT(saved, 0) << c.name;
  }
}

}  // namespace
}  // namespace vlm::testing
