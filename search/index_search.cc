#include "search/index_search.h"

#include <algorithm>

#include "catalog/entry_screen.h"
#include "desk/problem_report.h"
#include "frame/screen_rows.h"
#include "frame/state/mode_keys.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/mbf_single.h"
#include "frame/toolbox/input_wait.h"
#include "index/dbase/db_kit.h"
#include "index/index_actions.h"
#include "index/index_keys.h"
#include "platform/keys.h"
#include "search/criteria.h"
#include "search/search_context.h"
#include "search/sequential_search.h"
#include "search/walk_output.h"

namespace vlm {
namespace {

constexpr int kFormRowOffset = 2;  // line n is on row n + 2
constexpr int kWindowText = 7;

int16_t& lineHandle(SearchContext app) {
  return app.indexes.handle[static_cast<size_t>(app.search.searchLine)];
}

// One move in the search line's index; the key reached is remembered.
int16_t moveIndex(SearchContext app, int op, const std::string& seekKey = {}) {
  SearchState& st = app.search;
  int16_t status = 0;
  std::string key = seekKey;
  double record = 0;
  app.indexes.kit.indexMove(lineHandle(app), status, key, record, op);
  if (status == 0) {
    st.indexKey = key;
    st.indexRecord = record;
    st.indexPositioned = true;
  }
  return status;
}

std::string lineText(const SearchContext& app, const RecordBuffer& record, int line) {
  return entryLine(record, app.catalogFiles.layout(), line);
}

enum class Candidate { kMatch, kFail, kRangeOver };

// Reads the entry of the current key and tests it; the index search's criteria are tested
// with the matcher made for the walk.
Candidate testCandidate(SearchContext app, bool rangeTest, const CriteriaMatcher& matcher) {
  SearchState& st = app.search;
  int32_t r = wholeNumber(st.indexRecord);
  if (r <= 0) {
    app.toolbox.printAtPos(1, 61, "NO ENTRY         ", normalAttribute(app));
    return Candidate::kFail;
  }
  OpenCatalog& files = app.catalogFiles;
  files.entriesFile().read(static_cast<int64_t>(r) + 1);
  const RecordBuffer& record = files.entryBuffer();
  if (st.walk == Walk::kAlphabetical) {
    return activeStatus(record.data(), record.size()) ? Candidate::kMatch : Candidate::kFail;
  }
  auto L = static_cast<size_t>(st.searchLine);
  const std::string& criterion = st.searchLineCriterion;
  if (rangeTest && app.criteria.active[L] && !criterion.empty()) {
    std::string text = lineText(app, record, st.searchLine);
    if (text.empty() || text[0] != criterion[0] || text.find(criterion) == std::string::npos) {
      return Candidate::kRangeOver;
    }
    st.startPointSet = false;
  }
  return matcher.matches(record.data(), record.size()) ? Candidate::kMatch : Candidate::kFail;
}

// ENTER at the end of an index search: the typed texts become the start of a new entry.
Next becomeNewEntry(SearchContext app) {
  ProgramState& s = app.state;
  abandonWalkOutput(app);  // the dBase table closed, the quick view off
  app.catalog.currentEntry = app.catalog.entryCount + 1;
  app.search.walk = Walk::kNone;
  s.screenMode = kModeMakeEntries;
  if (s.outputDestination != kToMonitor) {
    app.entry.clearGrid();
    return Next::kMainScreen;
  }
  drawModeLabel(app);
  return Next::kRedrawKeyBar;
}

// The step a key asks for at the end of an index search.
ModeStep endStep(int code) { return waitStep(WalkWait::kIndexSearchEnd, mainKeyNumber(code)); }

// A step at the end of an index search that the entry screen takes (F1 and F2: the previous
// or next entry).
bool isEntryScreenStep(ModeStep step) {
  return step == ModeStep::kPreviousEntry || step == ModeStep::kNextEntry;
}

// The entry screen's step, in Edit mode; the search is over.
Next entryScreenStep(SearchContext app, ModeStep step) {
  app.search.walk = Walk::kNone;
  app.state.screenMode = kModeEdit;
  const Actions::Action& a =
      step == ModeStep::kPreviousEntry ? app.actions.previousEntry : app.actions.nextEntry;
  return a ? a() : Next::kMainScreen;
}

// The search is over and the user did not choose to go on: the output is finished.
Next finishSearch(SearchContext app) {
  if (app.state.outputDestination == kToQuickView) return showWalkQuickViewList(app);
  finishWalkOutput(app);
  clearWalkTotals(app);
  app.entry.clearGrid();
  app.search.walk = Walk::kNone;
  app.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

// The index search reached the first entry past the typed text.
Next endOfRange(SearchContext app) {
  Toolbox& tb = app.toolbox;
  bool criteriaError = app.search.startPointSet;
  tb.printAtPos(25, 1,
                criteriaError ? "   Error in entering search criteria.   "
                              : "  END OF INDEX.  Push: ESC - end   ENTER - new entry   F8 - "
                                "sequential search. ",
                reverseAttribute(app));
  forgetClicks(tb);
  int button = -1;
  std::string k = waitKeyOrClick(tb, &button);
  if (criteriaError || k.size() != 1) return finishSearch(app);
  int code = static_cast<unsigned char>(k[0]);
  if (ModeStep step = endStep(code); isEntryScreenStep(step)) return entryScreenStep(app, step);
  if (code == kKeyF8) return resumeAsSequentialSearch(app);
  if (code == key::kEnter) return becomeNewEntry(app);
  return finishSearch(app);
}

// A move of the index that failed: the end of the index, or an index that cannot be used.
Next indexFailure(SearchContext app, int status) {
  Toolbox& tb = app.toolbox;
  SearchState& st = app.search;
  bool end = status == dbase::kDbKeyNotFound || status == dbase::kDbEndOfIndex;
  if (app.state.outputDestination == kToQuickView && end && st.quickViewAdded > 0) {
    return showWalkQuickViewList(app);
  }
  tb.openPopup(kSmallRect);
  tb.locate(10, 17);
  showProblemReport(app, kIndexProblem, status);
  if (status != dbase::kDbHandleNotOpen) showWalkTotals(app);
  int attr = frameAttribute(app);
  if (st.walk == Walk::kIndex) {
    tb.printAtPos(11, 17, "ESC to Exit or ENTER for New Entry", attr);
    tb.printAtPos(12, 17, "or F8 for non-indexed search...", attr);
    forgetClicks(tb);
    for (;;) {
      int button = -1;
      std::string k = waitKeyOrClick(tb, &button);
      if (k.empty()) {
        if (button != 1) continue;
        tb.closePopup();
        return endScreen(app, false);
      }
      if (k.size() != 1) continue;
      int code = static_cast<unsigned char>(k[0]);
      if (code == key::kEsc) {
        tb.closePopup();
        return endScreen(app, false);
      }
      if (ModeStep step = endStep(code); isEntryScreenStep(step)) {
        tb.closePopup();
        return entryScreenStep(app, step);
      }
      if (code == key::kEnter) {
        tb.closePopup();
        return becomeNewEntry(app);
      }
      if (code == kKeyF8) {
        tb.closePopup();
        st.walk = Walk::kNone;
        return startSequentialSearch(app);
      }
    }
  }
  tb.printAtPos(12, 17, " Push any key... ", attr);
  if (st.walk == Walk::kAlphabetical && end) finishWalkOutput(app);
  waitKeyOrLeftClick(app);
  clearWalkTotals(app);
  tb.closePopup();
  app.entry.clearGrid();
  st.walk = Walk::kNone;
  app.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

// An entry the walk found: the start of a later walk, or a match.
Next indexMatch(SearchContext app) {
  SearchState& st = app.search;
  int32_t r = wholeNumber(st.indexRecord);
  if (st.startPointRequested) {
    st.startPointRequested = false;
    st.startPointSet = true;
    st.startPointLine = st.searchLine;
    st.walk = Walk::kNone;
    app.entry.clearGrid();
    drawForm(app);
    app.state.screenMode = kModeMainScreen;
    return Next::kMainScreen;
  }
  // The walk read the entry's record to test it (and the record was whole: r >= 1).
  return passMatch(app, r, true);
}

enum class Seek { kFound, kAfter, kNone };

// Puts the index back on the remembered key and record number. kAfter: that entry is no
// longer there and the index stands on the first key after it; kNone: no key follows.
Seek seekRemembered(SearchContext app) {
  SearchState& st = app.search;
  if (!st.indexPositioned) return Seek::kNone;
  std::string wantKey = st.indexKey;
  double wantRecord = st.indexRecord;
  int16_t status = moveIndex(app, dbase::kMoveSeek, wantKey);
  Toolbox& tb = app.toolbox;
  while (status == 0 && st.indexKey == wantKey && st.indexRecord != wantRecord) {
    if (tb.peekKey() == key::kEsc) {
      tb.console().readKey();
      break;
    }
    status = moveIndex(app, dbase::kMoveNext);
  }
  if (status == 0 && st.indexRecord == wantRecord && st.indexKey == wantKey) return Seek::kFound;
  if (status == 0) return Seek::kAfter;
  st.indexKey = wantKey;
  st.indexRecord = wantRecord;
  return Seek::kNone;
}

bool startsAtStartingPoint(const SearchContext& app) {
  const SearchState& st = app.search;
  return st.startPointSet && st.startPointLine == st.searchLine;
}

// Either walk begins: the first candidate is the current key.
Next beginWalk(SearchContext app) {
  SearchState& st = app.search;
  st.firstCandidate = true;
  st.examineCurrent = false;
  st.backwards = false;
  if (!st.startPointRequested && outputRunning(app.state.screenMode, app.state.outputDestination)) {
    return Next::kKeyLoop;
  }
  return runIndexWalk(app, false);
}

Next cancelled(SearchContext app) {
  app.search.walk = Walk::kNone;
  app.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

void showDestinationLabel(SearchContext app) {
  app.toolbox.printAtPos(2, 2,
                         std::string(" ") + destinationLabel(app.state.outputDestination) + " ",
                         frameAttribute(app));
}

// While an index walk runs to a device, the entries it reads in index order (from all over
// the entries file) come from a bounded cache of the file's blocks; the cache goes when the
// walk ends.
class ListingReadAhead {
 public:
  explicit ListingReadAhead(SearchContext app) : app_(app) {
    SearchState& st = app.search;
    if (!st.readAheadOn && app.state.outputDestination != kToMonitor) {
      app.catalogFiles.entriesFile().setReadAhead(kListingReadAheadBytes);
      st.readAheadOn = true;
    }
  }
  ~ListingReadAhead() {
    SearchState& st = app_.search;
    bool walking = st.walk == Walk::kIndex || st.walk == Walk::kAlphabetical;
    if (st.readAheadOn && !walking) stopListingReadAhead(app_);
  }
  ListingReadAhead(const ListingReadAhead&) = delete;
  ListingReadAhead& operator=(const ListingReadAhead&) = delete;

 private:
  SearchContext app_;
};

Next runIndexWalkSteps(SearchContext app, bool slice);

}  // namespace

void stopListingReadAhead(SearchContext app) {
  if (!app.search.readAheadOn) return;
  app.search.readAheadOn = false;
  app.catalogFiles.entriesFile().setReadAhead(0);
}

Next runIndexWalk(SearchContext app, bool slice) {
  SearchState& st = app.search;
  if (st.walk != Walk::kIndex && st.walk != Walk::kAlphabetical) return Next::kKeyLoop;
  ListingReadAhead readAhead(app);
  return runIndexWalkSteps(app, slice);
}

namespace {

Next runIndexWalkSteps(SearchContext app, bool slice) {
  SearchState& st = app.search;
  // Index keys and the texts compared keep letter case.
  CriteriaMatcher matcher(app.criteria, app.catalogFiles.layout(), false);
  uint32_t tick = app.toolbox.ticks();
  if (slice) {
    // The keys typed since the last slice: ESC, F9, F8 and the direction.
    WalkPoll poll = pollWalkKeys(app);
    if (poll == WalkPoll::kAbandon) return abandonWalk(app);
    if (poll == WalkPoll::kStop) return stopWalk(app);
  }
  for (int count = 1;; ++count) {
    bool rangeTest = true;
    if (st.firstCandidate) {
      st.firstCandidate = false;
      rangeTest = false;
    } else if (st.examineCurrent && !st.backwards) {
      st.examineCurrent = false;
    } else {
      st.examineCurrent = false;
      int16_t status = moveIndex(app, st.backwards ? dbase::kMovePrevious : dbase::kMoveNext);
      if (status != 0) return indexFailure(app, status);
    }
    Candidate c = testCandidate(app, rangeTest, matcher);
    if (c == Candidate::kRangeOver) return endOfRange(app);
    if (c == Candidate::kMatch) {
      Next next = indexMatch(app);
      bool walking = st.walk == Walk::kIndex || st.walk == Walk::kAlphabetical;
      if (!walking || app.state.outputDestination == kToMonitor) return next;
    }
    if (count % 256 == 0) {
      uint32_t now = app.toolbox.ticks();
      if (now != tick || count >= kEntriesPerPoll) {
        if (slice) return Next::kKeyLoop;
        tick = now;
        count = 0;
        WalkPoll poll = pollWalkKeys(app);
        if (poll == WalkPoll::kAbandon) return abandonWalk(app);
        if (poll == WalkPoll::kStop) return stopWalk(app);
      }
    }
  }
}

}  // namespace

Next stepIndexWalk(SearchContext app, bool backwards) {
  SearchState& st = app.search;
  if (st.walk != Walk::kIndex && st.walk != Walk::kAlphabetical) return Next::kKeyLoop;
  st.backwards = backwards;
  // A walk the key loop runs goes on there, in the new direction.
  if (outputRunning(app.state.screenMode, app.state.outputDestination)) return Next::kKeyLoop;
  return runIndexWalk(app, false);
}

Next indexSearch(SearchContext app) {
  ProgramState& s = app.state;
  SearchState& st = app.search;
  Toolbox& tb = app.toolbox;
  if (s.screenMode == kModeEdit) return Next::kKeyLoop;
  st.searchLine = std::clamp(app.entry.editRow - kFormRowOffset, 1, kLineCount);
  if (!st.startPointRequested) {
    s.screenMode = kModeListing;
    drawModeLabel(app);
  }
  if (s.outputDestination != kToQuickView) {
    tb.printAtPos(2, 59, "  SEARCHING...      ", frameAttribute(app));
  }
  bool fold = app.catalog.caseFlag == 1 &&
              (s.screenMode == kModeSearch || s.screenMode == kModeAlphaSearch);
  if (!gatherCriteria(app.entry, app.catalog, fold, st.searchLine, app.criteria,
                      &st.searchLineCriterion)) {
    st.startPointRequested = false;
    return criteriaNotSpecified(app);
  }
  st.walk = Walk::kIndex;
  bool startHere = startsAtStartingPoint(app);
  if (s.screenMode == kModeListing && !startHere) moveIndex(app, dbase::kMoveFirst);
  if (!st.startPointRequested) {
    if (!startWalkOutput(app, ReportWalk::kSearch)) return cancelled(app);
    showDestinationLabel(app);
  }
  if (startHere) {
    if (seekRemembered(app) != Seek::kFound) st.startPointSet = false;
  } else {
    int keyLength = indexKeyLength(app.catalog.lineLength[static_cast<size_t>(st.searchLine)]);
    std::string lookup = st.searchLineCriterion.substr(
        0, std::min(st.searchLineCriterion.size(), static_cast<size_t>(std::max(keyLength, 0))));
    int16_t status = moveIndex(app, dbase::kMoveSeek, lookup);
    if (status != 0) return indexFailure(app, status);
  }
  return beginWalk(app);
}

Next alphabeticalListing(SearchContext app) {
  ProgramState& s = app.state;
  SearchState& st = app.search;
  Toolbox& tb = app.toolbox;
  s.screenMode = kModeAlphaListing;
  drawModeLabel(app);
  st.searchLine = std::clamp(app.entry.editRow - kFormRowOffset, 1, kLineCount);
  int code = app.catalog.lineCode[static_cast<size_t>(st.searchLine)];
  if (code != kCodeIndexedText && code != kCodeIndexedValue) {
    tb.openPopup(kMessageRect);
    tb.printAtPos(10, 10, "The indexes do not include this line.", kWindowText);
    tb.printAtPos(12, 10, " Push any key... ", kWindowText);
    waitKeyOrLeftClick(app);
    tb.closePopup();
    return cancelled(app);
  }
  tb.printAtPos(2, 57, " LISTING " + app.catalog.lineTitle[static_cast<size_t>(st.searchLine)],
                frameAttribute(app));
  st.walk = Walk::kAlphabetical;
  bool startHere = startsAtStartingPoint(app);
  int16_t status = 0;
  if (!startHere) status = moveIndex(app, dbase::kMoveFirst);
  if (!startWalkOutput(app, ReportWalk::kAlphabetical)) return cancelled(app);
  if (startHere && seekRemembered(app) != Seek::kFound) st.startPointSet = false;
  if (!startHere && status != 0) return indexFailure(app, status);
  return beginWalk(app);
}

Next reopenIndexesAndList(SearchContext app) {
  Toolbox& tb = app.toolbox;
  app.state.screenMode = kModeSearchResults;
  tb.printAtPos(25, 65, " ESC TO EXIT ", reverseAttribute(app));
  if (!app.catalog.hasIndexedLine) {
    tb.openPopup(kMessageRect);
    tb.printAtPos(7, 10, "INDEXING IS NEEDED FOR THIS FUNCTION.", kWindowText);
    tb.printAtPos(8, 10, "THERE IS NO INDEX FOR THE", kWindowText);
    tb.printAtPos(9, 10, "SELECTED CATALOG.", kWindowText);
    tb.printAtPos(12, 10, " Push any key... ", kWindowText);
    waitKeyOrLeftClick(app);
    tb.closePopup();
    return cancelled(app);
  }
  app.search.walk = Walk::kNone;
  closeIndexesOfCatalog(app);
  if (openIndexesOfCatalog(app) == IndexOpenResult::kNameRefused) return cancelled(app);
  return alphabeticalListing(app);
}

Next setStartingPoint(SearchContext app) {
  Toolbox& tb = app.toolbox;
  tb.openPopup(kMessageRect2);
  tb.printAtPos(11, 10, std::string(50, ' '), kWindowText);
  static const char* const kLines[] = {
      "The starting point may only be set for alphabetical listings",
      "or searches.  To set a staring point, start by pushing ENTER",
      "to remove this window; enter the starting point criteria",
      "and push F6.  You'll get another clear screen and can then",
      "start your search or listing.",
  };
  for (int i = 0; i < 5; ++i) tb.printAtPos(11 + i, 10, kLines[i], kWindowText);
  forgetClicks(tb);
  waitKeyOrClick(tb);
  tb.closePopup();
  app.search.startPointRequested = true;
  return Next::kRedrawKeyBar;
}

void restoreIndexPosition(SearchContext app) {
  SearchState& st = app.search;
  if (st.walk != Walk::kIndex && st.walk != Walk::kAlphabetical) return;
  st.examineCurrent = seekRemembered(app) == Seek::kAfter;
}

}  // namespace vlm
