// Saving an entry on a disk that is full: the error trap reports "disk full" and the
// catalog reads as it did before, its entries, count and indexes whole.
#include <gtest/gtest.h>

#include "catalog/entry_test_rig.h"
#include "platform/disk_space.h"
#include "platform/fault.h"

namespace vlm::testing {
namespace {

std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

TEST(EntryFullDisk, ANewEntryThatDoesNotFitLeavesTheCatalogAsItWas) {
  // No room at all, and room for part of the new entry's record.
  for (int64_t room : {int64_t{0}, int64_t{20}}) {
    SCOPED_TRACE(room);
    EntryRig r;
    CatalogShape s = testCatalogShape();
    s.entries = films(3);
    r.open(s);
    const std::vector<std::pair<std::string, int>> keysBefore = r.indexKeys(1);
    int reported = 0;
    r.app.actions.problemReport = [&](int code) {
      reported = code;
      return true;
    };
    {
      platform::DiskSpaceGuard full(platform::DiskSpaceLimit{room, r.rig.folder()});
      r.keys().type("Metropolis\r1927").key(fkey(5));
      r.run();
    }
    EXPECT_EQ(reported, platform::kDiskFull) << "the error trap shows the problem report";
    EXPECT_DOUBLE_EQ(r.headerCount(), 3);
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(r.stored(n).line[1], padded("Film " + std::to_string(n), 20)) << n;
    }
    EXPECT_EQ(r.indexKeys(1), keysBefore);
  }
}

}  // namespace
}  // namespace vlm::testing
