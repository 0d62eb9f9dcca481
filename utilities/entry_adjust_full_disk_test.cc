// A format adjustment on a disk that fills up: the adjustment stops with "disk full" for the
// error trap, and the catalog's entries file is the old one, byte for byte.
#include <gtest/gtest.h>

#include "catalog/files/entries_header.h"
#include "platform/disk_space.h"
#include "platform/fault.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/catalog_builder.h"
#include "utilities/entry_adjust.h"

namespace vlm::utilities {
namespace {

TEST(EntryAdjustFullDisk, TheOldEntriesFileStaysWhole) {
  std::array<int, 22> oldLayout{};
  oldLayout[1] = 10;
  oldLayout[2] = 5;
  std::vector<Entry> entries(200, entryOf({}));
  for (size_t n = 0; n < entries.size(); ++n) {
    entries[n].line[1] = "TAPE " + std::to_string(n + 1);
    entries[n].line[2] = "A" + std::to_string(n % 100);
  }
  const std::string original = entriesFileBytes(shapeOfLengths(oldLayout, entries));
  LineLengths newLayout{};
  newLayout[1] = 30;
  newLayout[2] = 5;
  newLayout[3] = 12;

  // No room at all, room for the header, room for half of the new file.
  for (int64_t room : {int64_t{0}, int64_t{60}, int64_t{8000}}) {
    SCOPED_TRACE(room);
    platform::HeadlessPlatform rig;
    rig.writeFile("BIG.DAT", original);
    AdjustJob job;
    job.dataPath = rig.path("BIG.DAT");
    job.workPath = rig.path(kWorkFileName);
    std::copy(oldLayout.begin(), oldLayout.end(), job.oldLength.begin());
    job.oldRecordLength = recordLengthFor(oldLayout);
    job.newLength = newLayout;
    platform::DiskSpaceGuard full(platform::DiskSpaceLimit{room, rig.folder()});
    try {
      adjustEntries(job, [](int32_t, int32_t) { return true; });
      ADD_FAILURE() << "the adjustment claimed success on a full disk";
    } catch (const platform::Fault& f) {
      EXPECT_EQ(f.code, platform::kDiskFull);
    }
    EXPECT_EQ(rig.readFile("BIG.DAT"), original);
  }
}

}  // namespace
}  // namespace vlm::utilities
