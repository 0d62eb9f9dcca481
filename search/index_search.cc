#include "search/index_search.h"

#include <algorithm>
#include <vector>

#include "catalog/entry_screen.h"
#include "desk/problem_report.h"
#include "frame/screen_rows.h"
#include "frame/state/mode_keys.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/mbf_single.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "index/dbase/db_kit.h"
#include "index/index_actions.h"
#include "index/index_keys.h"
#include "platform/keys.h"
#include "platform/record_file.h"
#include "platform/scratch_file.h"
#include "search/criteria.h"
#include "search/search_context.h"
#include "search/sequential_search.h"
#include "search/walk_output.h"

namespace vlm {
namespace {

constexpr int kFormRowOffset = 2;  // line n is on row n + 2
constexpr int kWindowText = 7;

// There is one index handle for each form line, and the search line picks the one used by every
// move here.
int16_t& lineHandle(SearchContext ctx) {
  return ctx.indexes.handle[static_cast<size_t>(ctx.search.searchLine)];
}

// One move in the search line's index; the key reached is remembered.
int16_t moveIndex(SearchContext ctx, int op, const std::string& seekKey = {}) {
  SearchState& st = ctx.search;
  int16_t status = 0;
  // The key of the move comes into room kept from move to move: a walk takes no memory
  // from the system for each key.
  static std::string key;
  key = seekKey;
  double record = 0;
  ctx.indexes.kit.indexMove(lineHandle(ctx), status, key, record, op);
  if (status == 0) {
    st.indexKey = key;
    st.indexRecord = record;
    st.indexPositioned = true;
  }
  return status;
}

std::string lineText(const SearchContext& ctx, const RecordBuffer& record, int line) {
  return entryLine(record, ctx.catalogFiles.layout(), line);
}

// The entry of the current key is about to be read: unless it was read ahead, the entries
// of the next keys of the walk (this one first) are read, in file order, so that a walk
// over a large catalog reads its entries file in passes instead of a block per key.
void readAhead(SearchContext ctx, int32_t r) {
  platform::RecordFile& f = ctx.catalogFiles.entriesFile();
  if (f.preloaded(static_cast<int64_t>(r) + 1)) return;
  std::vector<uint32_t> keys;
  int16_t status = 0;
  ctx.indexes.kit.indexPeek(lineHandle(ctx), status, kListingBatchEntries, ctx.search.backwards,
                            &keys);
  std::vector<int64_t> records;
  records.reserve(keys.size());
  for (uint32_t n : keys) {
    if (n >= 1) records.push_back(static_cast<int64_t>(n) + 1);
  }
  f.preload(std::move(records));
}

enum class Candidate { kMatch, kFail, kRangeOver };

// Reads the entry of the current key and tests it; the index search's criteria are tested
// with the matcher made for the walk.
Candidate testCandidate(SearchContext ctx, bool rangeTest, const CriteriaMatcher& matcher) {
  SearchState& st = ctx.search;
  int32_t r = wholeNumber(st.indexRecord);
  if (r <= 0) {
    ctx.toolbox.printAtPos(1, 61, "NO ENTRY         ", normalAttribute(ctx));
    return Candidate::kFail;
  }
  OpenCatalog& files = ctx.catalogFiles;
  if (st.readAheadOn) readAhead(ctx, r);
  files.entriesFile().read(static_cast<int64_t>(r) + 1);
  const RecordBuffer& record = files.entryBuffer();
  if (st.walk == Walk::kAlphabetical) {
    return activeStatus(record.data(), record.size()) ? Candidate::kMatch : Candidate::kFail;
  }
  auto L = static_cast<size_t>(st.searchLine);
  const std::string& criterion = st.searchLineCriterion;
  if (rangeTest && ctx.criteria.active[L] && !criterion.empty()) {
    std::string text = lineText(ctx, record, st.searchLine);
    if (text.empty() || text[0] != criterion[0] || text.find(criterion) == std::string::npos) {
      return Candidate::kRangeOver;
    }
    st.startPointSet = false;
  }
  return matcher.matches(record.data(), record.size()) ? Candidate::kMatch : Candidate::kFail;
}

// ENTER at the end of an index search: the typed texts become the start of a new entry.
Next becomeNewEntry(SearchContext ctx) {
  ProgramState& s = ctx.state;
  abandonWalkOutput(ctx);  // the dBase table closed, the quick view off
  ctx.catalog.currentEntry = ctx.catalog.entryCount + 1;
  ctx.search.walk = Walk::kNone;
  s.screenMode = kModeMakeEntries;
  if (!showsEachEntry(s.outputDestination)) {
    ctx.entry.clearGrid();
    return Next::kMainScreen;
  }
  drawModeLabel(ctx);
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
Next entryScreenStep(SearchContext ctx, ModeStep step) {
  ctx.search.walk = Walk::kNone;
  ctx.state.screenMode = kModeEdit;
  return step == ModeStep::kPreviousEntry ? previousEntry(ctx) : nextEntry(ctx);
}

// The search is over and the user did not choose to go on: the output is finished.
Next finishSearch(SearchContext ctx) {
  if (gathersInQuickView(ctx.state.outputDestination)) return showWalkQuickViewList(ctx);
  finishWalkOutput(ctx);
  clearWalkTotals(ctx);
  ctx.entry.clearGrid();
  ctx.search.walk = Walk::kNone;
  ctx.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

// The index search reached the first entry past the typed text.
Next endOfRange(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  // The flag is cleared by the first entry that passes the range test. If it is still set, the
  // walk began at a starting point and left the range before any entry passed.
  bool criteriaError = ctx.search.startPointSet;
  tb.printAtPos(25, 1,
                criteriaError ? "   Error in entering search criteria.   "
                              : "  END OF INDEX.  Push: ESC - end   ENTER - new entry   F8 - "
                                "sequential search. ",
                reverseAttribute(ctx));
  forgetClicks(tb);
  int button = -1;
  std::string k = waitKeyOrClick(tb, &button);
  // A click gives an empty key and some special keys give more than one character; both finish the
  // search, as any key does after a criteria error.
  if (criteriaError || k.size() != 1) return finishSearch(ctx);
  int code = static_cast<unsigned char>(k[0]);
  // Steps to the previous or next entry are looked up before the fixed keys, so they take
  // precedence.
  if (ModeStep step = endStep(code); isEntryScreenStep(step)) return entryScreenStep(ctx, step);
  if (code == kKeyF8) return resumeAsSequentialSearch(ctx);
  if (code == key::kEnter) return becomeNewEntry(ctx);
  return finishSearch(ctx);
}

// A move of the index that failed: the end of the index, or an index that cannot be used.
Next indexFailure(SearchContext ctx, int status) {
  Toolbox& tb = ctx.toolbox;
  SearchState& st = ctx.search;
  bool end = status == dbase::kDbKeyNotFound || status == dbase::kDbEndOfIndex;
  if (gathersInQuickView(ctx.state.outputDestination) && end && st.quickViewAdded > 0) {
    return showWalkQuickViewList(ctx);
  }
  tb.openPopup(kSmallRect);
  tb.locate(10, 17);
  showProblemReport(ctx, kIndexProblem, status);
  if (status != dbase::kDbHandleNotOpen) showWalkTotals(ctx);
  int attr = frameAttribute(ctx);
  if (st.walk == Walk::kIndex) {
    tb.printAtPos(11, 17, "ESC to Exit or ENTER for New Entry", attr);
    tb.printAtPos(12, 17, "or F8 for non-indexed search...", attr);
    forgetClicks(tb);
    enum Choice { kEnd, kStep, kNewEntry, kSequential };
    ModeStep step{};
    auto answer = [&](const ModalEvent& e) {
      if (!e.isKey()) return e.isPress(1) ? modalDone(kEnd) : kModalGoesOn;
      if (e.key.size() != 1) return kModalGoesOn;
      int code = static_cast<unsigned char>(e.key[0]);
      if (code == key::kEsc) return modalDone(kEnd);
      step = endStep(code);
      if (isEntryScreenStep(step)) return modalDone(kStep);
      if (code == key::kEnter) return modalDone(kNewEntry);
      if (code == kKeyF8) return modalDone(kSequential);
      return kModalGoesOn;
    };
    int choice = runModal(tb, answer);
    tb.closePopup();
    switch (choice) {
      case kStep:
        return entryScreenStep(ctx, step);
      case kNewEntry:
        return becomeNewEntry(ctx);
      case kSequential:
        st.walk = Walk::kNone;
        return startSequentialSearch(ctx);
      default:
        return endScreen(ctx, false);
    }
  }
  tb.printAtPos(12, 17, " Push any key... ", attr);
  if (st.walk == Walk::kAlphabetical && end) finishWalkOutput(ctx);
  waitKeyOrLeftClick(ctx);
  clearWalkTotals(ctx);
  tb.closePopup();
  ctx.entry.clearGrid();
  st.walk = Walk::kNone;
  ctx.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

// An entry the walk found: the start of a later walk, or a match.
Next indexMatch(SearchContext ctx) {
  SearchState& st = ctx.search;
  int32_t r = wholeNumber(st.indexRecord);
  // While a starting point is being set, the first match is not output. Its key and record number
  // stay in the state, together with the line they belong to, and the walk ends so that the user
  // can start the real search or listing.
  if (st.startPointRequested) {
    st.startPointRequested = false;
    st.startPointSet = true;
    st.startPointLine = st.searchLine;
    st.walk = Walk::kNone;
    ctx.entry.clearGrid();
    drawForm(ctx);
    ctx.state.screenMode = kModeMainScreen;
    return Next::kMainScreen;
  }
  // The walk read the entry's record to test it (and the record was whole: r >= 1).
  return passMatch(ctx, r, true);
}

enum class Seek { kFound, kAfter, kNone };

// Puts the index back on the remembered key and record number. kAfter: that entry is no
// longer there and the index stands on the first key after it; kNone: no key follows.
Seek seekRemembered(SearchContext ctx) {
  SearchState& st = ctx.search;
  if (!st.indexPositioned) return Seek::kNone;
  // Both values are copied first, because each successful move overwrites the remembered position.
  std::string wantKey = st.indexKey;
  double wantRecord = st.indexRecord;
  int16_t status = moveIndex(ctx, dbase::kMoveSeek, wantKey);
  Toolbox& tb = ctx.toolbox;
  // Several entries can share a key, so the record number decides. If the seek lands on record 4
  // and record 9 was remembered, the index steps on until it reaches 9 or the key changes.
  while (status == 0 && st.indexKey == wantKey && st.indexRecord != wantRecord) {
    // ESC is taken out of the key queue and cuts a long run of equal keys short. The result is
    // then kAfter, because the index stands on another record.
    if (tb.peekKey() == key::kEsc) {
      tb.console().readKey();
      break;
    }
    status = moveIndex(ctx, dbase::kMoveNext);
  }
  if (status == 0 && st.indexRecord == wantRecord && st.indexKey == wantKey) return Seek::kFound;
  if (status == 0) return Seek::kAfter;
  // The moves above may have changed the remembered position before one failed, so it is put back
  // for a later attempt.
  st.indexKey = wantKey;
  st.indexRecord = wantRecord;
  return Seek::kNone;
}

bool startsAtStartingPoint(const SearchContext& ctx) {
  const SearchState& st = ctx.search;
  // A starting point is a place in one line's index and means nothing for another line.
  return st.startPointSet && st.startPointLine == st.searchLine;
}

// Either walk begins: the first candidate is the current key.
Next beginWalk(SearchContext ctx) {
  SearchState& st = ctx.search;
  // The caller has already placed the index, so the first candidate is tested without a move;
  // moving first would skip it.
  st.firstCandidate = true;
  st.examineCurrent = false;
  st.backwards = false;
  // A running output returns to the key loop, which drives the walk in slices. The search for a
  // starting point has no output and always runs here.
  if (!st.startPointRequested && outputRunning(ctx.state.screenMode, ctx.state.outputDestination)) {
    return Next::kKeyLoop;
  }
  return runIndexWalk(ctx, false);
}

Next cancelled(SearchContext ctx) {
  ctx.search.walk = Walk::kNone;
  ctx.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

void showDestinationLabel(SearchContext ctx) {
  ctx.toolbox.printAtPos(2, 2,
                         std::string(" ") + destinationLabel(ctx.state.outputDestination) + " ",
                         frameAttribute(ctx));
}

// While an index walk runs to a device, the entries it reads in index order (from all over
// the entries file) are read ahead in batches; the batch goes when the walk ends.
class ListingReadAhead {
 public:
  explicit ListingReadAhead(SearchContext ctx) : ctx_(ctx) {
    SearchState& st = ctx.search;
    if (!st.readAheadOn && !showsEachEntry(ctx.state.outputDestination)) st.readAheadOn = true;
  }
  ~ListingReadAhead() {
    SearchState& st = ctx_.search;
    bool walking = st.walk == Walk::kIndex || st.walk == Walk::kAlphabetical;
    if (st.readAheadOn && !walking) stopListingReadAhead(ctx_);
  }
  ListingReadAhead(const ListingReadAhead&) = delete;
  ListingReadAhead& operator=(const ListingReadAhead&) = delete;

 private:
  SearchContext ctx_;
};

Next runIndexWalkSteps(SearchContext ctx, bool slice);

}  // namespace

void stopListingReadAhead(SearchContext ctx) {
  if (!ctx.search.readAheadOn) return;
  ctx.search.readAheadOn = false;
  ctx.catalogFiles.entriesFile().dropPreload();
  // The index pages the walk brought in go too; a later move reads what it needs.
  ctx.indexes.kit.releaseIndexCaches();
  platform::releaseFreeMemory();
}

Next runIndexWalk(SearchContext ctx, bool slice) {
  SearchState& st = ctx.search;
  if (st.walk != Walk::kIndex && st.walk != Walk::kAlphabetical) return Next::kKeyLoop;
  // Declared before the steps run, so that its destructor sees the walk as they leave it,
  // whichever way they return.
  ListingReadAhead readAhead(ctx);
  return runIndexWalkSteps(ctx, slice);
}

namespace {

// While a walk sends its entries to a device or a file, its steps go through the record
// numbers of the keys ahead, peeked from the index, and the index is moved once, to the key
// the walk stands on, before anything else looks at the index or the key remembered.
class StepsAhead {
 public:
  StepsAhead(SearchContext ctx, bool on) : ctx_(ctx), on_(on) {}
  ~StepsAhead() { settle(); }
  StepsAhead(const StepsAhead&) = delete;
  StepsAhead& operator=(const StepsAhead&) = delete;

  // One key on in the walk's direction, without moving the index: false when no key ahead
  // is known (the walk then moves the index itself).
  bool step() {
    if (!on_) return false;
    if (at_ + 1 >= records_.size()) {
      settle();
      int16_t status = 0;
      backwards_ = ctx_.search.backwards;
      ctx_.indexes.kit.indexPeek(lineHandle(ctx_), status, kEntriesPerPoll + 1, backwards_,
                                 &records_);
      if (status != 0 || records_.size() < 2) {
        records_.clear();
        return false;
      }
    }
    ++at_;
    ctx_.search.indexRecord = records_[at_];
    return true;
  }

  // Moves the index to the key the walk stands on.
  void settle() {
    if (at_ > 0) {
      static std::string key;
      double record = 0;
      int16_t status = 0;
      ctx_.indexes.kit.indexSkip(lineHandle(ctx_), status, at_, backwards_, key, record);
      if (status == 0) {
        ctx_.search.indexKey = key;
        ctx_.search.indexRecord = record;
      }
    }
    records_.clear();
    at_ = 0;
  }

 private:
  SearchContext ctx_;
  bool on_;
  bool backwards_ = false;
  std::vector<uint32_t> records_;  // records_[0]: the key the index stands on
  size_t at_ = 0;                  // the key the walk stands on
};

Next runIndexWalkSteps(SearchContext ctx, bool slice) {
  SearchState& st = ctx.search;
  // Index keys and the texts compared keep letter case.
  CriteriaMatcher matcher(ctx.criteria, ctx.catalogFiles.layout(), false);
  uint32_t tick = ctx.toolbox.ticks();
  if (slice) {
    // The keys typed since the last slice: ESC, F9, F8 and the direction.
    WalkPoll poll = pollWalkKeys(ctx);
    if (poll == WalkPoll::kAbandon) return abandonWalk(ctx);
    if (poll == WalkPoll::kStop) return stopWalk(ctx);
  }
  const int destination = ctx.state.outputDestination;
  StepsAhead ahead(
      ctx, st.readAheadOn && !showsEachEntry(destination) && !gathersInQuickView(destination));
  platform::RecordFile& entries = ctx.catalogFiles.entriesFile();
  for (int count = 1;; ++count) {
    bool rangeTest = true;
    if (st.firstCandidate) {
      st.firstCandidate = false;
      rangeTest = false;
    } else if (st.examineCurrent && !st.backwards) {
      st.examineCurrent = false;
    } else {
      st.examineCurrent = false;
      if (!ahead.step()) {
        int16_t status = moveIndex(ctx, st.backwards ? dbase::kMovePrevious : dbase::kMoveNext);
        if (status != 0) return indexFailure(ctx, status);
      }
    }
    // Entries not read ahead yet are read ahead from the key the walk stands on.
    if (st.readAheadOn && !entries.preloaded(static_cast<int64_t>(wholeNumber(st.indexRecord)) + 1))
      ahead.settle();
    Candidate c = testCandidate(ctx, rangeTest, matcher);
    if (c == Candidate::kRangeOver) {
      ahead.settle();
      return endOfRange(ctx);
    }
    if (c == Candidate::kMatch) {
      if (st.startPointRequested) ahead.settle();
      Next next = indexMatch(ctx);
      bool walking = st.walk == Walk::kIndex || st.walk == Walk::kAlphabetical;
      if (!walking || showsEachEntry(ctx.state.outputDestination)) {
        ahead.settle();
        return next;
      }
    }
    if (count % 256 == 0) {
      uint32_t now = ctx.toolbox.ticks();
      if (now != tick || count >= kEntriesPerPoll) {
        ahead.settle();
        if (slice) return Next::kKeyLoop;
        tick = now;
        count = 0;
        WalkPoll poll = pollWalkKeys(ctx);
        if (poll == WalkPoll::kAbandon) return abandonWalk(ctx);
        if (poll == WalkPoll::kStop) return stopWalk(ctx);
      }
    }
  }
}

}  // namespace

Next stepIndexWalk(SearchContext ctx, bool backwards) {
  SearchState& st = ctx.search;
  if (st.walk != Walk::kIndex && st.walk != Walk::kAlphabetical) return Next::kKeyLoop;
  // Stored before the check below, so a walk that runs in the key loop picks up the new direction
  // at its next move.
  st.backwards = backwards;
  // A walk the key loop runs goes on there, in the new direction.
  if (outputRunning(ctx.state.screenMode, ctx.state.outputDestination)) return Next::kKeyLoop;
  return runIndexWalk(ctx, false);
}

Next indexSearch(SearchContext ctx) {
  ProgramState& s = ctx.state;
  SearchState& st = ctx.search;
  Toolbox& tb = ctx.toolbox;
  if (s.screenMode == kModeEdit) return Next::kKeyLoop;
  st.searchLine = std::clamp(ctx.entry.editRow - kFormRowOffset, 1, kLineCount);
  if (!st.startPointRequested) {
    s.screenMode = kModeListing;
    drawModeLabel(ctx);
  }
  if (!gathersInQuickView(s.outputDestination)) {
    tb.printAtPos(2, 59, "  SEARCHING...      ", frameAttribute(ctx));
  }
  bool fold = ctx.catalog.caseFlag == 1 &&
              (s.screenMode == kModeSearch || s.screenMode == kModeAlphaSearch);
  if (!gatherCriteria(ctx.entry, ctx.catalog, fold, st.searchLine, ctx.criteria,
                      &st.searchLineCriterion)) {
    st.startPointRequested = false;
    return criteriaNotSpecified(ctx);
  }
  st.walk = Walk::kIndex;
  bool startHere = startsAtStartingPoint(ctx);
  if (s.screenMode == kModeListing && !startHere) moveIndex(ctx, dbase::kMoveFirst);
  if (!st.startPointRequested) {
    if (!startWalkOutput(ctx, ReportWalk::kSearch)) return cancelled(ctx);
    showDestinationLabel(ctx);
  }
  if (startHere) {
    if (seekRemembered(ctx) != Seek::kFound) st.startPointSet = false;
  } else {
    int keyLength = indexKeyLength(ctx.catalog.lineLength[static_cast<size_t>(st.searchLine)]);
    std::string lookup = st.searchLineCriterion.substr(
        0, std::min(st.searchLineCriterion.size(), static_cast<size_t>(std::max(keyLength, 0))));
    int16_t status = moveIndex(ctx, dbase::kMoveSeek, lookup);
    if (status != 0) return indexFailure(ctx, status);
  }
  return beginWalk(ctx);
}

Next alphabeticalListing(SearchContext ctx) {
  ProgramState& s = ctx.state;
  SearchState& st = ctx.search;
  Toolbox& tb = ctx.toolbox;
  s.screenMode = kModeAlphaListing;
  drawModeLabel(ctx);
  st.searchLine = std::clamp(ctx.entry.editRow - kFormRowOffset, 1, kLineCount);
  int code = ctx.catalog.lineCode[static_cast<size_t>(st.searchLine)];
  // A listing needs a line with an index; for other line codes the user is told so and nothing is
  // started.
  if (code != kCodeIndexedText && code != kCodeIndexedValue) {
    tb.openPopup(kMessageRect);
    tb.printAtPos(10, 10, "The indexes do not include this line.", kWindowText);
    tb.printAtPos(12, 10, " Push any key... ", kWindowText);
    waitKeyOrLeftClick(ctx);
    tb.closePopup();
    return cancelled(ctx);
  }
  tb.printAtPos(2, 57, " LISTING " + ctx.catalog.lineTitle[static_cast<size_t>(st.searchLine)],
                frameAttribute(ctx));
  st.walk = Walk::kAlphabetical;
  bool startHere = startsAtStartingPoint(ctx);
  int16_t status = 0;
  // The result is kept and looked at only after the output has started, so a cancelled output ends
  // the listing without an index message.
  if (!startHere) status = moveIndex(ctx, dbase::kMoveFirst);
  if (!startWalkOutput(ctx, ReportWalk::kAlphabetical)) return cancelled(ctx);
  if (startHere && seekRemembered(ctx) != Seek::kFound) st.startPointSet = false;
  if (!startHere && status != 0) return indexFailure(ctx, status);
  return beginWalk(ctx);
}

Next reopenIndexesAndList(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  ctx.state.screenMode = kModeSearchResults;
  tb.printAtPos(25, 65, " ESC TO EXIT ", reverseAttribute(ctx));
  if (!ctx.catalog.hasIndexedLine) {
    tb.openPopup(kMessageRect);
    tb.printAtPos(7, 10, "INDEXING IS NEEDED FOR THIS FUNCTION.", kWindowText);
    tb.printAtPos(8, 10, "THERE IS NO INDEX FOR THE", kWindowText);
    tb.printAtPos(9, 10, "SELECTED CATALOG.", kWindowText);
    tb.printAtPos(12, 10, " Push any key... ", kWindowText);
    waitKeyOrLeftClick(ctx);
    tb.closePopup();
    return cancelled(ctx);
  }
  // The walk is ended before the indexes close, since its position belongs to them.
  ctx.search.walk = Walk::kNone;
  closeIndexesOfCatalog(ctx);
  // Only a refused name stops here. After other results the listing goes on, and an index that
  // cannot be used shows up as a failed move.
  if (openIndexesOfCatalog(ctx) == IndexOpenResult::kNameRefused) return cancelled(ctx);
  return alphabeticalListing(ctx);
}

Next setStartingPoint(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  tb.openPopup(kMessageRect2);
  tb.printAtPos(11, 10, std::string(50, ' '), kWindowText);
  static const char* const kLines[] = {
      "The starting point may only be set for alphabetical listings",
      "or searches.  To set a staring point, start by pushing ENTER",
      "to remove this window; enter the starting point criteria",
      "and push F6.  You'll get another clear screen and can then",
      "start your search or listing.",
  };
  // The five lines fill rows 11 to 15; the first goes over the row blanked above.
  for (int i = 0; i < 5; ++i) tb.printAtPos(11 + i, 10, kLines[i], kWindowText);
  forgetClicks(tb);
  waitKeyOrClick(tb);
  tb.closePopup();
  // This only records the request. The next index search reads it, and its first match becomes the
  // starting point.
  ctx.search.startPointRequested = true;
  return Next::kRedrawKeyBar;
}

void restoreIndexPosition(SearchContext ctx) {
  SearchState& st = ctx.search;
  if (st.walk != Walk::kIndex && st.walk != Walk::kAlphabetical) return;
  // When the entry is gone, the key now reached has not been examined and must not be skipped.
  // When it is found, the walk moves on from it as usual.
  st.examineCurrent = seekRemembered(ctx) == Seek::kAfter;
}

}  // namespace vlm
