// The quick view: the row texts and the list file, collecting on the screen, browsing with
// keys and clicks, opening an entry and coming back, leaving, and the capacity.
#include "search/quick_view.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/entry_test_rig.h"
#include "frame/state/next.h"
#include "frame/text/mbf_single.h"
#include "platform/file_lock.h"
#include "search/search_context.h"

namespace vlm {
namespace {

using testing::EntryRig;

const std::string kBar(1, static_cast<char>(179));

// Lines of 10 and 5 characters: W = 11 + 6 + 7 = 24.
CatalogShape twoLines(int entries) {
  CatalogShape s;
  s.lines[1] = {"NAME", 2, 10};
  s.lines[3] = {"CODE", 4, 5};
  for (int i = 1; i <= entries; ++i) {
    Entry e;
    e.status = 2;
    e.line[1] = "N" + std::to_string(i);
    e.line[3] = std::to_string(i);
    s.entries.push_back(e);
  }
  return s;
}

class QuickViewTest : public ::testing::Test {
 protected:
  void open(int entries) {
    r.open(twoLines(entries));
    r.app.toolbox.probeMouse();
  }
  void collect(int from, int to) {
    openQuickView(r.app);
    for (int n = from; n <= to; ++n) ASSERT_TRUE(addToQuickView(r.app, n));
  }
  // Runs the browser until the script is used up; what it returned, if it returned.
  std::optional<Next> browse() {
    try {
      return showQuickViewList(r.app);
    } catch (const platform::ScriptExhausted&) {
      return std::nullopt;
    }
  }
  // Ends a list left open by a case, as leaving does.
  void discard() {
    r.keys().key("\x1b");
    browse();
  }
  std::string row(int screenRow) { return r.text(screenRow, 1, 24); }
  // The row text of the entry that `n` was collected from.
  static std::string rowOf(int n) {
    std::string name = "N" + std::to_string(n), code = std::to_string(n);
    std::string t = kBar + name + std::string(10 - name.size(), ' ') + kBar + code +
                    std::string(5 - code.size(), ' ') + kBar + " " + std::to_string(n);
    t.resize(24, ' ');
    return t;
  }
  bool highlighted(int screenRow) {
    const ColourRoles& c = r.app.state.colours;
    return r.attr(screenRow, 2) == Toolbox::makeAttribute(c.textBack, c.textFore);
  }

  EntryRig r;
};

TEST_F(QuickViewTest, RowTextHeaderAndWidth) {
  CatalogShape s = twoLines(0);
  r.open(s);
  Entry e;
  e.line[1] = "ABC       ";
  e.line[3] = "XY   ";
  EXPECT_EQ(quickViewWidth(r.app.catalog), 24);
  EXPECT_EQ(quickViewRow(r.app.catalog, e, 12),
            kBar + "ABC       " + kBar + "XY   " + kBar + " 12" + std::string(3, ' '));
  EXPECT_EQ(quickViewHeader(r.app.catalog),
            kBar + "NAME      " + kBar + "CODE " + kBar + "ENTRY #");
}

TEST_F(QuickViewTest, CollectingWritesRecordsOfTheRowAndTheEntryNumber) {
  open(3);
  collect(1, 3);
  EXPECT_EQ(r.text(1, 35, 9), " MATCHES ");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(row(i + 1), rowOf(i));
  EXPECT_TRUE(quickViewCollecting(r.app));
  std::string file = r.rig.readFile("QUIKVIEW.TMP");
  ASSERT_EQ(file.size(), 3u * 28);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(file.substr(static_cast<size_t>(k) * 28, 24), rowOf(k + 1));
    RecordBuffer num(file.begin() + k * 28 + 24, file.begin() + k * 28 + 28);
    EXPECT_EQ(getSingle(num, 0), k + 1);
  }
}

TEST_F(QuickViewTest, MoreThanARowsWorthScrollsAndTheKeysPageThroughIt) {
  // Each case browses a fresh list of 30 entries with its keys: the entry then on row 2,
  // the selection and the highlighted row.
  struct Case {
    const char* name;
    std::vector<int> keys;
    int top, selection, row;
  } cases[] = {
      {"collected: the last entry highlighted on row 22", {}, 10, 30, 22},
      {"Home: entries 1-21, the highlight keeps its row", {key::kHome}, 1, 21, 22},
      {"Down on row 22 scrolls by one", {key::kHome, key::kDown}, 2, 22, 22},
      {"Up inside the page", {key::kUp, key::kUp}, 10, 28, 20},
      {"Down past the last entry stays on it", {key::kDown}, 10, 30, 22},
      {"End shows the last 21", {key::kHome, key::kEnd}, 10, 30, 22},
      {"PgUp", {key::kPgUp}, 1, 21, 22},
      {"PgDn after Home", {key::kHome, key::kPgDn}, 10, 30, 22},
  };
  for (const Case& c : cases) {
    open(30);
    collect(1, 30);
    for (int k : c.keys) r.keys().extended(k);
    browse();
    EXPECT_EQ(row(2), rowOf(c.top)) << c.name;
    EXPECT_EQ(r.app.quickView.selection, c.selection) << c.name;
    EXPECT_TRUE(highlighted(c.row)) << c.name;
    EXPECT_EQ(r.text(25, 1, 23), "     30 ENTRIES LISTED ") << c.name;
    discard();
  }
}

TEST_F(QuickViewTest, RightMovesToTheNextColumnAndWrapsToTheStart) {
  struct Case {
    std::vector<int> keys;
    int offset;
  } cases[] = {
      {{key::kRight}, 12},
      {{key::kRight, key::kRight}, 18},
      {{key::kRight, key::kRight, key::kRight}, 1},
      {{key::kLeft}, 18},
      {{key::kLeft, key::kLeft}, 12},
      {{key::kLeft, key::kLeft, key::kLeft}, 1},
  };
  for (const Case& c : cases) {
    open(2);
    collect(1, 2);
    for (int k : c.keys) r.keys().extended(k);
    browse();
    EXPECT_EQ(r.app.quickView.viewOffset, c.offset) << c.keys.size();
    if (c.offset == 12) {
      EXPECT_EQ(r.text(2, 1, 6), kBar + "1    ") << "the rows are shown from the view offset";
    }
    discard();
  }
}

TEST_F(QuickViewTest, EnterOpensTheEntryAndF1ComesBackToTheList) {
  open(5);
  collect(1, 5);
  r.keys().extended(key::kUp).extended(key::kUp).key("\r");
  std::optional<Next> n = browse();
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(*n, Next::kMainScreen);
  EXPECT_EQ(r.app.state.screenMode, kModeQuickView);
  EXPECT_EQ(r.app.catalog.currentEntry, 3);

  // The entry screen draws over the list; the way back restores it.
  r.app.toolbox.clearRectangle(Rect{1, 1, 25, 80}, 7);
  try {
    returnToList(r.app);
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(row(4), rowOf(3));
  EXPECT_TRUE(highlighted(4));
  EXPECT_EQ(r.app.quickView.selection, 3);
}

TEST_F(QuickViewTest, ClicksMoveTheHighlightAndAHeldButtonOpens) {
  open(5);
  collect(1, 5);
  // A click (press and release) on row 3 moves the highlight to entry 2.
  r.keys().clickCell(3, 10);
  browse();
  EXPECT_EQ(r.app.quickView.selection, 2);
  EXPECT_TRUE(highlighted(3));
  // Its release is not left for the screen after the list (a menu chooses on a release).
  EXPECT_EQ(r.rig.console.mouse.releases(0).count, 0);
  discard();

  // A press held over the 4 ticks on row 5 opens entry 4 (once the button is let go).
  open(5);
  collect(1, 5);
  r.keys().mouseAt(9 * 8, 4 * 8, 1).pause(6).mouseAt(9 * 8, 4 * 8, 0);
  std::optional<Next> n = browse();
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(r.app.catalog.currentEntry, 4);
}

TEST_F(QuickViewTest, LeavingDeletesTheFileAndClearsTheTotals) {
  open(3);
  collect(1, 3);
  r.app.totals.lineTotal[3] = 6;
  r.app.totals.listedCount = 3;
  r.keys().key("\x1b");
  std::optional<Next> n = browse();
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(*n, Next::kReload);
  EXPECT_FALSE(r.rig.files.exists("QuikView.TMP"));
  EXPECT_EQ(r.app.totals.lineTotal[3], 0);
  EXPECT_EQ(r.app.totals.listedCount, 0);
  EXPECT_EQ(r.app.quickView.count, 0);
}

// A walk that ends without its list turns the quick view off; a list being browsed (an
// entry opened from it) is not the walk's to end.
TEST_F(QuickViewTest, EndingTheQuickViewOfAnAbandonedWalk) {
  open(3);
  collect(1, 2);
  endQuickView(r.app);
  EXPECT_FALSE(r.rig.files.exists("QuikView.TMP"));
  EXPECT_FALSE(quickViewCollecting(r.app));
  EXPECT_EQ(r.app.quickView.count, 0);

  collect(1, 3);
  r.keys().key("\r");  // entry 3 opened from the list
  browse();
  endQuickView(r.app);
  EXPECT_TRUE(r.rig.files.exists("QuikView.TMP"));
  EXPECT_EQ(r.app.quickView.count, 4);
  discard();
}

TEST_F(QuickViewTest, NothingCollectedLeavesAtOnce) {
  open(3);
  openQuickView(r.app);
  std::optional<Next> n = browse();
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(*n, Next::kReload);
  EXPECT_FALSE(r.rig.files.exists("QuikView.TMP"));
}

TEST_F(QuickViewTest, TheThousandthEntryEndsCollecting) {
  open(1);
  openQuickView(r.app);
  for (int k = 1; k < kQuickViewCapacity; ++k) ASSERT_TRUE(addToQuickView(r.app, 1));
  EXPECT_FALSE(addToQuickView(r.app, 1));
  browse();
  EXPECT_EQ(r.text(25, 2, 22), " MAX CAPACITY REACHED ");
}

TEST_F(QuickViewTest, AListHeldByAnotherProgramIsLeftAlone) {
  open(3);
  r.rig.writeFile("QUIKVIEW.TMP", "their list");
  platform::FileLock other;
  ASSERT_TRUE(other.acquire(r.rig.path("QUIKVIEW.TMP")).ok());
  openQuickView(r.app);
  EXPECT_FALSE(addToQuickView(r.app, 1));
  EXPECT_EQ(r.rig.readFile("QUIKVIEW.TMP"), "their list");
  std::optional<Next> n = browse();
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(r.rig.readFile("QUIKVIEW.TMP"), "their list");
}

}  // namespace
}  // namespace vlm
