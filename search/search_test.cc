// The sequential search and the walks through an index, on small catalogs written by the
// tests and driven through the key loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/state/next.h"
#include "frame/text/number_format.h"
#include "search/index_search.h"
#include "search/search_test_rig.h"
#include "search/sequential_search.h"
#include "search/walk_output.h"
#include "search/walk_outputs_test_util.h"

namespace vlm {
namespace {

using testing::FakeWalkOutputs;
using testing::fkey;
using testing::SearchRig;
using testing::testEntry;
using Found = std::vector<int>;

// The tests script keys on a headless SearchRig, run the key loop until the script is used up,
// then check the screen text and the program state. open() supplies the catalog, form() types
// criteria by line number, press() and f() only queue keys, and go() lets the loop consume them.
// The fixtures cover, in order, scans by entry number, scans along the sort chain, walks whose
// output goes somewhere other than the monitor, and walks through the title's index. Expected
// results are entry numbers, counted from 1 in the order the entries are listed.
constexpr int kTitle = 1, kGenre = 4;

// 1 SMITH Drama, 2 Jones Comedy, 3 smith Drama, 4 Smith Drama (deleted), 5 Smithers Drama,
// 6 SMITH Drama never written.
std::vector<Entry> people() {
  // The last argument is the entry's status: 9 makes it deleted, 0 never written. Entries that
  // leave it out are active, and those that give no genre are Drama.
  return {testEntry("SMITH"),    testEntry("Jones", "1990", "Comedy"),
          testEntry("smith"),    testEntry("Smith", "1990", "Drama", 9),
          testEntry("Smithers"), testEntry("SMITH", "1990", "Drama", 0)};
}

// The rig starts without a catalog, so a test can open its own or build further rigs for cases
// that need a fresh machine.
class SequentialSearchTest : public ::testing::Test {
 protected:
  SearchRig s;
};

// Three active Drama entries, 1, 3 and 5, are reached one key at a time: F8 finds the first, each
// F2 the next, and the F2 after entry 5 runs into the end.
TEST_F(SequentialSearchTest, FindsEachMatchInTurnAndEndsWithEndOfSearch) {
  s.open(people());
  s.form({{kGenre, "Drama"}});
  s.f(8).go();
  EXPECT_EQ(s.mode(), 5);
  EXPECT_EQ(s.current(), 1);
  EXPECT_EQ(s.text(3, 16, 5), "SMITH") << "the match is shown";
  s.f(2).go();
  EXPECT_EQ(s.current(), 3);
  s.f(2).go();
  EXPECT_EQ(s.current(), 5) << "deleted entry 4 passed over";
  s.f(2).go();
  EXPECT_TRUE(s.endOfSearch()) << "never-written entry 6 passed over";
  // The prompt starts at column 16, directly after the 15 characters of the end message.
  EXPECT_EQ(s.text(24, 16, 17), " Push any key... ");

  // A second rig, because the first one is still waiting at its end message. Here F8 finds entry
  // 2, F2 reaches the end and "x" answers the prompt, which returns to the main screen, mode 13.
  SearchRig t;
  t.open(people());
  t.form({{kGenre, "Comedy"}});
  t.f(8).f(2).press("x").go();
  EXPECT_EQ(t.mode(), 13) << "the key after the end";
}

// A criterion may match anywhere in its line, as "ones" does in Jones. With two lines and case
// ignored, "MITH" fits only Drama entries and "Com" only entry 2, so no entry satisfies both and
// the result is empty.
TEST_F(SequentialSearchTest, CaseFlagAndCriteriaOnTwoLines) {
  struct Case {
    const char* what;
    int caseFlag;
    std::map<int, std::string> form;
    Found found;
  } cases[] = {
      {"letter case kept", 0, {{kTitle, "smith"}}, {3}},
      {"case ignored", 1, {{kTitle, "smith"}}, {1, 3, 5}},
      {"mixed case ignored", 1, {{kTitle, "Smith"}}, {1, 3, 5}},
      {"two lines are both needed", 1, {{kTitle, "MITH"}, {kGenre, "Com"}}, {}},
      {"two lines", 0, {{kTitle, "ones"}, {kGenre, "Com"}}, {2}},
  };
  for (const Case& c : cases) {
    SearchRig rig;
    rig.open(people());
    rig.r.app.catalog.caseFlag = c.caseFlag;
    rig.form(c.form);
    // For the case without a match the end message is already up after F8, so stepThrough() stops
    // before it records an entry.
    EXPECT_EQ(rig.stepThrough(), c.found) << c.what;
    EXPECT_TRUE(rig.endOfSearch()) << c.what;
  }
}

// F1 turns the scan round from the match shown: from 3 it passes over the Comedy entry 2 to reach
// 1, and the next F1 has nothing left before entry 1.
TEST_F(SequentialSearchTest, BackwardsFromTheFirstMatchEndsPastEntryOne) {
  s.open(people());
  s.form({{kGenre, "Drama"}});
  s.f(8).go();
  s.f(2).go();
  EXPECT_EQ(s.current(), 3);
  s.f(1).go();
  EXPECT_EQ(s.current(), 1);
  s.f(1).go();
  EXPECT_TRUE(s.endOfSearch());
}

// Blanks alone do not count as a criterion, so the search is refused before any entry is examined.
TEST_F(SequentialSearchTest, NothingTypedIsRefused) {
  s.open(people());
  s.form({{kTitle, "  "}});
  s.f(8).go();
  EXPECT_EQ(s.text(24, 1, 33), " SEARCH CRITERIA NOT SPECIFIED.  ");
  EXPECT_EQ(s.text(24, 34, 17), " Push any key... ");
}

// Chain 3 -> 1 -> 4 -> 2; every entry a match.
class ChainSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<Entry> e = {testEntry("A"), testEntry("B"), testEntry("C"), testEntry("D")};
    // Takes entry numbers counted from 1, while the vector counts from 0.
    auto link = [&](int n, int next, int previous) {
      e[static_cast<size_t>(n - 1)].next = next;
      e[static_cast<size_t>(n - 1)].previous = previous;
    };
    // The ends of the chain link to themselves: entry 3 is its own previous and entry 2 its own
    // next. chainFirst and chainLast below have to agree with these links.
    link(3, 1, 3);
    link(1, 4, 3);
    link(4, 2, 1);
    link(2, 2, 4);
    CatalogShape shape = testing::testCatalogShape();
    shape.chainOn = true;
    shape.chainFirst = 3;
    shape.chainLast = 2;
    s.open(e, shape);
    s.form({{kGenre, "Drama"}});
  }
  SearchRig s;
};

// A scan in chain order ends with NO ENTRIES FOUND on row 25, even after four matches, and not
// with the END OF SEARCH that a scan by entry number shows on row 24.
TEST_F(ChainSearchTest, FollowsTheChainAndEndsAfterItsLastEntry) {
  EXPECT_EQ(s.stepThrough(), (Found{3, 1, 4, 2}));
  EXPECT_TRUE(s.noEntriesFound()) << "F2 on the last entry ends the search";
}

TEST_F(ChainSearchTest, ANewSearchStartsAtTheChainsFirstEntryAgain) {
  s.f(8).go();
  s.f(2).go();
  ASSERT_EQ(s.current(), 1);
  s.form({{kGenre, "Drama"}});
  // form() has set mode 13; putting 5 back makes F8 arrive as it would on a found entry. Going on
  // from entry 1 would give 4, so 3 proves a fresh start.
  s.r.app.state.screenMode = 5;
  s.f(8).go();
  EXPECT_EQ(s.current(), 3);
}

// Backwards the scan follows the previous links, 4 to 1 to 3, not descending entry numbers, which
// would lead from 4 to 3 first.
TEST_F(ChainSearchTest, BackwardsEndsAtTheChainsFirstEntry) {
  s.f(8).go();
  s.f(2).go();
  s.f(2).go();
  EXPECT_EQ(s.current(), 4);
  s.f(1).go();
  EXPECT_EQ(s.current(), 1);
  s.f(1).go();
  EXPECT_EQ(s.current(), 3);
  s.f(1).go();
  EXPECT_TRUE(s.noEntriesFound());
}

// A chain through more entries than a scan reads one by one before it gathers what it
// needs of them all in one pass: the position shown as the scan goes is the chain's, and
// matches before and after that point come in the chain's order, both ways.
TEST(LongChainSearchTest, BeforeAndAfterTheOnePassTheChainsOrderHolds) {
  constexpr int kEntries = 70000;
  std::vector<int> order;  // the chain, shuffled against the entry numbers
  for (int k = 0; k < kEntries; ++k) order.push_back(1 + (k * 7919) % kEntries);
  const size_t places[] = {10, 69000, kEntries - 1};  // where the matches stand in the chain
  std::vector<Entry> e(kEntries, testEntry("", "1990", "Comedy"));
  for (size_t k = 0; k < order.size(); ++k) {
    Entry& at = e[static_cast<size_t>(order[k] - 1)];
    at.next = order[std::min(k + 1, order.size() - 1)];
    at.previous = order[k > 0 ? k - 1 : 0];
  }
  Found matches;
  for (size_t p : places) {
    e[static_cast<size_t>(order[p] - 1)].line[4] = "Drama";
    matches.push_back(order[p]);
  }
  CatalogShape shape = testing::testCatalogShape();
  shape.chainOn = true;
  shape.chainFirst = order.front();
  shape.chainLast = order.back();
  SearchRig s;
  s.open(e, shape);

  // No match: the scan shows where it is every 4,096 entries along the chain.
  s.form({{kGenre, "Western"}});
  s.f(8).go();
  EXPECT_TRUE(s.noEntriesFound());
  EXPECT_EQ(s.text(1, 69, 9), formatNumber(order[kEntries / 4096 * 4096 - 1], "########,"));

  s.form({{kGenre, "Drama"}});
  s.r.app.state.screenMode = 5;
  EXPECT_EQ(s.stepThrough(), matches);
  EXPECT_TRUE(s.noEntriesFound());

  s.form({{kGenre, "Drama"}});
  s.r.app.state.screenMode = 5;
  s.f(8).go();
  s.f(2).go();
  s.f(2).go();
  ASSERT_EQ(s.current(), matches[2]);
  s.f(1).go();
  EXPECT_EQ(s.current(), matches[1]);
  s.f(1).go();
  EXPECT_EQ(s.current(), matches[0]);
  s.f(1).go();
  EXPECT_TRUE(s.noEntriesFound());
}

// A report destination whose outputs log what they are given.
class DestinationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logReports(s, outputs);
    s.open(people());
    s.r.app.state.outputDestination = kToFile;
  }
  // The report's start, each entry output and the end are logged.
  void logReports(SearchRig& rig, FakeWalkOutputs& out) {
    out.start = [this](ReportWalk) {
      log.push_back("start");
      return true;
    };
    out.entry = [this, &app = rig.r.app]() {
      log.push_back(std::to_string(app.catalog.currentEntry) + ":" +
                    app.entry.displayText[1].substr(0, 5));
    };
    out.finish = [this]() { log.push_back("finish"); };
    rig.r.app.search.outputs = &out;
  }
  SearchRig s;
  FakeWalkOutputs outputs;
  std::vector<std::string> log;
};

TEST_F(DestinationTest, FileGetsEveryMatchThenTheEnd) {
  s.form({{kGenre, "Drama"}});
  s.f(8).go();
  EXPECT_TRUE(s.endOfSearch());
  EXPECT_EQ(log, (std::vector<std::string>{"start", "1:SMITH", "3:smith", "5:Smith"}));

  SearchRig t;
  FakeWalkOutputs tOutputs;
  logReports(t, tOutputs);
  t.open(people());
  t.r.app.state.outputDestination = kToFile;
  t.form({{kGenre, "Comedy"}});
  log.clear();
  t.f(8).press("x").go();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "2:Jones", "finish"}));
  EXPECT_EQ(t.mode(), 13);
}

TEST_F(DestinationTest, EscAbandonsWithoutFinishing) {
  s.form({{kGenre, "Drama"}});
  // ESC is queued without the pause that press() adds, so it is already waiting when the walk
  // first looks for a key and no entry is output.
  s.f(8).r.keys().key("\x1b");
  s.go();
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_EQ(s.mode(), 13);
}

TEST_F(DestinationTest, CancelledStartOutputsNothing) {
  outputs.start = [](ReportWalk) { return false; };
  s.form({{kGenre, "Drama"}});
  s.f(8).go();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(s.mode(), 13);
}

// A key typed while a block was being printed (the slice the key loop runs is busy with a
// slow printer) is the walk's, as one typed between the slices: ESC abandons, F9 stops, F8
// pauses until the next key.
TEST_F(DestinationTest, WalkKeysTypedWhileABlockIsPrintedGoToTheWalk) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    bool toTheEnd;  // every entry output, and the search ended
    bool finished;
    int mode;
  } cases[] = {
      {"ESC", {"\x1b"}, false, false, 13},
      {"F9", {fkey(9)}, false, true, 13},
      {"F8 and a key", {fkey(8), "x"}, true, false, 5},
  };
  for (const Case& c : cases) {
    SearchRig t;
    FakeWalkOutputs a;
    t.r.app.search.outputs = &a;
    a.start = outputs.start;
    a.finish = outputs.finish;
    int last = 0;
    a.entry = [&, &app = t.r.app]() {
      last = app.catalog.currentEntry;
      if (last != 1) return;
      app.toolbox.console().keyboard.pushRaw(c.typed[0]);
      for (size_t i = 1; i < c.typed.size(); ++i)
        app.toolbox.console().keyboard.pushRaw(c.typed[i]);
      t.r.keys().advanceClock(1);  // the block took a while
    };
    t.open(testing::films(600));
    t.r.app.state.outputDestination = kToFile;
    t.form({{kGenre, "Drama"}});
    log.clear();
    t.f(8).go();
    EXPECT_EQ(last == 600, c.toTheEnd) << c.what << " stopped at " << last;
    EXPECT_EQ(log, c.finished ? (std::vector<std::string>{"start", "finish"})
                              : (std::vector<std::string>{"start"}))
        << c.what;
    EXPECT_EQ(t.mode(), c.mode) << c.what;
    EXPECT_EQ(t.endOfSearch(), c.toTheEnd) << c.what;
  }
}

// A quick view whose walk ends without its list is turned off: ESC during the walk, and
// ENTER at the end of an index search (the typed texts become a new entry).
TEST_F(DestinationTest, QuickViewIsTurnedOffWhenTheWalkEndsWithoutItsList) {
  FakeWalkOutputs a;
  a.open = [this]() { log.push_back("open"); };
  a.add = [this](int32_t entry) {
    log.push_back(std::to_string(entry));
    return true;
  };
  a.list = [this]() {
    log.push_back("list");
    return Next::kKeyLoop;
  };
  a.end = [this]() { log.push_back("off"); };
  struct Case {
    const char* what;
    int line;
    std::string text;
    std::vector<std::string> keys;  // after the F8 or F6 that starts the walk
    std::vector<std::string> log;
  } cases[] = {
      {"ESC during the search", kGenre, "Drama", {"\x1b"}, {"open", "off"}},
      {"ENTER at the end of the index", kTitle, "Smith", {"\r"}, {"open", "5", "off"}},
  };
  for (const Case& c : cases) {
    SearchRig t;
    t.r.app.search.outputs = &a;
    t.open(people());
    t.r.app.state.outputDestination = kToQuickView;
    t.form({{c.line, c.text}}, c.line);
    log.clear();
    t.f(c.line == kTitle ? 6 : 8);
    for (const std::string& k : c.keys) t.r.keys().key(k);
    t.go();
    EXPECT_EQ(log, c.log) << c.what;
  }
}

TEST_F(DestinationTest, DbaseTableIsClosedOnEveryWayOut) {
  FakeWalkOutputs a;
  a.startTable = [this]() {
    log.push_back("open");
    return true;
  };
  a.finishTable = [this]() { log.push_back("close"); };
  struct Case {
    const char* what;
    bool escape;
    std::vector<std::string> log;
  } cases[] = {
      {"to the end", false, {"open", "1", "3", "5", "close"}},
      {"ESC at once", true, {"open", "close"}},
  };
  for (const Case& c : cases) {
    SearchRig t;
    FakeWalkOutputs ta;
    t.r.app.search.outputs = &ta;
    ta.startTable = a.startTable;
    ta.writeTable = [this, &app = t.r.app]() {
      log.push_back(std::to_string(app.catalog.currentEntry));
      return true;
    };
    ta.finishTable = a.finishTable;
    t.open(people());
    t.r.app.state.outputDestination = kToDbase;
    t.form({{kGenre, "Drama"}});
    log.clear();
    t.f(8);
    if (c.escape) t.r.keys().key("\x1b");
    t.press("x").go();
    EXPECT_EQ(log, c.log) << c.what;
  }
}

TEST_F(DestinationTest, QuickViewCollectsTheMatchesAndShowsTheList) {
  outputs.open = [this]() { log.push_back("open"); };
  outputs.add = [this](int32_t entry) {
    log.push_back(std::to_string(entry));
    return true;
  };
  outputs.list = [this]() {
    log.push_back("list");
    return Next::kKeyLoop;
  };
  s.r.app.state.outputDestination = kToQuickView;
  s.form({{kGenre, "Drama"}});
  s.f(8).press("x").go();
  EXPECT_EQ(log, (std::vector<std::string>{"open", "1", "3", "5", "list"}));
}

// Index of TITLE: JONES, SMITH, SMITHERS, SMITHY (deleted), SMITHZ (never written), SNOW.
std::vector<Entry> names() {
  // Entry numbers deliberately disagree with key order: SNOW is entry 1 but the last key, JONES is
  // entry 4 but the first. A result in key order can thus be told from one in entry order.
  return {testEntry("SNOW"),
          testEntry("SMITHERS", "1990", "Comedy"),
          testEntry("SMITH"),
          testEntry("JONES", "1990", "Comedy"),
          testEntry("SMITHY", "1990", "Comedy", 9),
          testEntry("SMITHZ", "1990", "Comedy", 0)};
}

class IndexSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { s.open(names()); }
  SearchRig s;
};

// F6 starts the walk. The matches come in key order, SMITH (3) before SMITHERS (2), where a
// sequential search would find 2 first.
TEST_F(IndexSearchTest, TypedTextFindsItsRangeThenEndOfIndex) {
  s.form({{kTitle, "SMI"}});
  EXPECT_EQ(s.stepThrough(6), (Found{3, 2})) << "deleted and never-written SMITHs passed over";
  EXPECT_TRUE(s.endOfIndexPrompt()) << "SNOW ends the range";
}

TEST_F(IndexSearchTest, LookupLandsOnTheFirstKeyAtOrAfterTheText) {
  SearchRig t;
  // JONES is left out on purpose: J follows I, so it would be the first key after ITH and the
  // lookup would land there instead of on SMITH.
  t.open({testEntry("SNOW"), testEntry("SMITHERS"), testEntry("SMITH")});
  t.form({{kTitle, "ITH"}});
  // SMITH is the first key after ITH and is tested without the range test; SMITHERS does
  // not begin with I and ends the range.
  EXPECT_EQ(t.stepThrough(6), (Found{3}));
  EXPECT_TRUE(t.endOfIndexPrompt());
}

// With nothing typed into the search line no key can end the range, so the walk runs to the last
// key and the end appears as a window instead of the prompt on row 25. Entries 5 and 6 are Comedy
// too, but are deleted and never written.
TEST_F(IndexSearchTest, EmptySearchLineWalksTheWholeIndexFilteringByOtherLines) {
  s.form({{kGenre, "Comedy"}});
  EXPECT_EQ(s.stepThrough(6), (Found{4, 2}));
  EXPECT_TRUE(s.endOfIndexWindow());
  EXPECT_EQ(s.text(11, 17, 34), "ESC to Exit or ENTER for New Entry");
}

TEST_F(IndexSearchTest, EndOfIndexPromptKeys) {
  s.form({{kTitle, "SMITHE"}});
  s.f(6).go();
  EXPECT_EQ(s.current(), 2);
  s.f(2).go();
  EXPECT_TRUE(s.endOfIndexPrompt());

  SearchRig enter;
  enter.open(names());
  enter.form({{kTitle, "SMITHE"}});
  enter.f(6).f(2).press("\r").go();
  EXPECT_EQ(enter.mode(), 0) << "ENTER makes a new entry";
  // The catalog holds six entries, so the new one is number 7.
  EXPECT_EQ(enter.current(), 7);

  SearchRig f8;
  f8.open(names());
  f8.form({{kTitle, "SMITHE"}, {kGenre, "Comedy"}});
  f8.f(6).f(2).f(8).go();
  EXPECT_EQ(f8.mode(), 5) << "F8 searches sequentially with the same criteria";
  // The sequential search starts over from the criteria, so it finds SMITHERS again, the only
  // active entry that fits both lines.
  EXPECT_EQ(f8.current(), 2);
}

// The steps go by entry number, not by key: from entry 2, F1 leads to 1, although the key before
// SMITHERS is SMITH, entry 3. The walk is over by then.
TEST_F(IndexSearchTest, F1AndF2AtTheEndOfTheRangeAreTheEntryScreensSteps) {
  struct Case {
    int key;
    int entry;
  } cases[] = {{1, 1}, {2, 3}};  // SMITHERS, entry 2, is the last one shown
  for (const Case& c : cases) {
    SearchRig rig;
    rig.open(names());
    rig.form({{kTitle, "SMITHE"}});
    rig.f(6).f(2).f(c.key).go();
    EXPECT_EQ(rig.mode(), 1) << "F" << c.key << " edits";
    EXPECT_EQ(rig.current(), c.entry) << "F" << c.key;
    EXPECT_EQ(rig.r.app.search.walk, Walk::kNone) << "F" << c.key;
  }
}

TEST_F(IndexSearchTest, F3OnAFoundEntryListsByEntryNumbers) {
  s.form({{kGenre, "Comedy"}});
  s.f(8).go();
  ASSERT_EQ(s.current(), 2);
  s.f(3).go();
  EXPECT_EQ(s.text(9, 10, 23), "Entry # to start with: ");
}

TEST_F(IndexSearchTest, LineWithoutIndexShowsTheIndexProblem) {
  // The second argument puts the edit position on the genre line; F6 uses the index of the line
  // under it, and this catalog has none for the genre.
  s.form({{kGenre, "Drama"}}, kGenre);
  s.f(6).go();
  EXPECT_EQ(s.text(10, 17, 29), "Can't find the required index");
}

TEST_F(IndexSearchTest, AlphabeticalListingListsActiveEntriesInKeyOrder) {
  s.form({}, kTitle);
  Next n = alphabeticalListing(s.r.app);
  EXPECT_EQ(n, Next::kRedrawKeyBar);
  // The direct call has already shown the first entry, so the list starts with it. The loop's
  // limit of 6 only keeps a listing that never ends from hanging the test.
  Found found{s.current()};
  for (int i = 0; i < 6 && !s.endOfIndexWindow(); ++i) {
    s.f(2).go();
    if (!s.endOfIndexWindow()) found.push_back(s.current());
  }
  EXPECT_EQ(found, (Found{4, 3, 2, 1}));
  EXPECT_EQ(s.text(12, 17, 17), " Push any key... ");
}

// A listing to the quick view reads the entries of its keys ahead; the list is browsed
// with none of them kept.
TEST_F(IndexSearchTest, TheQuickViewListIsShownWithNothingReadAhead) {
  FakeWalkOutputs outputs;
  Found added;
  bool kept = true;
  outputs.add = [&](int32_t entry) {
    added.push_back(entry);
    EXPECT_TRUE(s.r.app.search.readAheadOn);
    return true;
  };
  outputs.list = [&]() {
    kept = s.r.app.search.readAheadOn;
    for (int n = 1; n <= 6; ++n) kept = kept || s.r.app.catalogFiles.entriesFile().preloaded(n + 1);
    return Next::kKeyLoop;
  };
  s.r.app.search.outputs = &outputs;
  s.r.app.state.outputDestination = kToQuickView;
  s.form({}, kTitle);
  s.call(alphabeticalListing);
  s.go();
  EXPECT_EQ(added, (Found{4, 3, 2, 1}));
  EXPECT_FALSE(kept);
}

TEST_F(IndexSearchTest, AlphabeticalListingRefusesALineWithoutIndex) {
  s.form({}, kGenre);
  // The refusal waits for a key that the empty script does not hold; call() catches the exception
  // that ends this wait.
  s.call(alphabeticalListing);
  EXPECT_EQ(s.text(10, 10, 37), "The indexes do not include this line.");
}

TEST_F(IndexSearchTest, StartingPointBeginsTheListingThere) {
  s.form({});
  // Queued for setStartingPoint(), which is called directly and takes this key itself.
  s.press("\r");
  setStartingPoint(s.r.app);
  EXPECT_TRUE(s.r.app.search.startPointRequested);
  s.form({{kTitle, "SMITHE"}});
  // The next index search turns the request into a starting point, here the key it finds,
  // SMITHERS.
  s.f(6).go();
  EXPECT_TRUE(s.r.app.search.startPointSet);
  EXPECT_FALSE(s.r.app.search.startPointRequested);
  s.r.app.entry.editRow = 3;
  alphabeticalListing(s.r.app);
  EXPECT_EQ(s.current(), 2) << "SMITHERS, not JONES";
  s.f(2).go();
  EXPECT_EQ(s.current(), 1);
}

TEST_F(IndexSearchTest, F4OnAFoundEntryListsItsLineAlphabetically) {
  s.form({{kGenre, "Comedy"}});
  s.f(8).go();
  ASSERT_EQ(s.current(), 2);
  // The listing follows the line under the edit position, the title here, and starts at its first
  // key, not at the entry found.
  s.f(4).go();
  EXPECT_EQ(s.mode(), 4);
  EXPECT_EQ(s.current(), 4) << "JONES, the first key of the title's index";

  SearchRig plain;
  CatalogShape shape = testing::testCatalogShape();
  // These line codes must be changed before open(), which builds the catalog from the shape. With
  // them F4 shows the message instead of a listing.
  shape.lines[1].code = 2;
  shape.lines[5].code = 4;
  plain.open(names(), shape);
  plain.form({{kGenre, "Comedy"}});
  plain.f(8).f(4).go();
  EXPECT_EQ(plain.text(7, 10, 37), "INDEXING IS NEEDED FOR THIS FUNCTION.");
}

// One action serves both kinds of walk: the sequential search goes from 2 to 4 by entry number,
// the index search from 3 to 2 by key.
TEST_F(IndexSearchTest, SearchMenuContinueTakesTheNextStep) {
  s.form({{kGenre, "Comedy"}});
  s.f(8).go();
  ASSERT_EQ(s.current(), 2);
  s.call([](App& app) { app.actions.continueWalk(); });
  EXPECT_EQ(s.current(), 4);
  s.form({{kTitle, "SMI"}});
  s.f(6).go();
  ASSERT_EQ(s.current(), 3);
  s.call([](App& app) { app.actions.continueWalk(); });
  EXPECT_EQ(s.current(), 2);
}

TEST_F(IndexSearchTest, SavingTheShownEntryKeepsTheWalksPlace) {
  s.form({{kTitle, "SM"}});
  s.f(6).go();
  ASSERT_EQ(s.current(), 3);
  // F5 in an index search saves and also moves on to the next match. Removing and adding the key
  // disturbs the index's position, so it has to be put back; a walk restarted at the first key
  // would show entry 3 again.
  s.f(5).go();  // saved unchanged: its key is removed and added again
  EXPECT_EQ(s.current(), 2) << "the walk goes on after SMITH, not from the first key";
}

TEST_F(IndexSearchTest, SavingDuringAnAlphabeticalListingKeepsItsPlace) {
  s.form({}, kTitle);
  alphabeticalListing(s.r.app);
  s.f(2).go();
  ASSERT_EQ(s.current(), 3);
  // In a listing F5 and F2 together make one step, from SMITH to SMITHERS; had the save moved on
  // as well, F2 would have reached SNOW, entry 1.
  s.f(5).f(2).go();
  EXPECT_EQ(s.current(), 2) << "SMITHERS follows SMITH after the save";
}

// A listing to a file turned back with F1 part way goes back from the key it had reached,
// key by key, to the first key: the walk's steps through the keys ahead leave the index on
// the key the listing stands on.
TEST(IndexWalkToAFile, F1PartWayGoesBackFromTheKeyReached) {
  auto listing = [](int turnAt) {
    SearchRig t;
    FakeWalkOutputs out;
    Found entries;
    out.entry = [&, &app = t.r.app]() {
      entries.push_back(app.catalog.currentEntry);
      if (static_cast<int>(entries.size()) != turnAt) return;
      app.toolbox.console().keyboard.pushRaw(fkey(1));
      t.r.keys().advanceClock(1);  // looked at by the walk's next poll
    };
    t.r.app.search.outputs = &out;
    t.open(testing::films(700));
    t.r.app.state.outputDestination = kToFile;
    t.form({}, kTitle);
    t.call(alphabeticalListing);
    t.go();
    return entries;
  };
  const Found inKeyOrder = listing(0);
  ASSERT_EQ(inKeyOrder.size(), 700u);
  for (int turnAt : {1, 300, 450}) {
    Found got = listing(turnAt);
    // Forwards in key order up to where the walk saw F1, then back one key at a time.
    size_t p = 0;
    while (p < got.size() && p < inKeyOrder.size() && got[p] == inKeyOrder[p]) ++p;
    ASSERT_GE(p, static_cast<size_t>(turnAt)) << turnAt;
    ASSERT_LT(p, inKeyOrder.size()) << turnAt << ": never turned";
    Found back(got.begin() + static_cast<std::ptrdiff_t>(p), got.end());
    Found want(inKeyOrder.rend() - static_cast<std::ptrdiff_t>(p) + 1, inKeyOrder.rend());
    EXPECT_EQ(back, want) << "turned at " << turnAt << ", seen at " << p;
  }
}

}  // namespace
}  // namespace vlm
