// The walks to the report file with the report module's own output: the file is read back
// byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_hooks.h"
#include "report/report_output.h"
#include "report/report_walk_outputs.h"
#include "report/totals.h"
#include "search/index_search.h"
#include "search/search_test_rig.h"
#include "search/walk_output.h"
#include "search/walks.h"

namespace vlm {
namespace {

using testing::SearchRig;
using testing::testEntry;

// Line numbers in the test catalog, used both as form fields and as report items. YEAR is 2 and is
// written as a plain number where it is placed.
constexpr int kTitle = 1, kGenre = 4;

// Carriage returns and form feeds become visible marks while the line feed stays as it is, so a
// wrong line ending or a stray page break shows up in a failed comparison.
std::string visible(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    if (ch == '\r') {
      out += "<CR>";
    } else if (ch == '\f') {
      out += "<FF>";
    } else {
      out += ch;
    }
  }
  return out;
}

class ReportWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installReportActions(s.r.app);
    // Without this pointer the walks send their entries nowhere but the monitor, and the file
    // would get no rows.
    s.r.app.search.outputs = &outputs;
    s.r.app.entryScreenLinks.totals = &shownEntryTotals;
    s.open(
        {testEntry("Harbour Lights", "1990", "Drama"), testEntry("Copper Kettle", "1985", "Comedy"),
         testEntry("Salt Flats", "1971", "Drama", 9), testEntry("Arctic Convoy", "2001", "Drama")});
    // One row: TITLE at column 1, GENRE at 22, YEAR (a value line) at 33.
    place(kTitle, 1, 20);
    place(kGenre, 22, 10);
    place(2, 33, 4);
    s.r.app.reportLayout.reportLength = 1;
    s.r.app.state.outputDestination = kToFile;
  }
  // Puts an item on row 1, the only row there is with a report length of 1.
  void place(int item, int column, int width) {
    ReportLayout& l = s.r.app.reportLayout;
    l.itemRow[static_cast<size_t>(item)] = 1;
    l.itemColumn[static_cast<size_t>(item)] = static_cast<int16_t>(column);
    l.itemWidth[static_cast<size_t>(item)] = static_cast<int16_t>(width);
  }
  // REPORT.DOC is the name taken when the file name prompt is answered with Enter alone, so each
  // case must do that before calling this.
  std::string report() const { return visible(s.r.rig.readFile("REPORT.DOC")); }
  // Must stay the first member: the two below are initialized from s.r.app.
  SearchRig s;
  ReportWalkOutputs outputs{s.r.app};
  ReportShownEntryTotals shownEntryTotals{s.r.app};
};

// The YEAR total is 1990 + 2001 = 3,991; counting the deleted entry's 1971 would give 5,962. The
// second total belongs to a line that is not placed on the row: lines are totalled whether printed
// or not.
TEST_F(ReportWalkTest, SequentialSearchWritesTheMatches) {
  s.form({{kGenre, "Drama"}});
  s.f(8).r.keys().key("\r").key("\r");  // the file name and the title: REPORT.DOC, none
  s.press("x").go();
  EXPECT_EQ(report(),
            "LISTING ENTRIES MATCHING THE FOLLOWING:<CR>\n"
            " <CR>\n"
            "TITLE         : <CR>\n"
            "YEAR          : <CR>\n"
            "GENRE         : Drama<CR>\n"
            "MINUTES       : <CR>\n"
            "PICTURE       : <CR>\n"
            "<CR>\n"
            "<CR>\n"
            "Harbour Lights        Drama       1990<CR>\n"
            "Arctic Convoy         Drama       2001<CR>\n"
            " <CR>\n"
            "      TOTAL:    3,991.00<CR>\n"
            "      TOTAL:      190.00<CR>\n"
            "      TOTAL PRINTED:        2 <CR>\n")
      << "the deleted Drama is passed over";
}

// The entries were added with Harbour Lights first, so the expected rows prove title order. The
// deleted Salt Flats is missing from the totals too: 1990 + 1985 + 2001 = 5,976.
TEST_F(ReportWalkTest, AlphabeticalListingWritesTheIndexOrder) {
  s.form({}, kTitle);
  s.r.keys().key("\r").type("TITLES").key("\r").key("x");
  s.call(alphabeticalListing);
  s.go();
  EXPECT_EQ(report(),
            "TITLES<CR>\n"
            "<CR>\n"
            "Arctic Convoy         Drama       2001<CR>\n"
            "Copper Kettle         Comedy      1985<CR>\n"
            "Harbour Lights        Drama       1990<CR>\n"
            " <CR>\n"
            "      TOTAL:    5,976.00<CR>\n"
            "      TOTAL:      285.00<CR>\n"
            "      TOTAL PRINTED:        3 <CR>\n");
}

TEST_F(ReportWalkTest, ListingByNumbersLeavesTheDeletedEntryOut) {
  s.form({});
  // The keys are queued before the walk starts: first entry 2, last entry 4, then Enter for the
  // file name.
  s.r.keys().type("2").key("\r").type("4").key("\r").key("\r").key("x");
  // Here the deleted entry does add its year: 1985 + 1971 + 2001 = 5,957, and the count is 3 over
  // two written rows.
  s.call(listRange);
  // Entry 3 is deleted: shown, counted and totalled, but not written.
  EXPECT_EQ(report(),
            "Copper Kettle         Comedy      1985<CR>\n"
            "Arctic Convoy         Drama       2001<CR>\n"
            " <CR>\n"
            "      TOTAL:    5,957.00<CR>\n"
            "      TOTAL:      285.00<CR>\n"
            "      TOTAL PRINTED:        3 <CR>\n");
}

}  // namespace
}  // namespace vlm
