// Indexes that hold the entries, end to end: VLM in a pseudo-terminal fills an index that is
// missing when it opens the catalog, and the index of a line newly marked INDEXED in the
// format set-up, so that an index search finds the entries at once; and the work files a
// kill left are gone after the start.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

class VlmIndexes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.copySupport()); }
  void start() {
    session = std::make_unique<TerminalSession>(programIn(dir));
    ASSERT_TRUE(session->started()) << session->error();
    ASSERT_TRUE(session->waitForText(2, 61, "   Main Screen   ")) << session->screenDump();
    ASSERT_TRUE(session->waitForText(25, 73, "10 Esc")) << session->screenDump();
  }

  void indexTheGenreAndSearchIt();

  ScratchDir dir;
  std::unique_ptr<TerminalSession> session;
};

TEST_F(VlmIndexes, AMissingIndexIsFilledAtTheStartAndWorkFilesAreRemoved) {
  ASSERT_TRUE(std::remove(dir.pathOf("CATALO01.NDX").c_str()) == 0);
  for (const char* work : {"CATALOG.DAT.NEW", "SORT.TMP", "CATALOG.DA$", "LINELGTH.DAT"}) {
    ASSERT_TRUE(dir.write(work, "left by a kill"));
  }
  ASSERT_TRUE(dir.write("NOTES.NEW", "the user's own"));
  start();
  TerminalSession& s = *session;
  for (const char* work : {"CATALOG.DAT.NEW", "SORT.TMP", "CATALOG.DA$", "LINELGTH.DAT"}) {
    EXPECT_FALSE(dir.exists(work)) << work;
  }
  EXPECT_TRUE(dir.exists("NOTES.NEW"));
  EXPECT_FALSE(dir.exists("CATALOG.IXS"));
  s.sendKeys("The");
  s.sendKeys(keys::kF6);
  EXPECT_TRUE(s.waitForText(3, 16, "The Clockmaker's Niece")) << s.screenDump();
}

// Marks line 3, the genre, INDEXED in the format set-up and checks that its index holds the
// 40 tapes at once.
void VlmIndexes::indexTheGenreAndSearchIt() {
  start();
  TerminalSession& s = *session;
  s.sendKeys(keys::alt('u'));
  std::optional<Cell> item = s.waitForMenuItem("SETUP NEW CAT");
  ASSERT_TRUE(item) << s.screenDump();
  s.sendSgrClick(item->row, item->column);
  ASSERT_TRUE(s.waitForTextAnywhere(" SETUP CATALOG FORMAT ")) << s.screenDump();
  s.sendKeys(keys::kF2);
  ASSERT_TRUE(s.waitForText(25, 7, "[ LENGTHS  ]")) << s.screenDump();
  s.sendKeys(keys::kF2);
  ASSERT_TRUE(s.waitForText(25, 7, "[ INDEXING ]")) << s.screenDump();
  // Line 3, the genre, gets an index.
  s.sendKeys(keys::kDown);
  s.sendKeys(keys::kDown);
  s.sendKeys(keys::kEnter);
  s.sendKeys(keys::kF5);
  ASSERT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();
  ASSERT_TRUE(s.waitUntil([&] { return dir.exists("CATALO03.NDX"); })) << s.screenDump();
  // The index holds the 40 tapes at once: an index search on the genre finds the first
  // western, as a sequential search does.
  s.sendKeys(keys::kEnter);
  s.sendKeys(keys::kEnter);
  s.sendKeys("Western");
  ASSERT_TRUE(s.waitForText(5, 16, "Western")) << s.screenDump();
  s.sendKeys(keys::kF6);
  EXPECT_TRUE(s.waitForText(3, 16, "Riders of the Salt Flats")) << s.screenDump();
  EXPECT_FALSE(dir.exists("CATALOG.IXS"));
}

TEST_F(VlmIndexes, ALineNewlyIndexedInTheFormatSetUpIsFilledFromTheEntries) {
  EXPECT_FALSE(dir.exists("CATALO03.NDX"));
  indexTheGenreAndSearchIt();
}

// An index file of the line's name already there (one a sort left behind, say) is filled
// anew, not taken as it is.
TEST_F(VlmIndexes, ALineNewlyIndexedOverAnOldIndexFileIsFilledAnew) {
  ASSERT_TRUE(dir.write("CATALO03.NDX", dir.read("CATALO01.NDX")));
  indexTheGenreAndSearchIt();
}

}  // namespace
}  // namespace vlm::e2e
