#include "report/report_output.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/fault.h"
#include "report/report_file_name.h"
#include "report/report_test_rig.h"
#include "tests/support/problem_report_stand_in.h"

namespace vlm {
namespace {

using testing::Book;
using testing::ReportRig;

// Writes the actual output beside the expected ones when VLM_WRITE_EXPECTED is set, so a
// new expected file can be looked at before it is kept.
void keep(const std::string& name, const std::string& bytes) {
  if (std::getenv("VLM_WRITE_EXPECTED") == nullptr) return;
  std::ofstream(std::string(VLM_SOURCE_ROOT) + "/report/testdata/" + name, std::ios::binary)
      << bytes;
}

#define CHECK_OUTPUT(actual, file) \
  do {                             \
    keep(file, actual);            \
    EXPECT_OUTPUT(actual, file);   \
  } while (0)

TEST(ReportOutput, PrinterPageEndsWhenTheCounterReachesPageLengthLessBlockLessOne) {
  // Report length 3 on page length 20: the page ends once the counter is 16 or more.
  std::vector<Book> books;
  for (int i = 1; i <= 7; ++i) books.push_back({"A" + std::to_string(i), std::to_string(i), "T"});
  ReportRig t(books);
  t.layout().reportLength = 3;
  t.place(3, 3, 1, 10);  // TITLE on the third row; the second row stays empty
  t.app.catalog.pageLength = 20;
  t.destination(2);
  ASSERT_TRUE(t.report(ReportWalk::kEntryRange, {1, 2, 3, 4, 5, 6, 7}));
  CHECK_OUTPUT(t.printed(), "page_length.prn");
  EXPECT_EQ(t.app.platform.printer.describe(), "the test printer");
  EXPECT_EQ(t.r.rig.printer.jobs, 1) << "one report, one print job";
}

TEST(ReportOutput, LockTopLinePrintsEqualTopLinesOnce) {
  // JONES runs over the first page end: the new page shows it again.
  std::vector<Book> books = {{"JONES", "1", "A"},
                             {"JONES", "2", "B"},
                             {"JONES", "3", "C"},
                             {"SMITH", "4", "D"},
                             {"SMITH", "5", "E"}};
  struct Case {
    const char* lock;
    const char* file;
  };
  for (Case c : {Case{"ON", "lock_on.prn"}, Case{"NO SPACE", "lock_no_space.prn"}}) {
    ReportRig t(books);
    t.app.catalog.lockTopLine = c.lock;
    t.app.catalog.pageLength = 8;  // a page end after the fourth block
    t.place(2, 2, 3, 8);           // PRICE and TITLE on a second row
    t.place(3, 2, 12, 10);
    t.layout().reportLength = 2;
    t.destination(2);
    ASSERT_TRUE(t.report(ReportWalk::kEntryRange, {1, 2, 3, 4, 5}));
    CHECK_OUTPUT(t.printed(), c.file);
  }
}

TEST(ReportOutput, LockTopLineInTheFileSendsNoBackspaces) {
  ReportRig t({{"JONES", "1", "A"}, {"JONES", "2", "B"}});
  t.app.catalog.lockTopLine = "ON";
  t.place(1, 1, 5, 12);  // spaces before the top line stay on the line
  t.destination(4);
  t.keys().type("BOOKS").key("\r").key("\r");
  ASSERT_TRUE(t.report(ReportWalk::kSearch, {1, 2}));
  CHECK_OUTPUT(t.r.rig.readFile("BOOKS.DOC"), "lock_file.doc");
}

TEST(ReportOutput, DashedLineWithoutHeadingsCarriesTheEntryNumber) {
  ReportRig t;
  t.app.catalog.dashedLine = "ON";
  t.destination(2);
  ASSERT_TRUE(t.report(ReportWalk::kEntryRange, {1, 3}));
  CHECK_OUTPUT(t.printed(), "dashed.prn");
  EXPECT_EQ(t.text(2, 50, 11), std::string(11, '\xCD')) << "the status gone, the rule back";
}

TEST(ReportOutput, HeadingsTitlesAndTheEntryNumberItem) {
  ReportRig t;
  t.app.catalog.columnHeadings = "ON";
  t.app.catalog.dashedLine = "ON";
  t.layout().titlesOn = 1;
  t.place(2, 2, 1, 8);
  t.place(3, 0, 0, 0);
  t.place(kEntryNumberItem, 2, 30, 6);
  t.layout().reportLength = 2;
  t.destination(2);
  t.keys().type("MY BOOKS").key("\r");
  ASSERT_TRUE(t.report(ReportWalk::kAlphabetical, {2}));
  CHECK_OUTPUT(t.printed(), "titles.prn");
}

// The entry number has no text in the heading block: the headings after it on its row still
// stand over their columns.
TEST(ReportOutput, HeadingsAfterTheEntryNumberStandOverTheirColumns) {
  ReportRig t({{"JONES", "1", "A"}});
  t.app.catalog.columnHeadings = "ON";
  t.place(kEntryNumberItem, 1, 1, 7);
  t.place(1, 1, 9, 12);
  t.place(2, 0, 0, 0);
  t.place(3, 0, 0, 0);
  t.destination(4);
  t.keys().type("BOOKS").key("\r").key("\r");
  ASSERT_TRUE(t.report(ReportWalk::kEntryRange, {1}));
  std::string doc = t.r.rig.readFile("BOOKS.DOC");
  size_t heading = doc.find("AUTHOR");
  size_t entry = doc.find("JONES");
  ASSERT_NE(heading, std::string::npos) << doc;
  ASSERT_NE(entry, std::string::npos) << doc;
  EXPECT_EQ(heading - (doc.rfind('\n', heading) + 1), entry - (doc.rfind('\n', entry) + 1)) << doc;
}

TEST(ReportOutput, FileReportWithoutTitleListsTheCriteriaGathered) {
  ReportRig t;
  t.app.criteria.text[1] = "SMITH";
  t.app.criteria.active[1] = true;
  t.app.catalog.dashedLine = "ON";
  t.destination(4);
  t.keys().type("SALES").key("\r").key("\r");
  ASSERT_TRUE(t.report(ReportWalk::kSearch, {1, 2}));
  CHECK_OUTPUT(t.r.rig.readFile("SALES.DOC"), "criteria.doc");
  EXPECT_EQ(t.printed(), "");
  EXPECT_EQ(t.text(2, 50, 11), std::string(11, '\xCD')) << "the status gone, the rule back";
}

TEST(ReportOutput, PrinterCriteriaHeaderAndTotals) {
  ReportRig t;
  t.app.criteria.text[3] = "Alpha";
  t.destination(2);
  t.keys().key("\r");
  ASSERT_TRUE(t.report(ReportWalk::kSearch, {1, 2, 3}));
  CHECK_OUTPUT(t.printed(), "criteria_totals.prn");
}

TEST(ReportOutput, ItemsBeyondColumn255AreNeverPrinted) {
  ReportRig t;
  t.place(2, 1, 250, 8);  // begins in reach, runs past 255
  t.place(3, 1, 256, 10);
  t.destination(7);
  ASSERT_TRUE(t.report(ReportWalk::kSearch, {1}));
  std::string expected = "SMITH" + std::string(7, ' ') + std::string(238, ' ') + "12.50   \r\n";
  EXPECT_EQ(t.printed(), expected);
}

TEST(ReportOutput, AnyLayoutIsPrintedAsTheScanMeetsItsItems) {
  // Overlapping items, widths of nothing or past the end, columns out of reach, small pages:
  // every report still ends, and a printer report ends its last line.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    ReportRig t;
    ReportLayout& lay = t.layout();
    lay.reportLength = static_cast<int16_t>(1 + rng() % 4);
    lay.titlesOn = static_cast<int16_t>(rng() % 2);
    for (int i = 1; i <= kReportItems; ++i) {
      t.place(i, static_cast<int>(rng() % 6), static_cast<int>(rng() % 270) - 5,
              static_cast<int>(rng() % 80) - 10);
    }
    t.app.catalog.pageLength = static_cast<int>(1 + rng() % 8);
    t.app.catalog.lockTopLine = round % 3 == 0 ? "ON" : (round % 3 == 1 ? "NO SPACE" : "OFF");
    t.app.catalog.columnHeadings = round % 2 ? "ON" : "OFF";
    t.app.catalog.dashedLine = round % 4 < 2 ? "ON" : "OFF";
    t.destination(round % 2 ? 2 : 7);
    ASSERT_TRUE(t.report(ReportWalk::kEntryRange, {1, 2, 3})) << round;
    std::string out = t.printed();
    ASSERT_GE(out.size(), 2u) << round;
    // Labels end where their last block ends: a suppressed last row leaves its line open.
    if (round % 2) {
      EXPECT_EQ(out.substr(out.size() - 2), "\r\n") << round;
    }
  }
}

TEST(ReportOutput, SingleSheetsAskForANewSheetAfterEveryPageButTheLast) {
  std::vector<Book> books(4, Book{"A", "1", "T"});
  ReportRig t(books);
  t.app.catalog.pageLength = 6;  // pages of one, two and one blocks after the headings
  t.app.catalog.columnHeadings = "ON";
  t.destination(3);
  t.keys().clickCell(5, 5, 2).key("x").key("y");  // a right click does not count
  ASSERT_TRUE(t.report(ReportWalk::kEntryRange, {1, 2, 3, 4}));
  EXPECT_TRUE(t.keys().scriptEmpty());
  CHECK_OUTPUT(t.printed(), "single_sheets.prn");
}

TEST(ReportOutput, FileHeadingsOnASmallPageDoNotEndPagesThemselves) {
  std::vector<Book> books(4, Book{"A", "1", "T"});
  ReportRig t(books);
  t.app.catalog.pageLength = 2;  // every block ends a page, and a heading block would too
  t.app.catalog.columnHeadings = "ON";
  t.destination(4);
  t.keys().key("\r");
  ASSERT_TRUE(t.report(ReportWalk::kEntryRange, {1, 2, 3}));
  CHECK_OUTPUT(t.r.rig.readFile("REPORT.DOC"), "small_page.doc");
}

TEST(ReportOutput, LabelsHaveNoPageHandlingAndNoTotals) {
  std::vector<Book> books(3, Book{"A", "1", "T"});
  ReportRig t(books);
  t.app.catalog.pageLength = 2;
  t.destination(7);
  ASSERT_TRUE(t.report(ReportWalk::kSearch, {1, 2, 3}));
  std::string block = "A" + std::string(14, ' ') + "1" + std::string(10, ' ') + "T         \r\n";
  EXPECT_EQ(t.printed(), block + block + block);
}

TEST(ReportOutput, EscAtTheTitleCancelsWithNothingOutput) {
  ReportRig t;
  t.r.rig.writeFile("REPORT.DOC", "earlier report");
  for (int d : {2, 4}) {
    t.destination(d);
    if (d == 4) t.keys().key("\r");
    t.keys().key("\x1b");
    EXPECT_FALSE(startReport(t.app, ReportWalk::kSearch)) << d;
  }
  EXPECT_EQ(t.printed(), "");
  EXPECT_EQ(t.r.rig.readFile("REPORT.DOC"), "earlier report");
  EXPECT_EQ(t.r.rig.printer.jobs, 0);
}

TEST(ReportOutput, TheReportFileReplacesTheEarlierOneOnlyWhenComplete) {
  ReportRig t;
  t.r.rig.writeFile("SALES.DOC", "earlier report");
  t.destination(4);
  t.keys().type("SALES.TXT").key("\r").type("SALES").key("\r").key("\r");
  ASSERT_TRUE(startReport(t.app, ReportWalk::kEntryRange));
  t.show(1);
  outputEntry(t.app);
  EXPECT_EQ(t.r.rig.readFile("SALES.DOC"), "earlier report") << "while the report runs";
  finishReport(t.app);
  EXPECT_NE(t.r.rig.readFile("SALES.DOC").find("SMITH"), std::string::npos);
  EXPECT_FALSE(t.r.rig.fileExists("SALES.DOC.NEW"));
}

TEST(ReportOutput, AReportFileThatFailsHalfWayLeavesTheEarlierFileWhole) {
  ReportRig t;
  t.r.rig.writeFile("SALES.DOC", "earlier report");
  t.destination(4);
  t.keys().type("SALES").key("\r").key("\r");
  ASSERT_TRUE(startReport(t.app, ReportWalk::kEntryRange));
  // The disk refuses the next write (the file handle no longer takes writes).
  ReportFile& f = t.app.report.reportFile;
  ASSERT_TRUE(f.file.open(f.partPath, platform::BinaryFile::Mode::kReadOnly).ok());
  t.show(1);
  // The refused write is found when the held-back bytes go out, at the latest when the
  // report ends; then the error trap goes back to the main screen.
  EXPECT_THROW(
      {
        outputEntry(t.app);
        endOpenReport(t.app);
      },
      platform::Fault);
  endOpenReport(t.app);
  EXPECT_EQ(t.r.rig.readFile("SALES.DOC"), "earlier report");
  EXPECT_FALSE(t.r.rig.fileExists("SALES.DOC.NEW"));
}

TEST(ReportOutput, AReportLeftWithoutItsEndIsSentAsItIs) {
  ReportRig t;
  t.destination(2);
  ASSERT_TRUE(startReport(t.app, ReportWalk::kEntryRange));
  t.show(1);
  outputEntry(t.app);
  EXPECT_EQ(t.r.rig.printer.jobs, 0);
  endOpenReport(t.app);  // ESC in the walk, then the main screen
  EXPECT_EQ(t.r.rig.printer.jobs, 1);
  EXPECT_EQ(t.r.rig.printer.printedJobs[0].find("TOTAL"), std::string::npos);
}

TEST(ReportOutput, ACopyFilledNewEntryPrintsAndABlankOneDoesNot) {
  ReportRig t;
  t.app.catalog.currentEntry = t.app.catalog.entryCount + 1;
  printShownEntry(t.app);
  EXPECT_EQ(t.printed(), "");
  EXPECT_EQ(t.r.rig.printer.jobs, 0);

  t.show(2);  // as the copy does: the copied entry's texts on the new entry's form
  t.app.catalog.currentEntry = t.app.catalog.entryCount + 1;
  t.app.entry.copyTookPlace = true;
  printShownEntry(t.app);
  EXPECT_EQ(t.printed(),
            "SMITH" + std::string(10, ' ') + "7" + std::string(10, ' ') + "Beta      \r\n");
}

TEST(ReportOutput, CtrlPIsAReportOfItsOwnEachTime) {
  ReportRig t;
  t.app.catalog.lockTopLine = "ON";
  t.show(1);
  printShownEntry(t.app);
  printShownEntry(t.app);
  std::string block =
      "\r\nSMITH" + std::string(10, ' ') + "12.50" + std::string(6, ' ') + "Alpha     \r\n";
  EXPECT_EQ(t.r.rig.printer.printedJobs, (std::vector<std::string>{block, block}));
}

TEST(ReportOutput, APrinterThatFailsTheJobGetsItAgainAfterTheProblemReport) {
  ReportRig t;
  int reports = 0;
  testing::ProblemReportStandIn problems([&](int code) {
    EXPECT_EQ(code, 27);
    ++reports;
    return true;
  });
  t.app.frame.problemReporter = &problems;
  t.r.rig.printer.failuresLeft = 1;
  t.r.rig.printer.jobFailuresLeft = 1;
  t.destination(2);
  ASSERT_TRUE(t.report(ReportWalk::kEntryRange, {1}));
  EXPECT_EQ(reports, 2);
  ASSERT_EQ(t.r.rig.printer.printedJobs.size(), 1u);
  EXPECT_EQ(t.r.rig.printer.printedJobs[0].substr(0, 5), "SMITH");
}

TEST(ReportFileName, TheDocRuleAndTheLengthLimits) {
  struct Case {
    const char* answer;
    const char* name;  // "" when refused
  };
  for (Case c :
       {Case{"SALES", "SALES.DOC"}, Case{"A:SALES", "A:SALES.DOC"}, Case{"SALES.TXT", ""},
        Case{"", "REPORT.DOC"}, Case{"ABCDEFGHI", ""}, Case{"C:ABCDEFGHI", ""},
        Case{"C:ABCDEFGH", "C:ABCDEFGH.DOC"}, Case{"ABCDEFGH", "ABCDEFGH.DOC"}, Case{"A*B", ""}}) {
    std::optional<std::string> got = reportFileName(c.answer);
    EXPECT_EQ(got.value_or(""), c.name) << c.answer;
  }
}

TEST(ReportFileName, ARefusedNameIsAskedForAgainWithTheReason) {
  struct Case {
    const char* answer;
    const char* reason;
  } cases[] = {
      {"SALES.TXT", "Type the name without an extension: .DOC is added."},
      {"ABCDEFGHI", "A name may have at most 8 characters: .DOC is added."},
      {"A*B", "That is not a name a file can have."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ReportRig t;
    t.destination(4);
    t.keys().type(c.answer).key("\r");
    EXPECT_THROW(t.report(ReportWalk::kEntryRange, {1}), platform::ScriptExhausted)
        << "asked again";
    EXPECT_EQ(t.text(8, 14, static_cast<int>(std::string(c.reason).size())), c.reason);
    EXPECT_EQ(t.text(11, 14, 17), "for this report: ");
  }
  // The first question has no such line; a good answer at last writes the report.
  ReportRig first;
  first.destination(4);
  EXPECT_THROW(first.report(ReportWalk::kEntryRange, {1}), platform::ScriptExhausted);
  EXPECT_EQ(first.text(8, 14, 50), std::string(50, ' '));
  ReportRig t;
  t.destination(4);
  t.keys().type("SALES.TXT").key("\r").type("SALES").key("\r").key("\r");
  ASSERT_TRUE(t.report(ReportWalk::kEntryRange, {1}));
  EXPECT_TRUE(t.r.rig.fileExists("SALES.DOC"));
}

}  // namespace
}  // namespace vlm
