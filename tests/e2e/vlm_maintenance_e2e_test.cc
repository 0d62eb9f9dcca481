// The catalog maintenance utilities of VLM in a pseudo-terminal: deleted entries
// eliminated, space reserved and the catalog copied under a new name, each reached through
// the Utilities menu, with the files checked on disk afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/entries_read_back.h"

namespace vlm::e2e {
namespace {

// The line lengths expected in the copy, indexed from 1 as in `line[1]`; index 0 and the unused
// lines stay 0. They must match the 20 and 4 given to `catalogShape` in `SetUp`.
std::array<int, 22> layout() {
  std::array<int, 22> l{};
  l[1] = 20;
  l[2] = 4;
  return l;
}

class VlmMaintenance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.copySupport(Support::kWithoutSampleCatalog));
    // Four entries, the second one deleted.
    CatalogShape shape = catalogShape({{"TITLE", 3, 20}, {"YEAR", 4, 4}});
    const char* titles[] = {"Casablanca", "Deleted", "Metropolis", "Zulu"};
    for (size_t i = 0; i < 4; ++i) {
      shape.entries.push_back(entryOf({titles[i], std::to_string(1940 + i)}));
    }
    shape.entries[1].status = kStatusDeleted;
    writeCatalogInFolder(dir.path(), "CATALOG", shape);

    session = std::make_unique<TerminalSession>(programIn(dir));
    ASSERT_TRUE(session->started()) << session->error();
    ASSERT_TRUE(session->waitForText(2, 61, "   Main Screen   ")) << session->screenDump();
  }

  // Opens the Utilities menu and clicks the item.
  void utility(const std::string& item) {
    TerminalSession& s = *session;
    s.sendKeys(keys::alt('u'));
    std::optional<Cell> at = s.waitForMenuItem(item);
    ASSERT_TRUE(at) << s.screenDump();
    s.sendSgrClick(at->row, at->column);
  }
  // The main screen's title stays on row 2 under a utility's window: back means the
  // window's own text is gone as well.
  bool backOnTheMainScreen(const std::string& windowText) {
    TerminalSession& s = *session;
    return s.waitUntil([&] {
      return s.textAt(2, 61, 17) == "   Main Screen   " &&
             s.screenDump().find(windowText) == std::string::npos;
    });
  }

  ScratchDir dir;
  std::unique_ptr<TerminalSession> session;
};

TEST_F(VlmMaintenance, EliminateReserveAndCopy) {
  TerminalSession& s = *session;
  utility("Eliminate deleted entries");
  ASSERT_TRUE(s.waitForTextAnywhere("Do you want to continue (Y/N)?")) << s.screenDump();
  s.sendKeys("Y");
  ASSERT_TRUE(s.waitForTextAnywhere("There were       1 entries deleted.")) << s.screenDump();
  s.sendKeys("x");
  ASSERT_TRUE(backOnTheMainScreen("entries deleted.")) << s.screenDump();
  auto back = readEntries(dir.read("CATALOG.DAT"));
  ASSERT_EQ(back.count, 3);
  EXPECT_EQ(back.entries[1].line[1], "Metropolis          ");
  EXPECT_EQ(back.entries[3].line[1], "Blanked             ");
  EXPECT_TRUE(s.waitUntil([&] { return dir.exists("CATALO01.NDX"); })) << "the index is made anew";

  utility("Reserve space");
  ASSERT_TRUE(s.waitForTextAnywhere(" RESERVE SPACE ")) << s.screenDump();
  s.sendKeys("5");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(backOnTheMainScreen(" RESERVE SPACE ")) << s.screenDump();
  ASSERT_TRUE(s.waitUntil([&] { return dir.read("CATALOG.DAT").size() == 9u * 54; }))
      << dir.read("CATALOG.DAT").size();
  EXPECT_EQ(readEntries(dir.read("CATALOG.DAT")).count, 3);

  utility("Copy a catalog");
  ASSERT_TRUE(s.waitForTextAnywhere("Select a catalog to copy from")) << s.screenDump();
  s.sendKeys(keys::kEsc);
  ASSERT_TRUE(s.waitForTextAnywhere("Enter new drive, path and filename")) << s.screenDump();
  s.sendKeys("CATALOG");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForTextAnywhere("Select a catalog to copy to")) << s.screenDump();
  s.sendKeys(keys::kEsc);
  ASSERT_TRUE(s.waitForTextAnywhere("Enter new drive, path and filename")) << s.screenDump();
  s.sendKeys("COPY");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForTextAnywhere(" F6 - START COPYING ")) << s.screenDump();
  s.sendKeys(keys::kF6);
  ASSERT_TRUE(backOnTheMainScreen(" F6 - START COPYING ")) << s.screenDump();
  // The copy is read once it holds its three entries.
  ASSERT_TRUE(s.waitUntil([&] {
    auto c = readEntries(dir.read("COPY.DAT"));
    return c.count == 3 && c.entries.size() >= 3;
  })) << dir.read("COPY.DAT").size();
  auto copied = readEntries(dir.read("COPY.DAT"));
  EXPECT_EQ(copied.count, 3);
  EXPECT_EQ(copied.length, layout());
  ASSERT_GE(copied.entries.size(), 3u);
  EXPECT_EQ(copied.entries[2].line[1], "Zulu                ");

  s.sendKeys(keys::alt('x'));
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

}  // namespace
}  // namespace vlm::e2e
