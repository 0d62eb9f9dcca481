#include "search/sequential_search.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "catalog/files/catalog_description.h"
#include "catalog/files/entry_scanner.h"
#include "frame/screen_rows.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "platform/scratch_file.h"
#include "search/criteria.h"
#include "search/search_context.h"
#include "search/walk_output.h"

namespace vlm {
namespace {

// Both search modes fold, so the change from kModeAlphaSearch to kModeSearch in beginScan keeps
// the matcher in step with criteria gathered before it.
bool foldCase(const SearchContext& ctx) {
  int mode = ctx.state.screenMode;
  return ctx.catalog.caseFlag == 1 && (mode == kModeSearch || mode == kModeAlphaSearch);
}

int32_t chainField(const SearchContext& ctx, const uint8_t* record, int field) {
  const CatalogDescription& layout = ctx.catalogFiles.layout();
  auto offset = static_cast<size_t>(entryFieldOffset(layout, field));
  // A link is a four-byte number and must lie wholly inside the record: with a length of 128,
  // offset 124 is read and offset 125 gives 0. The chain scan takes 0 as an entry out of range and
  // ends there.
  if (offset + 4 > static_cast<size_t>(layout.recordLength)) return 0;
  return wholeNumber(mbfToDouble(record + offset));
}

void showScanPosition(SearchContext ctx, int32_t r) {
  Toolbox& tb = ctx.toolbox;
  tb.printAtPos(1, 69, formatNumber(r, "########,"), normalAttribute(ctx));
  if (!gathersInQuickView(ctx.state.outputDestination)) {
    tb.printAtPos(2, 59, "  SEARCHING...    ", frameAttribute(ctx));
  }
}

Next endOfEntryOrder(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  showWalkTotals(ctx);
  tb.printAtPos(24, 1, std::string(79, ' '), normalAttribute(ctx));
  tb.printAtPos(24, 1, " END OF SEARCH ", frameAttribute(ctx));
  // " END OF SEARCH " fills columns 1 to 15, so the prompt follows at 16. The wait comes before
  // stopWalk, which clears the totals just shown.
  pushAnyKey(ctx, 24, 16);
  return stopWalk(ctx);
}

// Looks at the keyboard every few thousand entries, or sooner once a clock tick has
// passed; false when the scan is to leave with *next.
struct PollClock {
  explicit PollClock(SearchContext a) : ctx(a), tick(a.toolbox.ticks()) {}
  // The tick is compared only at multiples of 256 entries, to keep the cost per entry low: a tick
  // that passes at entry 300 is noticed at 512. Once the count reaches kEntriesPerPoll this stays
  // true until reset is called.
  bool due() {
    ++count;
    if (count >= kEntriesPerPoll) return true;
    return (count & 255) == 0 && ctx.toolbox.ticks() != tick;
  }
  void reset() {
    count = 0;
    tick = ctx.toolbox.ticks();
  }
  SearchContext ctx;
  uint32_t tick;
  int count = 0;
};

// Between entries: false when the scan leaves (stop, abandon, or the slice is over).
bool checkpoint(SearchContext ctx, bool slice, int32_t last, Next* next) {
  SearchState& st = ctx.search;
  showScanPosition(ctx, last);
  // A slice leaves without reading keys, since the next slice begins by polling them.
  if (slice) {
    *next = Next::kKeyLoop;
    return false;
  }
  bool wasBackwards = st.backwards;
  WalkPoll poll = pollWalkKeys(ctx);
  if (poll == WalkPoll::kAbandon) {
    *next = abandonWalk(ctx);
    return false;
  }
  if (poll == WalkPoll::kStop) {
    *next = stopWalk(ctx);
    return false;
  }
  // nextEntry was already moved on in the old direction, so a turn has to work it out again from
  // the entry just examined: after entry 500 forwards it holds 501, and F1 makes it 499. A chain
  // scan needs no such step, because it keeps the links both ways.
  if (st.backwards != wasBackwards && !ctx.catalog.chainOn) {
    st.nextEntry = st.backwards ? last - 1 : last + 1;
  }
  return true;
}

Next scanEntryOrder(SearchContext ctx, bool slice) {
  SearchState& st = ctx.search;
  const CatalogDescription& layout = ctx.catalogFiles.layout();
  auto length = static_cast<size_t>(layout.recordLength);
  CriteriaMatcher matcher(ctx.criteria, layout, foldCase(ctx));
  PollClock clock(ctx);
  if (slice) {
    // The keys typed since the last slice are looked at first.
    bool wasBackwards = st.backwards;
    WalkPoll poll = pollWalkKeys(ctx);
    if (poll == WalkPoll::kAbandon) return abandonWalk(ctx);
    if (poll == WalkPoll::kStop) return stopWalk(ctx);
    if (st.backwards != wasBackwards && st.lastExamined > 0) {
      st.nextEntry = st.backwards ? st.lastExamined - 1 : st.lastExamined + 1;
    }
  }
  for (;;) {
    int32_t r = st.nextEntry;
    if (st.backwards ? r < 1 : r > ctx.catalog.entryCount) return endOfEntryOrder(ctx);
    st.nextEntry = st.backwards ? r - 1 : r + 1;
    st.lastExamined = r;
    if (matcher.matches(st.scanner.entry(r), length)) {
      showScanPosition(ctx, r);
      Next next = passMatch(ctx, r);
      if (st.walk != Walk::kSequential || showsEachEntry(ctx.state.outputDestination)) {
        return next;
      }
    }
    if (clock.due()) {
      Next next;
      if (!checkpoint(ctx, slice, r, &next)) return next;
      clock.reset();
    }
  }
}

// What the scan along the chain needs of each entry, gathered in one pass in entry order
// once a scan has gone a long way along the chain: its links and whether it matches. The
// rest of the chain is then followed through memory, without a read of the file for each
// entry.
struct ChainDigest {
  struct Links {
    int32_t next = 0;
    int32_t previous = 0;
  };
  std::vector<Links> links;       // by entry number
  std::vector<uint64_t> matches;  // a bit for each entry number
  bool ready() const { return !links.empty(); }
  bool matchAt(int32_t r) const {
    auto n = static_cast<size_t>(r);
    return ((matches[n >> 6] >> (n & 63)) & 1) != 0;
  }
  void clear() {
    std::vector<Links>().swap(links);
    std::vector<uint64_t>().swap(matches);
  }
};

// How far a scan goes along the chain, reading the entries it comes to, before it gathers
// the digest: a pass over the whole file costs about what reading this many entries from
// all over the file does.
int32_t chainStepsBeforeDigest(int32_t entryCount) { return std::max(65536, entryCount / 16); }

// Gathers the digest, looking at the keyboard and showing how far the pass has gone as the
// scan does; false when the scan is to leave with *next. Without the entries file the
// digest stays empty and the scan goes on reading the entries one by one.
bool gatherDigest(SearchContext ctx, const CriteriaMatcher& matcher, PollClock& clock,
                  ChainDigest& digest, Next* next) {
  const CatalogDescription& layout = ctx.catalogFiles.layout();
  auto length = static_cast<size_t>(layout.recordLength);
  EntryScanner entries;
  if (!entries.open(ctx.search.scanner.path(), layout.recordLength).ok()) return true;
  const int32_t count = ctx.catalog.entryCount;
  digest.links.resize(static_cast<size_t>(count) + 1);
  digest.matches.assign(static_cast<size_t>(count) / 64 + 1, 0);
  for (int32_t e = 1; e <= count; ++e) {
    const uint8_t* record = entries.entry(e);
    digest.links[static_cast<size_t>(e)] = {chainField(ctx, record, kNextField),
                                            chainField(ctx, record, kPreviousField)};
    if (matcher.matches(record, length)) {
      digest.matches[static_cast<size_t>(e) >> 6] |= uint64_t{1} << (e & 63);
    }
    if ((e & 4095) == 0 && ctx.toolbox.ticks() != clock.tick) {
      if (!checkpoint(ctx, false, e, next)) {
        digest.clear();
        return false;
      }
      clock.reset();
    }
  }
  return true;
}

Next walkChainOrder(SearchContext ctx, bool slice) {
  SearchState& st = ctx.search;
  CatalogDescription& c = ctx.catalog;
  const CatalogDescription& layout = ctx.catalogFiles.layout();
  auto length = static_cast<size_t>(layout.recordLength);
  CriteriaMatcher matcher(ctx.criteria, layout, foldCase(ctx));
  PollClock clock(ctx);
  // A scan that runs to its end on its own (not a slice at a time, between which the file
  // may change) gathers the digest after a while.
  ChainDigest digest;
  int32_t walked = 0;
  const int32_t digestAfter = slice ? -1 : chainStepsBeforeDigest(c.entryCount);
  // The end waits for a key: the view of the entries file and the digest go first.
  auto end = [&] {
    st.scanner.followLinks(-1);
    if (digest.ready()) {
      digest.clear();
      platform::releaseFreeMemory();
    }
    return endScreen(ctx, true);
  };
  if (slice) {
    WalkPoll poll = pollWalkKeys(ctx);
    if (poll == WalkPoll::kAbandon) return abandonWalk(ctx);
    if (poll == WalkPoll::kStop) return stopWalk(ctx);
  }
  for (;;) {
    int32_t r = 0;
    if (!st.backwards) {
      if (st.chainEnded) return end();
      r = c.chainFirst;
    } else {
      // The chain's first entry ends a backward scan; its previous field holds itself.
      bool atFirst = st.chainExamined == c.chainRestart || st.chainPrevious == st.chainExamined;
      if (st.chainExamined == 0 || atFirst) return end();
      r = st.chainPrevious;
    }
    // A chain that leaves the catalog or runs round in circles ends like an exhausted one.
    if (r < 1 || r > c.entryCount || ++st.chainSteps > c.entryCount + 1) return end();
    bool match = false;
    if (digest.ready()) {
      const ChainDigest::Links& links = digest.links[static_cast<size_t>(r)];
      c.chainFirst = links.next;
      st.chainPrevious = links.previous;
      match = digest.matchAt(r);
    } else {
      // The entries the links lead to are read ahead, in the direction the scan goes.
      st.scanner.followLinks(entryFieldOffset(layout, st.backwards ? kPreviousField : kNextField));
      const uint8_t* record = st.scanner.entry(r);
      c.chainFirst = chainField(ctx, record, kNextField);
      st.chainPrevious = chainField(ctx, record, kPreviousField);
      match = matcher.matches(record, length);
    }
    st.chainExamined = r;
    st.chainEnded = r == c.chainLast;
    if (match) {
      showScanPosition(ctx, r);
      Next next = passMatch(ctx, r);
      if (st.walk != Walk::kSequential || showsEachEntry(ctx.state.outputDestination)) {
        return next;
      }
    }
    if (st.chainEnded && !st.backwards) return end();
    if (clock.due()) {
      Next next;
      if (!checkpoint(ctx, slice, r, &next)) return next;
      clock.reset();
    }
    if (++walked == digestAfter) {
      Next next;
      if (!gatherDigest(ctx, matcher, clock, digest, &next)) return next;
      // The chain is followed through the digest from here: the view goes.
      if (digest.ready()) st.scanner.followLinks(-1);
    }
  }
}

// The scan along the sort chain keeps its view of the entries file from one slice to the
// next, and gives it back when it stops, at an end, or at an entry shown.
Next scanChainOrder(SearchContext ctx, bool slice) {
  bool digestAllowed = !slice && ctx.catalog.entryCount >= chainStepsBeforeDigest(0);
  Next next = walkChainOrder(ctx, slice);
  // The digest a long scan gathered is given back to the system as well.
  if (digestAllowed) platform::releaseFreeMemory();
  bool sliceOver = slice && next == Next::kKeyLoop && ctx.search.walk == Walk::kSequential;
  if (!sliceOver) ctx.search.scanner.followLinks(-1);
  return next;
}

// The end of the start of a search: the key bar, the labels and the scan from the first entry.
Next beginScan(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  SearchState& st = ctx.search;
  tb.printAtPos(25, 1, std::string(80, ' '), normalAttribute(ctx));
  tb.printAtPos(25, 69, " F9 - STOP ", frameAttribute(ctx));
  tb.printAtPos(2, 59, "-SEQUENTIAL SEARCH", frameAttribute(ctx));
  ctx.state.screenMode = kModeSearch;
  st.walk = Walk::kSequential;
  st.startEntry = 1;
  st.nextEntry = st.startEntry;
  st.backwards = false;
  // A new scan starts at the chain's first entry, whatever a scan before it left.
  ctx.catalog.chainFirst = ctx.catalog.chainRestart;
  st.chainEnded = false;
  st.chainExamined = 0;
  st.chainPrevious = 0;
  st.chainSteps = 0;
  // Zero means no match is shown yet, so continueSearch will not take its position from an earlier
  // search.
  st.shownEntry = 0;
  st.lastExamined = 0;
  openEntryScanner(ctx);
  // With everything above set up, the key loop can start calling slices; nothing is examined here
  // in that case.
  if (outputRunning(ctx.state.screenMode, ctx.state.outputDestination)) return Next::kKeyLoop;
  return runSequentialScan(ctx, false);
}

}  // namespace

Next criteriaNotSpecified(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  tb.printAtPos(24, 1, " SEARCH CRITERIA NOT SPECIFIED.  ", frameAttribute(ctx));
  // The message takes 33 columns, so the prompt starts at 34.
  pushAnyKey(ctx, 24, 34);
  clearWalkTotals(ctx);
  ctx.entry.clearGrid();
  while (tb.windowLevel() > 0) tb.window(0, 0, Rect{}, 0);
  ctx.search.walk = Walk::kNone;
  ctx.state.screenMode = kModeMakeEntries;
  return Next::kReload;
}

Next startSequentialSearch(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  ProgramState& s = ctx.state;
  s.screenMode = kModeAlphaSearch;
  drawModeLabel(ctx);
  if (!gathersInQuickView(s.outputDestination)) {
    tb.printAtPos(2, 59, "  SEARCHING...      ", frameAttribute(ctx));
  }
  SearchState& st = ctx.search;
  st.searchLine = std::clamp(ctx.entry.editRow - 2, 1, kLineCount);
  if (!gatherCriteria(ctx.entry, ctx.catalog, foldCase(ctx), st.searchLine, ctx.criteria,
                      &st.searchLineCriterion)) {
    return criteriaNotSpecified(ctx);
  }
  if (!startWalkOutput(ctx, ReportWalk::kSearch)) {
    st.walk = Walk::kNone;
    s.screenMode = kModeMainScreen;
    return Next::kReload;
  }
  tb.printAtPos(2, 2, std::string(" ") + destinationLabel(s.outputDestination) + " ",
                frameAttribute(ctx));
  return beginScan(ctx);
}

Next resumeAsSequentialSearch(SearchContext ctx) {
  ctx.state.screenMode = kModeSearch;
  // These criteria were gathered under another walk and may still hold small letters, while the
  // matcher built for this scan folds case.
  if (foldCase(ctx)) {
    for (auto& t : ctx.criteria.text) t = upperCaseLetters(t);
  }
  return beginScan(ctx);
}

Next continueSearch(SearchContext ctx, bool backwards) {
  SearchState& st = ctx.search;
  if (st.walk != Walk::kSequential) return Next::kKeyLoop;
  if (outputRunning(ctx.state.screenMode, ctx.state.outputDestination)) {
    // The key loop runs the scan: F1 and F2 only turn it.
    if (st.backwards != backwards && !ctx.catalog.chainOn && st.lastExamined > 0) {
      st.nextEntry = backwards ? st.lastExamined - 1 : st.lastExamined + 1;
    }
    st.backwards = backwards;
    return Next::kKeyLoop;
  }
  st.backwards = backwards;
  // Each step on from a shown match gets a full allowance of chain steps; otherwise a long session
  // of going back and forth would use it up.
  st.chainSteps = 0;
  // Counts from the match on the screen, not from where the scan stood: with entry 40 shown, F1
  // goes on at 39 and F2 at 41.
  if (st.shownEntry > 0) st.nextEntry = backwards ? st.shownEntry - 1 : st.shownEntry + 1;
  openEntryScanner(ctx);
  return runSequentialScan(ctx, false);
}

Next runSequentialScan(SearchContext ctx, bool slice) {
  if (ctx.search.walk != Walk::kSequential) return Next::kKeyLoop;
  // Only a slice opens the scanner here; beginScan and continueSearch have done so before they
  // call.
  if (slice) openEntryScanner(ctx);
  return ctx.catalog.chainOn ? scanChainOrder(ctx, slice) : scanEntryOrder(ctx, slice);
}

}  // namespace vlm
