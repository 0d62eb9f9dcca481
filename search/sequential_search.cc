#include "search/sequential_search.h"

#include <algorithm>

#include "catalog/files/catalog_description.h"
#include "frame/screen_rows.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "search/criteria.h"
#include "search/search_context.h"
#include "search/walk_output.h"

namespace vlm {
namespace {

bool foldCase(const SearchContext& app) {
  int mode = app.state.screenMode;
  return app.catalog.caseFlag == 1 && (mode == kModeSearch || mode == kModeAlphaSearch);
}

int32_t chainField(const SearchContext& app, const uint8_t* record, int field) {
  const CatalogDescription& layout = app.catalogFiles.layout();
  auto offset = static_cast<size_t>(entryFieldOffset(layout, field));
  if (offset + 4 > static_cast<size_t>(layout.recordLength)) return 0;
  return wholeNumber(mbfToDouble(record + offset));
}

void showScanPosition(SearchContext app, int32_t r) {
  Toolbox& tb = app.toolbox;
  tb.printAtPos(1, 69, formatNumber(r, "########,"), normalAttribute(app));
  if (app.state.outputDestination != kToQuickView) {
    tb.printAtPos(2, 59, "  SEARCHING...    ", frameAttribute(app));
  }
}

Next endOfEntryOrder(SearchContext app) {
  Toolbox& tb = app.toolbox;
  showWalkTotals(app);
  tb.printAtPos(24, 1, std::string(79, ' '), normalAttribute(app));
  tb.printAtPos(24, 1, " END OF SEARCH ", frameAttribute(app));
  pushAnyKey(app, 24, 16);
  return stopWalk(app);
}

// Looks at the keyboard every few thousand entries, or sooner once a clock tick has
// passed; false when the scan is to leave with *next.
struct PollClock {
  explicit PollClock(SearchContext a) : app(a), tick(a.toolbox.ticks()) {}
  bool due() {
    ++count;
    if (count >= kEntriesPerPoll) return true;
    return (count & 255) == 0 && app.toolbox.ticks() != tick;
  }
  void reset() {
    count = 0;
    tick = app.toolbox.ticks();
  }
  SearchContext app;
  uint32_t tick;
  int count = 0;
};

// Between entries: false when the scan leaves (stop, abandon, or the slice is over).
bool checkpoint(SearchContext app, bool slice, int32_t last, Next* next) {
  SearchState& st = app.search;
  showScanPosition(app, last);
  if (slice) {
    *next = Next::kKeyLoop;
    return false;
  }
  bool wasBackwards = st.backwards;
  WalkPoll poll = pollWalkKeys(app);
  if (poll == WalkPoll::kAbandon) {
    *next = abandonWalk(app);
    return false;
  }
  if (poll == WalkPoll::kStop) {
    *next = stopWalk(app);
    return false;
  }
  if (st.backwards != wasBackwards && !app.catalog.chainOn) {
    st.nextEntry = st.backwards ? last - 1 : last + 1;
  }
  return true;
}

Next scanEntryOrder(SearchContext app, bool slice) {
  SearchState& st = app.search;
  const CatalogDescription& layout = app.catalogFiles.layout();
  auto length = static_cast<size_t>(layout.recordLength);
  CriteriaMatcher matcher(app.criteria, layout, foldCase(app));
  PollClock clock(app);
  if (slice) {
    // The keys typed since the last slice are looked at first.
    bool wasBackwards = st.backwards;
    WalkPoll poll = pollWalkKeys(app);
    if (poll == WalkPoll::kAbandon) return abandonWalk(app);
    if (poll == WalkPoll::kStop) return stopWalk(app);
    if (st.backwards != wasBackwards && st.lastExamined > 0) {
      st.nextEntry = st.backwards ? st.lastExamined - 1 : st.lastExamined + 1;
    }
  }
  for (;;) {
    int32_t r = st.nextEntry;
    if (st.backwards ? r < 1 : r > app.catalog.entryCount) return endOfEntryOrder(app);
    st.nextEntry = st.backwards ? r - 1 : r + 1;
    st.lastExamined = r;
    if (matcher.matches(st.scanner.entry(r), length)) {
      showScanPosition(app, r);
      Next next = passMatch(app, r);
      if (st.walk != Walk::kSequential || app.state.outputDestination == kToMonitor) {
        return next;
      }
    }
    if (clock.due()) {
      Next next;
      if (!checkpoint(app, slice, r, &next)) return next;
      clock.reset();
    }
  }
}

Next scanChainOrder(SearchContext app, bool slice) {
  SearchState& st = app.search;
  CatalogDescription& c = app.catalog;
  const CatalogDescription& layout = app.catalogFiles.layout();
  auto length = static_cast<size_t>(layout.recordLength);
  CriteriaMatcher matcher(app.criteria, layout, foldCase(app));
  PollClock clock(app);
  if (slice) {
    WalkPoll poll = pollWalkKeys(app);
    if (poll == WalkPoll::kAbandon) return abandonWalk(app);
    if (poll == WalkPoll::kStop) return stopWalk(app);
  }
  for (;;) {
    int32_t r = 0;
    if (!st.backwards) {
      if (st.chainEnded) return endScreen(app, true);
      r = c.chainFirst;
    } else {
      // The chain's first entry ends a backward scan; its previous field holds itself.
      bool atFirst = st.chainExamined == c.chainRestart || st.chainPrevious == st.chainExamined;
      if (st.chainExamined == 0 || atFirst) return endScreen(app, true);
      r = st.chainPrevious;
    }
    // A chain that leaves the catalog or runs round in circles ends like an exhausted one.
    if (r < 1 || r > c.entryCount || ++st.chainSteps > c.entryCount + 1) {
      return endScreen(app, true);
    }
    const uint8_t* record = st.scanner.entry(r);
    c.chainFirst = chainField(app, record, kNextField);
    st.chainPrevious = chainField(app, record, kPreviousField);
    st.chainExamined = r;
    st.chainEnded = r == c.chainLast;
    if (matcher.matches(record, length)) {
      showScanPosition(app, r);
      Next next = passMatch(app, r);
      if (st.walk != Walk::kSequential || app.state.outputDestination == kToMonitor) {
        return next;
      }
    }
    if (st.chainEnded && !st.backwards) return endScreen(app, true);
    if (clock.due()) {
      Next next;
      if (!checkpoint(app, slice, r, &next)) return next;
      clock.reset();
    }
  }
}

// The end of the start of a search: the key bar, the labels and the scan from the first entry.
Next beginScan(SearchContext app) {
  Toolbox& tb = app.toolbox;
  SearchState& st = app.search;
  tb.printAtPos(25, 1, std::string(80, ' '), normalAttribute(app));
  tb.printAtPos(25, 69, " F9 - STOP ", frameAttribute(app));
  tb.printAtPos(2, 59, "-SEQUENTIAL SEARCH", frameAttribute(app));
  app.state.screenMode = kModeSearch;
  st.walk = Walk::kSequential;
  st.startEntry = 1;
  st.nextEntry = st.startEntry;
  st.backwards = false;
  // A new scan starts at the chain's first entry, whatever a scan before it left.
  app.catalog.chainFirst = app.catalog.chainRestart;
  st.chainEnded = false;
  st.chainExamined = 0;
  st.chainPrevious = 0;
  st.chainSteps = 0;
  st.shownEntry = 0;
  st.lastExamined = 0;
  openEntryScanner(app);
  if (outputRunning(app.state.screenMode, app.state.outputDestination)) return Next::kKeyLoop;
  return runSequentialScan(app, false);
}

}  // namespace

Next criteriaNotSpecified(SearchContext app) {
  Toolbox& tb = app.toolbox;
  tb.printAtPos(24, 1, " SEARCH CRITERIA NOT SPECIFIED.  ", frameAttribute(app));
  pushAnyKey(app, 24, 34);
  clearWalkTotals(app);
  app.entry.clearGrid();
  while (tb.windowLevel() > 0) tb.window(0, 0, Rect{}, 0);
  app.search.walk = Walk::kNone;
  app.state.screenMode = kModeMakeEntries;
  return Next::kReload;
}

Next startSequentialSearch(SearchContext app) {
  Toolbox& tb = app.toolbox;
  ProgramState& s = app.state;
  s.screenMode = kModeAlphaSearch;
  drawModeLabel(app);
  if (s.outputDestination != kToQuickView) {
    tb.printAtPos(2, 59, "  SEARCHING...      ", frameAttribute(app));
  }
  SearchState& st = app.search;
  st.searchLine = std::clamp(app.entry.editRow - 2, 1, kLineCount);
  if (!gatherCriteria(app.entry, app.catalog, foldCase(app), st.searchLine, app.criteria,
                      &st.searchLineCriterion)) {
    return criteriaNotSpecified(app);
  }
  if (!startWalkOutput(app, ReportWalk::kSearch)) {
    st.walk = Walk::kNone;
    s.screenMode = kModeMainScreen;
    return Next::kReload;
  }
  tb.printAtPos(2, 2, std::string(" ") + destinationLabel(s.outputDestination) + " ",
                frameAttribute(app));
  return beginScan(app);
}

Next resumeAsSequentialSearch(SearchContext app) {
  app.state.screenMode = kModeSearch;
  if (foldCase(app)) {
    for (auto& t : app.criteria.text) t = upperCaseLetters(t);
  }
  return beginScan(app);
}

Next continueSearch(SearchContext app, bool backwards) {
  SearchState& st = app.search;
  if (st.walk != Walk::kSequential) return Next::kKeyLoop;
  if (outputRunning(app.state.screenMode, app.state.outputDestination)) {
    // The key loop runs the scan: F1 and F2 only turn it.
    if (st.backwards != backwards && !app.catalog.chainOn && st.lastExamined > 0) {
      st.nextEntry = backwards ? st.lastExamined - 1 : st.lastExamined + 1;
    }
    st.backwards = backwards;
    return Next::kKeyLoop;
  }
  st.backwards = backwards;
  st.chainSteps = 0;
  if (st.shownEntry > 0) st.nextEntry = backwards ? st.shownEntry - 1 : st.shownEntry + 1;
  openEntryScanner(app);
  return runSequentialScan(app, false);
}

Next runSequentialScan(SearchContext app, bool slice) {
  if (app.search.walk != Walk::kSequential) return Next::kKeyLoop;
  if (slice) openEntryScanner(app);
  return app.catalog.chainOn ? scanChainOrder(app, slice) : scanEntryOrder(app, slice);
}

}  // namespace vlm
