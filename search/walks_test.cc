// The global search, the listing by entry numbers and the search for deleted entries.
#include "search/walks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/state/next.h"
#include "search/search_test_rig.h"
#include "search/walk_output.h"
#include "search/walk_outputs_test_util.h"

namespace vlm {
namespace {

using testing::SearchRig;
using testing::testEntry;
using Found = std::vector<int>;

// The second CAT has status 9 and is skipped, while dog with status 0 still counts. So the empty
// text stops at 1 and 3, "CAT" at 1 only, and "cat" nowhere.
TEST(GlobalSearch, EmptyTextListsEveryEntryNotDeletedAndKeepsLetterCase) {
  struct Case {
    std::string text;
    Found found;
  } cases[] = {
      {"", {1, 3}},  // 2 deleted; 3 never written
      {"cat", {}},
      {"CAT", {1}},
  };
  for (const Case& c : cases) {
    SearchRig s;
    s.open({testEntry("CAT"), testEntry("CAT", "1990", "Drama", 9),
            testEntry("dog", "1990", "Drama", 0)});
    s.form({});
    // The answer is queued before the call because the search asks for its text while it runs.
    s.r.keys().type(c.text).key("\r");
    Found found;
    s.call(globalSearch);
    // The limit of five turns a walk that never ends into a failed comparison instead of a hanging
    // test.
    while (s.mode() == 9 && !s.atEnd() && found.size() < 5) {
      found.push_back(s.current());
      s.f(2).go();
    }
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(s.text(24, 2, 15), " END OF SEARCH ") << c.text;
    // With "CAT" the only match is entry 1, yet the header shows 3: the walk reads on to the end
    // of the file before it reports the end.
    EXPECT_EQ(s.text(1, 68, 11), "         3 ") << c.text << ": the last entry looked at";
  }
}

class ListRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<Entry> e = testing::films(10);
    // Entry numbers start at 1, so index 1 is entry 2; status 9 marks it deleted.
    e[1].status = 9;
    s.open(e);
    s.form({});
  }
  SearchRig s;
};

TEST_F(ListRangeTest, RefusesNumbersOutsideTheCatalog) {
  struct Case {
    const char *first, *last;
    std::string message;
  } cases[] = {
      {"6", "5", "ENTRY NUMBER IS TOO LOW.  "},
      {"11", nullptr, "THERE ARE ONLY  10 ENTRIES.  "},
      {"0", nullptr, "THERE ARE ONLY  10 ENTRIES.  "},
      {"3", "12", "THERE ARE ONLY  10 ENTRIES.  "},
  };
  for (const Case& c : cases) {
    // A rig for each case keeps keys and screen text of one refusal out of the next.
    SearchRig rig;
    rig.open(testing::films(10));
    rig.form({});
    rig.r.keys().type(c.first).key("\r");
    // A null last number means that the first one is already refused, so no second answer is
    // queued.
    if (c.last) rig.r.keys().type(c.last).key("\r");
    rig.call(listRange);
    EXPECT_EQ(rig.text(14, 10, static_cast<int>(c.message.size())), c.message) << c.first;
  }
  // After the refusal's key the window asks again.
  s.r.keys().type("6").key("\r").type("5").key("\r").key("x");
  s.call(listRange);
  EXPECT_EQ(s.text(9, 10, 23), "Entry # to start with: ");
}

TEST_F(ListRangeTest, FiveToFiveShowsEntryFiveAndEnds) {
  // The listing reads its step keys itself, so F2 is queued too; stepping past 5 brings the end
  // message and leaves entry 5 current.
  s.r.keys().type("5").key("\r").type("5").key("\r").key(testing::fkey(2));
  s.call(listRange);
  EXPECT_EQ(s.current(), 5);
  EXPECT_EQ(s.text(3, 16, 6), "Film 5");
  EXPECT_EQ(s.text(25, 2, 35), " END OF LISTING.   Push any key... ");
}

TEST_F(ListRangeTest, StepsWithF1AndF2AndLeavesTheOtherKeyToTheKeyLoop) {
  s.r.keys().type("3").key("\r").type("6").key("\r");
  s.r.keys().key(testing::fkey(2)).key(testing::fkey(1)).key(testing::fkey(1)).key("x");
  // Called directly rather than through the rig, so that the returned Next can be checked.
  Next n = listRange(s.r.app);
  EXPECT_EQ(n, Next::kRedrawKeyBar);
  // Entry 2 is deleted in this fixture, so the step back neither stops at the range's start nor
  // skips deleted entries.
  EXPECT_EQ(s.current(), 2) << "3, 4, back to 3, then the entry before the range";
  EXPECT_EQ(s.r.app.toolbox.peekKey(), 'x') << "the key waits for the key loop";
  EXPECT_EQ(s.r.app.search.walk, Walk::kNone);
}

TEST_F(ListRangeTest, PrintedRangeCountsADeletedEntryButDoesNotPrintIt) {
  std::vector<int> printed;
  int counted = 0;
  testing::FakeWalkOutputs outputs;
  outputs.start = [](ReportWalk w) { return w == ReportWalk::kEntryRange; };
  // Reads the current entry number at the moment of output, so the list records which entries were
  // printed and in what order.
  outputs.entry = [&, &app = s.r.app]() { printed.push_back(app.catalog.currentEntry); };
  s.r.app.search.outputs = &outputs;
  // A local class cannot use the test's local variables, so the counter is handed in by reference.
  struct CountedTotals : ShownEntryTotals {
    int& counted;
    explicit CountedTotals(int& c) : counted(c) {}
    void addShownEntry() override { ++counted; }
  } totals(counted);
  s.r.app.entryScreenLinks.totals = &totals;
  // With output going to the printer, the walk runs from 1 to 3 without step keys; only the two
  // numbers are typed.
  s.r.app.state.outputDestination = kToPrinterContinuous;
  s.r.keys().type("1").key("\r").type("3").key("\r");
  s.call(listRange);
  EXPECT_EQ(printed, (std::vector<int>{1, 3}));
  EXPECT_EQ(counted, 3);
}

TEST(FindDeleted, StepsThroughDeletedEntriesAndEndsWithNoEntriesFound) {
  SearchRig s;
  std::vector<Entry> e = testing::films(5);
  e[1].status = 9;
  e[3].status = 9;
  s.open(e);
  s.form({});
  s.call(findDeleted);
  EXPECT_EQ(s.current(), 2);
  EXPECT_EQ(s.mode(), 8);
  s.f(4).go();
  EXPECT_EQ(s.r.stored(2).statusCode(), kStatusActive) << "F4 undeletes the entry shown";
  // Entry 2 is no longer deleted, but the walk goes on from its number and reaches 4.
  s.f(2).go();
  EXPECT_EQ(s.current(), 4);
  s.f(2).go();
  // The same end state serves a walk that has run out after two finds and, below, one that found
  // nothing.
  EXPECT_TRUE(s.noEntriesFound());
  EXPECT_EQ(s.text(1, 61, 17), " ENTRY:         5") << "the last entry looked at";

  SearchRig none;
  none.open(testing::films(3));
  none.form({});
  none.call(findDeleted);
  EXPECT_TRUE(none.noEntriesFound());
}

// F1 has no step back in the global search or in the search for deleted entries; it is
// not typed into the entry shown either.
TEST(WalksWithoutAStepBack, F1LeavesTheEntryShownAsItIs) {
  struct Case {
    const char* what;
    Next (*start)(SearchContext);
    std::string typed;  // into the global search's window
    int mode;
  } cases[] = {
      {"global search", globalSearch, "Film", 9},
      {"find deleted", findDeleted, "", 8},
  };
  for (const Case& c : cases) {
    SearchRig s;
    std::vector<Entry> e = testing::films(3);
    e[1].status = 9;
    s.open(e);
    s.form({});
    // Only the global search asks for a text; a key queued for the other walk would be left for
    // its entry screen.
    if (!c.typed.empty()) s.r.keys().type(c.typed).key("\r");
    s.call(c.start);
    // Stops here if the walk did not start, since the checks below compare against the entry it
    // shows.
    ASSERT_EQ(s.mode(), c.mode) << c.what;
    int shown = s.current();
    std::string title = s.text(3, 16, 20);
    s.f(1).go();
    EXPECT_EQ(s.text(3, 16, 20), title) << c.what;
    // The titles start with "Film", so an F in the first cell shows that the key did not overwrite
    // the entry's text.
    EXPECT_EQ(s.r.app.entry.grid[1][1], "F") << c.what;
    EXPECT_EQ(s.current(), shown) << c.what;
    EXPECT_EQ(s.mode(), c.mode) << c.what;
  }
}

}  // namespace
}  // namespace vlm
