// A sort on a disk that fills up: the failure reaches the error trap as "disk full" (or
// shows the sort's own index error), and the catalog is as it was before the sort, never a
// mixture of the old and the new.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "catalog/files/open_catalog.h"
#include "index/catalog_indexes.h"
#include "index/sort/sort_module.h"
#include "platform/disk_space.h"
#include "platform/fault.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"

namespace vlm {
namespace {

struct CatalogBytes {
  std::string format;
  std::string entries;
  bool operator==(const CatalogBytes&) const = default;
};

// The index files of the two sorted lines ("" for one that is not there).
using IndexBytes = std::array<std::string, 2>;

class SortFullDiskTest : public ::testing::Test {
 protected:
  platform::HeadlessPlatform rig;
  App app{rig.platform};

  void SetUp() override {
    CatalogShape shape = catalogShape({{"TITLE", 3, 30}, {"DIRECTOR", 3, 20}});
    shape.entryCount = 3000;
    shape.text = [](int32_t e, int line) {
      return (line == 1 ? std::string("Night ") : std::string("Director ")) +
             std::to_string(e * 7919 % (line == 1 ? 3001 : 200));
    };
    writeCatalog(rig.files, "CATALOG", shape);
    // Sorted once by director, so there is an old chain to keep.
    ASSERT_EQ(sort({2}, {}), SortOutcome::kDone);
  }

  SortOutcome sort(const std::vector<int>& levels, const SortMemory& memory) {
    app.catalogFiles.close();
    readCatalog(app.catalogFiles, rig.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
    SortOutcome r = sortCatalog(app, levels, false, memory);
    app.catalogFiles.close();
    return r;
  }

  CatalogBytes bytes() const { return {rig.readFile("CATALOG.SET"), rig.readFile("CATALOG.DAT")}; }
  IndexBytes indexBytes() const {
    IndexBytes b;
    for (int line : {1, 2}) {
      std::string name = "CATALO0" + std::to_string(line) + ".NDX";
      b[static_cast<size_t>(line - 1)] = rig.fileExists(name) ? rig.readFile(name) : "";
    }
    return b;
  }
  void restoreIndexes(const IndexBytes& b) const {
    for (int line : {1, 2}) {
      std::string name = "CATALO0" + std::to_string(line) + ".NDX";
      if (b[static_cast<size_t>(line - 1)].empty()) {
        std::remove(rig.path(name).c_str());
      } else {
        rig.writeFile(name, b[static_cast<size_t>(line - 1)]);
      }
    }
  }
  void restore(const CatalogBytes& b) const {
    rig.writeFile("CATALOG.SET", b.format);
    rig.writeFile("CATALOG.DAT", b.entries);
  }
};

TEST_F(SortFullDiskTest, TheCatalogKeepsItsOldChain) {
  const CatalogBytes before = bytes();
  const IndexBytes indexesBefore = indexBytes();
  // Memory enough for everything, and so little that the keys and the chain go to scratch
  // files beside the catalog first.
  const SortMemory plenty;
  SortMemory small;
  small.recordBytes = 16 * 1024;
  small.chainEntries = 500;
  small.readBytes = 4096;
  small.indexPages = 4;
  for (const SortMemory* memory : {&plenty, static_cast<const SortMemory*>(&small)}) {
    const bool scratch = memory == &small;
    SCOPED_TRACE(scratch ? "scratch files" : "in memory");
    // The room the whole sort takes.
    int64_t needed = 0;
    {
      constexpr int64_t kPlenty = int64_t{1} << 40;
      platform::DiskSpaceGuard large(platform::DiskSpaceLimit{kPlenty, rig.folder()});
      ASSERT_EQ(sort({1, 2}, *memory), SortOutcome::kDone);
      needed = kPlenty - platform::diskSpaceLeft();
    }
    ASSERT_NE(bytes(), before);
    const IndexBytes indexesSorted = indexBytes();
    int faultsInTheCopy = 0;
    // No room at all, up to one byte short of what the sort needs.
    for (int64_t room : {int64_t{0}, needed / 4, needed / 2, needed * 3 / 4, needed - 1}) {
      SCOPED_TRACE(room);
      restore(before);
      restoreIndexes(indexesBefore);
      std::string failure;
      try {
        platform::DiskSpaceGuard full(platform::DiskSpaceLimit{room, rig.folder()});
        sort({1, 2}, *memory);
        ADD_FAILURE() << "the sort ended on a full disk without a word";
      } catch (const platform::ScriptExhausted&) {
        // The sort's own index error waits for a key, which the script does not give.
        failure = "index error";
        EXPECT_NE(rig.console.screenDump().find("5230 - Error detected in adding to index."),
                  std::string::npos);
      } catch (const platform::Fault& f) {
        // The error trap shows the problem report for the fault.
        EXPECT_EQ(f.code, platform::kDiskFull) << f.detail;
        failure = f.detail;
        if (f.detail == "entries file") ++faultsInTheCopy;
      }
      EXPECT_EQ(bytes(), before) << "after the failure in the " << failure;
      // The error trap closes the indexes on its way back to the main screen: each line's
      // index is then the one it had or the one the sort made whole, never a part of one.
      closeCatalogIndexes(app.indexes);
      app.indexes.kit.closeAll();  // and the program closes what is left when it ends
      const IndexBytes after = indexBytes();
      for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(after[i] == indexesBefore[i] || after[i] == indexesSorted[i])
            << "the index of line " << i + 1 << " after the failure in the " << failure;
      }
      EXPECT_FALSE(rig.fileExists("CATALOG.DAT.NEW")) << failure;
      for (const char* part : {"CATALO01.NDX.tmp", "CATALO02.NDX.tmp", "SORT.TMP"}) {
        EXPECT_FALSE(rig.fileExists(part)) << part << " after the failure in the " << failure;
      }
    }
    EXPECT_GT(faultsInTheCopy, 0) << "no room reached the copy of the entries file";
  }
}

}  // namespace
}  // namespace vlm
