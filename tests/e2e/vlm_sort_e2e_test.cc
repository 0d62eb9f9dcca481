// The sort of VLM in a pseudo-terminal: chosen from the Utilities menu, one level picked on
// the sort menu, started with F6, and the chain checked in the files on disk afterwards.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/text/mbf_single.h"
#include "tests/e2e/harness.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/entries_read_back.h"

namespace vlm::e2e {
namespace {

TEST(VlmSort, OneLevelFromTheMenuWritesTheChain) {
  ScratchDir dir;
  ASSERT_TRUE(dir.copySupport(Support::kWithoutSampleCatalog));
  const char* titles[] = {"Zulu", "", "Casablanca", "Metropolis", "Alien"};
  CatalogShape shape = catalogShape({{"TITLE", 3, 20}});
  for (const char* title : titles) shape.entries.push_back(entryOf({title}));
  writeCatalogInFolder(dir.path(), "CATALOG", shape);

  {
    TerminalSession s(programIn(dir));
    ASSERT_TRUE(s.started()) << s.error();
    ASSERT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();
    s.sendKeys(keys::alt('u'));
    ASSERT_TRUE(s.waitForTextAnywhere("Sort [ OFF ]")) << s.screenDump();
    // The item is found on the screen and clicked, as a user would.
    std::optional<Cell> item = s.find("Sort [ OFF ]");
    ASSERT_TRUE(item);
    s.sendSgrClick(item->row, item->column);
    ASSERT_TRUE(s.waitForTextAnywhere("SORT MENU - FILENAME IN USE:")) << s.screenDump();
    s.sendKeys("A");
    ASSERT_TRUE(s.waitForTextAnywhere("\u2514\u2500 TITLE")) << s.screenDump();
    s.sendKeys(keys::kF6);
    ASSERT_TRUE(s.waitForTextAnywhere("Do you want to include blank lines")) << s.screenDump();
    s.sendKeys("n");
    ASSERT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();
    // Left through eXit, so the sort is surely over before the files are read.
    s.sendKeys(keys::alt('x'));
    ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
    s.sendKeys(keys::kEnter);
    ASSERT_EQ(s.waitForExit(), 0) << s.screenDump();
  }
  // Blank first, then by title; the ends point at themselves.
  auto back = readEntries(dir.read("CATALOG.DAT"));
  ASSERT_EQ(back.entries.size(), 5u);
  const std::vector<int> chain = {2, 5, 3, 4, 1};
  for (size_t i = 0; i < chain.size(); ++i) {
    const Entry& e = back.entries[static_cast<size_t>(chain[i] - 1)];
    EXPECT_EQ(e.next, i + 1 < chain.size() ? chain[i + 1] : chain[i]) << chain[i];
    EXPECT_EQ(e.previous, i > 0 ? chain[i - 1] : chain[i]) << chain[i];
  }
  RecordBuffer set;
  for (char c : dir.read("CATALOG.SET")) set.push_back(static_cast<uint8_t>(c));
  ASSERT_GE(set.size(), 26u * 16);
  const size_t chainRecord = 25 * 16;
  EXPECT_EQ(getSingle(set, chainRecord), 1.0) << "the sort is on";
  EXPECT_EQ(getSingle(set, chainRecord + 4), 1.0) << "last";
  EXPECT_EQ(getSingle(set, chainRecord + 8), 2.0) << "first";
  EXPECT_FALSE(dir.exists("CATALOG.DAT.NEW"));
}

}  // namespace
}  // namespace vlm::e2e
