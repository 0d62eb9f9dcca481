// Making new indexes on a disk that fills up: the rebuild ends with the index problem
// report, and the catalog's own files are not touched.
#include <gtest/gtest.h>

#include "index/dbase/db_status.h"
#include "index/index_test_rig.h"
#include "index/rebuild_indexes.h"
#include "platform/disk_space.h"

namespace vlm {
namespace {

TEST(RebuildFullDisk, EndsWithTheProblemReportAndLeavesTheCatalogAlone) {
  CatalogShape c = catalogShape({{"TITLE", 3, 30}, {"CODE", 5, 8}});
  c.entryCount = 3000;
  c.text = [](int32_t e, int line) {
    return (line == 1 ? "TITLE " : "") + std::to_string(e * 7919 % 3001);
  };
  for (int64_t room : {int64_t{0}, int64_t{5000}, int64_t{60000}}) {
    SCOPED_TRACE(room);
    IndexRig rig;
    rig.make(c);
    const std::string set = rig.machine.readFile("BOOKS.SET");
    const std::string dat = rig.machine.readFile("BOOKS.DAT");
    std::vector<int> reported;
    rig.machine.console.key("y");
    {
      platform::DiskSpaceGuard full(platform::DiskSpaceLimit{room, rig.machine.folder()});
      // The failure is shown and waits for a key, which the script does not give.
      EXPECT_THROW(rebuildIndexes(rig.tb, rig.indexes, rig.catalog, rig.files, rig.name,
                                  rig.dataFile(), [&](int status) { reported.push_back(status); }),
                   platform::ScriptExhausted);
    }
    const std::string screen = rig.machine.console.screenDump();
    if (reported.empty()) {
      EXPECT_NE(screen.find("INDEX STATUS IS  100."), std::string::npos) << screen;
    } else {
      EXPECT_EQ(reported, std::vector<int>{dbase::kDbIoError});
      EXPECT_NE(screen.find("Push any key..."), std::string::npos) << screen;
    }
    EXPECT_EQ(rig.machine.readFile("BOOKS.SET"), set);
    EXPECT_EQ(rig.machine.readFile("BOOKS.DAT"), dat);
  }
}

}  // namespace
}  // namespace vlm
