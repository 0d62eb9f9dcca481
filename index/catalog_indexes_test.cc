/*
 * Runs openCatalogIndexes on a small catalog made in a headless machine, and checks the handles,
 * the keys, the files and the text on the screen. The tests cover filling missing and stale
 * indexes, stopping with ESC, the refusal of names with digits, and index files the kit cannot
 * open. Keys and clicks are queued before the call; where none is queued, a window that waits
 * throws ScriptExhausted and stays up, so its text can be read.
 */
#include "index/catalog_indexes.h"

#include <gtest/gtest.h>

#include <set>

#include "index/dbase/db_status.h"
#include "index/index_stale.h"
#include "index/index_test_rig.h"

namespace vlm {
namespace {

CatalogShape books(int32_t entries = 0) {
  CatalogShape c =
      catalogShape({{"TITLE", 3, 30}, {"YEAR", 2, 4}, {"PRICE", 5, 10}, {"SHELF", 3, 1}});
  c.entryCount = entries;
  c.text = [](int32_t e, int line) {
    return "Entry " + std::to_string(e) + "/" + std::to_string(line);
  };
  return c;
}

TEST(OpenCatalogIndexes, MissingIndexesAreFilledFromTheEntriesAndOpened) {
  IndexRig rig;
  rig.make(books(3));
  ASSERT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  for (int line : {1, 3, 4}) {
    EXPECT_NE(rig.indexes.handle[static_cast<size_t>(line)], 0) << line;
    EXPECT_EQ(rig.keys(line).size(), 3u) << line;
  }
  // "Entry 1/1" has 9 characters and the key length is 25, so 16 spaces fill it up. The second
  // value is the record number.
  EXPECT_EQ(rig.keys(1)[0], std::make_pair(std::string("Entry 1/1") + std::string(16, ' '), 1.0));
  EXPECT_EQ(rig.indexes.handle[2], 0);
  EXPECT_TRUE(rig.machine.fileExists("BOOKSX01.NDX"));
  EXPECT_FALSE(rig.machine.fileExists("BOOKSX02.NDX"));
  EXPECT_FALSE(rig.machine.fileExists("BOOKS.IXS"));
  // Key length 25 for a line of 30, 2 for a line of 1; the title is the key expression.
  std::string header = rig.machine.readFile("BOOKSX01.NDX").substr(0, 40);
  // Byte 12 of the file holds the key length and the key expression starts at byte 24, as the
  // checks here read them.
  EXPECT_EQ(header[12], 25);
  EXPECT_EQ(header.substr(24, 14), "TITLE         ");
  EXPECT_EQ(rig.machine.readFile("BOOKSX04.NDX")[12], 2);
  // Opening again closes the handles first and keeps the files.
  ASSERT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  closeCatalogIndexes(rig.indexes);
  for (int16_t h : rig.indexes.handle) EXPECT_EQ(h, 0);
}

TEST(OpenCatalogIndexes, ACatalogWithoutEntriesGetsItsMissingIndexesEmpty) {
  IndexRig rig;
  rig.make(books(0));
  ASSERT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  for (int line : {1, 3, 4}) {
    EXPECT_NE(rig.indexes.handle[static_cast<size_t>(line)], 0) << line;
    EXPECT_TRUE(rig.keys(line).empty()) << line;
  }
  // With no entries there is nothing to fill from, so the progress window is never opened.
  EXPECT_EQ(rig.machine.console.textAt(7, 29, 20), std::string(20, ' '));  // no window shown
}

TEST(OpenCatalogIndexes, AStaleIndexIsFilledAgainBeforeItIsUsed) {
  IndexRig rig;
  rig.make(books(3));
  ASSERT_EQ(writeCatalogIndexes(rig.machine.files, rig.name), 0);
  // The entries change under the indexes after they were marked: line 3's index is stale.
  ASSERT_TRUE(markIndexesStale(rig.machine.files, rig.name, {3}).ok());
  CatalogShape more = books(5);
  writeCatalog(rig.machine.files, rig.name, more);
  readCatalog(rig.files, rig.machine.files, "BOOKS.SET", rig.dataFile(), rig.catalog);
  ASSERT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  EXPECT_EQ(rig.keys(3).size(), 5u);
  EXPECT_EQ(rig.keys(1).size(), 3u);  // not marked: used as it is
  // Filling took the only mark away, and with no marks left the file BOOKS.IXS is gone.
  EXPECT_TRUE(staleIndexLines(rig.machine.files, rig.name).empty());
  EXPECT_FALSE(rig.machine.fileExists("BOOKS.IXS"));
}

TEST(OpenCatalogIndexes, EscapeWhileFillingLeavesTheRestMarkedAndClosed) {
  IndexRig rig;
  rig.make(books(3));
  rig.machine.console.key("\x1b").pause(1).key("x");
  ASSERT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  for (int line : {1, 3, 4}) EXPECT_EQ(rig.indexes.handle[static_cast<size_t>(line)], 0) << line;
  EXPECT_EQ(staleIndexLines(rig.machine.files, rig.name), (std::set<int>{1, 3, 4}));
  // The next load fills them.
  ASSERT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  for (int line : {1, 3, 4}) {
    EXPECT_NE(rig.indexes.handle[static_cast<size_t>(line)], 0) << line;
    EXPECT_EQ(rig.keys(line).size(), 3u) << line;
  }
  EXPECT_FALSE(rig.machine.fileExists("BOOKS.IXS"));
}

TEST(OpenCatalogIndexes, ACatalogWithoutIndexedLinesOpensNothing) {
  IndexRig rig;
  CatalogShape c = books();
  // Code 2 is the one YEAR has, so now no line is indexed.
  for (int line = 1; line <= 4; ++line) c.lines[static_cast<size_t>(line)].code = 2;
  rig.make(c);
  EXPECT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  for (int16_t h : rig.indexes.handle) EXPECT_EQ(h, 0);
  EXPECT_TRUE(rig.machine.files.findFiles("*.NDX").empty());
}

TEST(OpenCatalogIndexes, ADigitInTheCatalogNameIsRefusedAndNothingIsDeleted) {
  IndexRig rig;
  rig.make(books(2), "BOOK2");
  // The refusal window waits for this key before the call can return.
  rig.machine.console.key("x");
  EXPECT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kNameRefused);
  EXPECT_TRUE(rig.machine.fileExists("BOOK2.SET"));
  EXPECT_TRUE(rig.machine.fileExists("BOOK2.DAT"));
  EXPECT_TRUE(rig.machine.files.findFiles("*.NDX").empty());
  // The window is closed again after the key.
  EXPECT_EQ(rig.text(10, 10, 28), std::string(28, ' '));
}

TEST(OpenCatalogIndexes, RefusalWindowText) {
  IndexRig rig;
  rig.make(books(), "BOOK2");
  // With no input the window stays up when the script runs dry.
  try {
    openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile());
    FAIL() << "the refusal should wait";
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.text(10, 10, 37), "You are using catalog name: BOOK2.DAT");
  EXPECT_EQ(rig.text(11, 10, 41), "Numbers may not be used in catalog names.");
  EXPECT_EQ(rig.text(12, 10, 17), " Push any key... ");
}

TEST(OpenCatalogIndexes, ALeftClickEndsTheRefusal) {
  IndexRig rig;
  rig.make(books(), "BOOK2");
  // The click is only seen when the toolbox believes there is a mouse. It need not hit the window:
  // the cell (20, 20) lies below kMessageRect, which ends at row 14.
  rig.tb.setMousePresent(true);
  rig.machine.console.clickCell(20, 20);
  EXPECT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kNameRefused);
}

// Only the digits 1 to 9 are refused, so BOOK0 passes the name check and its indexes are made.
TEST(OpenCatalogIndexes, DigitZeroIsAccepted) {
  IndexRig rig;
  rig.make(books(), "BOOK0");
  EXPECT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kOpened);
  EXPECT_TRUE(rig.machine.fileExists("BOOK0X01.NDX"));
}

TEST(OpenCatalogIndexes, ADamagedIndexShowsTheStatusWindowAndStops) {
  IndexRig rig;
  rig.make(books());
  // The file exists and is not marked, so it is opened as it is and not filled again; the kit then
  // refuses its contents.
  rig.machine.writeFile("BOOKSX01.NDX", std::string(600, 'g'));
  // This first call has no key to read and throws out of the wait, which leaves the status window
  // up for the checks. The second call gets its "x" and returns.
  try {
    openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile());
    FAIL() << "the status window should wait";
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.text(10, 10, 59), "CAN'T USE and/or FIND ALL OF THE INDEXES.  TRY GOING TO THE");
  EXPECT_EQ(rig.text(11, 10, 49), "UTILITIES AND BUILDING NEW INDEXES.  NOT HAVING A");
  EXPECT_EQ(rig.text(12, 10, 49), "FILES=20 (or greater) LINE IN THE CONFIG.SYS FILE");
  EXPECT_EQ(rig.text(13, 10, 48), "OR FRAGMENTED FILES CAN ALSO CAUSE THIS PROBLEM.");
  EXPECT_EQ(rig.text(14, 10, 23), "INDEX STATUS IS  101.  ");
  rig.machine.console.key("x");
  EXPECT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kFailed);
  // The lines after the failed one stay closed.
  EXPECT_EQ(rig.indexes.handle[3], 0);
  EXPECT_EQ(rig.indexes.handle[4], 0);
}

TEST(OpenCatalogIndexes, AnIndexOfAnotherKeyLengthCannotBeUsed) {
  IndexRig rig;
  rig.make(books());
  int16_t h = 0, st = -1;
  // Makes an index with keys of 10 characters where TITLE needs 25. The file itself is sound, so
  // it is the comparison of lengths in indexOpen that fails.
  rig.indexes.kit.indexOpen(h, st, "BOOKSX01.NDX", 3, 0, "TITLE", 10, 0, dbase::kIndexCreate);
  rig.indexes.kit.indexClose(h, st);
  rig.machine.console.key("x");
  EXPECT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, rig.name, rig.dataFile()),
            IndexOpenResult::kFailed);
}

TEST(OpenCatalogIndexes, AnIndexThatCannotBeFoundOrMadeShowsNoIndex) {
  IndexRig rig;
  rig.make(books());
  // The index names point into a folder that does not exist.
  EXPECT_EQ(openCatalogIndexes(rig.tb, rig.indexes, rig.catalog, "NOFOLDER\\BOOKS",
                               "NOFOLDER\\BOOKS.DAT"),
            IndexOpenResult::kNoIndex);
  EXPECT_EQ(rig.text(24, 1, 13), " NO INDEX... ");
  for (int16_t handle : rig.indexes.handle) EXPECT_EQ(handle, 0);
}

}  // namespace
}  // namespace vlm
