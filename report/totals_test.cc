#include "report/totals.h"

#include <gtest/gtest.h>

#include "report/report_test_rig.h"

namespace vlm {
namespace {

using testing::Book;
using testing::ReportRig;

TEST(Totals, EntriesShownAddTheLeadingNumberOfTheirValueLines) {
  ReportRig t;
  t.show(1);  // 12.50
  t.show(2);  // 7
  showTotals(t.app);
  EXPECT_EQ(t.text(4, 69, 10), "     19.50");
  EXPECT_EQ(t.text(3, 69, 10), "          ") << "a text line shows no total";
  EXPECT_EQ(t.text(25, 56, 24), " TOTAL LISTED:        2 ");
  // The third entry adds 1, which takes 19.50 to 20.50 and the listed count to 3.
  t.show(3);  // 1,500: the reading stops at the comma
  showTotals(t.app);
  EXPECT_EQ(t.text(4, 69, 10), "     20.50");
  EXPECT_DOUBLE_EQ(t.app.totals.listedCount, 3);

  clearTotals(t.app);
  EXPECT_EQ(t.text(4, 69, 10), "          ");
  EXPECT_DOUBLE_EQ(t.app.totals.lineTotal[2], 0);
  EXPECT_DOUBLE_EQ(t.app.totals.listedCount, 0);
}

TEST(Totals, ColumnShowsTooBigFromAMillionAndNothingForTheQuickView) {
  struct Case {
    double total;
    const char* shown;
  };
  for (Case c :
       {Case{99999, " 99,999.00 "}, Case{1000000, " # TOO BIG "}, Case{-12.5, "    -12.50 "}}) {
    ReportRig t;
    // Column 79 is the last of the eleven characters read below. It gets a known blank first, so
    // the expected texts can include it.
    t.app.toolbox.printAtPos(4, 79, " ", 7);
    t.app.totals.lineTotal[2] = c.total;
    showTotals(t.app);
    EXPECT_EQ(t.text(4, 69, 11), c.shown) << c.total;
  }
  ReportRig t;
  t.app.totals.lineTotal[2] = 5;
  t.destination(6);
  showTotals(t.app);
  EXPECT_EQ(t.text(4, 69, 10), "          ");
}

TEST(Totals, CtrlEnterAddsEveryRecordDeletedAndNeverWrittenIncluded) {
  // 1.25 and 100 make 101.25: the record with status 9 counts too, while "abc" and the empty text
  // add nothing.
  ReportRig t({{"A", "1.25", "x"}, {"B", "100", "gone", 9}, {"C", "abc", "y"}, {"", "", "", 0}});
  t.app.totals.lineTotal[2] = 40;  // left by an earlier walk
  calculateTotals(t.app);
  EXPECT_EQ(t.text(4, 69, 11), "    101.25 ");
  EXPECT_EQ(t.text(24, 30, 20), "  TOTALS COMPLETE   ");
  EXPECT_DOUBLE_EQ(t.app.totals.lineTotal[2], 0) << "the figures stay on the screen only";
}

TEST(Totals, CtrlEnterCountsRecordsPastTheEndOfTheFileAsNothing) {
  ReportRig t({{"A", "2", "x"}});
  t.app.catalog.entryCount = 50;  // the header says more than the file holds
  calculateTotals(t.app);
  EXPECT_EQ(t.text(4, 69, 11), "      2.00 ");
}

TEST(Totals, EscDuringCtrlEnterLeavesThePartialFiguresAndClearsTheMessage) {
  std::vector<Book> many(10000, Book{"A", "1", "x"});
  ReportRig t(many);
  t.keys().key("\x1b");
  calculateTotals(t.app);
  EXPECT_EQ(t.text(4, 69, 11), "  4,096.00 ") << "the keyboard is looked at every 4096 entries";
  EXPECT_EQ(t.text(24, 30, 20), std::string(20, ' '));
}

TEST(Totals, CtrlEnterAddsEveryRecordOfALargeFileOnce) {
  // Many blocks of records, more than are read ahead at a time: a block lost, added twice
  // or taken out of turn changes the figure. The values are quarters, so every order of
  // adding gives the same exact figure; the header may count records past the file's end.
  std::vector<Book> many;
  for (int i = 0; i < 60000; ++i) {
    many.push_back(Book{"A", std::to_string((i * 7919) % 11 * 0.25), "x"});
  }
  for (int32_t header : {60000, 70000}) {
    ReportRig t(many);
    t.app.catalog.entryCount = header;
    calculateTotals(t.app);
    EXPECT_EQ(t.text(4, 69, 11), " 75,002.50 ") << header;
    EXPECT_EQ(t.text(24, 30, 20), "  TOTALS COMPLETE   ");
  }
}

}  // namespace
}  // namespace vlm
