/*
 * Checks with two tables how index file names are formed and which catalog names are refused. Both
 * look at the name proper, without folder or extension.
 */
#include "index/index_names.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(IndexFileName, PadsTheNameProperAndEndsInTheLineNumber) {
  // CATALOG is first padded to CATALOGX, then its last two characters give way to 01; BASEBALL
  // already has 8 and loses its "LL".
  struct Case {
    const char* catalog;
    int line;
    const char* want;
  } cases[] = {
      {"CATALOG", 1, "CATALO01.NDX"},
      {"BOOKS", 12, "BOOKSX12.NDX"},
      {"BASEBALL", 3, "BASEBA03.NDX"},
      {"BOOK0", 1, "BOOK0X01.NDX"},
      {"A", 21, "AXXXXX21.NDX"},
      {"books.dat", 2, "BOOKSX02.NDX"},                  // the extension goes
      {"C:\\DATA\\VIDEO", 7, "C:\\DATA\\VIDEOX07.NDX"},  // the folder is kept, not padded
      {"B:TAPES", 10, "B:TAPESX10.NDX"},
      {"C:\\MY.DIR\\TAPES", 4, "C:\\MY.DIR\\TAPESX04.NDX"},
      {"LONGERTHANDOS", 5, "LONGER05.NDX"},
  };
  for (const Case& c : cases) EXPECT_EQ(indexFileName(c.catalog, c.line), c.want) << c.catalog;
}

TEST(CatalogNameCheck, DigitsOneToNineInTheNameProperAreRefused) {
  // The 2 of the folder DATA2 and the 12 of the extension D12 do not count, and 0 is allowed, so
  // BOOK0 passes where BOOK2 does not.
  struct Case {
    const char* name;
    bool refused;
  } cases[] = {
      {"BOOK2.DAT", true},
      {"BOOK0.DAT", false},
      {"CATALOG.DAT", false},
      {"C:\\DATA2\\BOOKS.DAT", false},
      {"C:\\DATA\\9LIVES.DAT", true},
      {"A:X1", true},
      {"TAPES.D12", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(catalogNameHasDigit(c.name), c.refused) << c.name;
}

}  // namespace
}  // namespace vlm
