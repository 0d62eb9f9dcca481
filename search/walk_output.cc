#include "search/walk_output.h"

#include <optional>

#include "catalog/entry_screen.h"
#include "frame/state/mode_keys.h"
#include "frame/state/next.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/toolbox.h"
#include "platform/fault.h"
#include "platform/keys.h"
#include "search/index_search.h"
#include "search/search_context.h"
#include "search/walk_outputs.h"

namespace vlm {

int frameAttribute(const SearchContext& ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.frameFore, 0);
}
int reverseAttribute(const SearchContext& ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textBack, ctx.state.colours.textFore);
}
int normalAttribute(const SearchContext& ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

void openEntryScanner(SearchContext ctx) {
  EntryScanner& scanner = ctx.search.scanner;
  const CatalogDescription& layout = ctx.catalogFiles.layout();
  const std::string& path = ctx.catalogFiles.entriesFile().path();
  // A scanner already on this file with this record length is kept open and only told to forget
  // what it holds. A different path or length needs a new open, since entries would otherwise be
  // cut at the wrong places.
  if (scanner.isOpen() && scanner.path() == path &&
      scanner.recordLength() == static_cast<size_t>(layout.recordLength)) {
    scanner.forget();
    return;
  }
  platform::Status rc = scanner.open(path, layout.recordLength);
  // Failure is raised as a fault and not returned, so callers go straight on to read entries.
  if (!rc.ok()) platform::raiseFault(rc, "entries file");
}

namespace {

// Where the entries go when programs/ has set nothing: nowhere.
WalkOutputs& outputsOf(const SearchContext& ctx) {
  static WalkOutputs nowhere;
  return ctx.search.outputs != nullptr ? *ctx.search.outputs : nowhere;
}

// What a walk does with the entries it passes on, one sink per kind of destination: start
// (false when the output was cancelled or could not be made), each entry (false when the
// walk is to end: a full quick view or a failed dBase table) and the end.
struct WalkSink {
  bool (*start)(SearchContext ctx, ReportWalk walk);
  bool (*entry)(SearchContext ctx, int32_t r);
  void (*finish)(SearchContext ctx);
};

bool startNothing(SearchContext, ReportWalk) { return true; }
bool passNothing(SearchContext, int32_t) { return true; }
void finishNothing(SearchContext) {}

bool startReportOutput(SearchContext ctx, ReportWalk walk) {
  return outputsOf(ctx).startReport(walk);
}
bool reportEntry(SearchContext ctx, int32_t) {
  outputsOf(ctx).outputEntry();
  return true;
}
void finishReportOutput(SearchContext ctx) { outputsOf(ctx).finishReport(); }

bool startDbaseTable(SearchContext ctx, ReportWalk) {
  if (!outputsOf(ctx).startDbaseTable()) return false;
  ctx.search.dbaseOpen = true;
  return true;
}
bool dbaseEntry(SearchContext ctx, int32_t) {
  if (!outputsOf(ctx).writeDbaseEntry()) {
    ctx.search.dbaseOpen = false;  // closed, and its work file gone
    return false;
  }
  return true;
}

bool startQuickView(SearchContext ctx, ReportWalk) {
  outputsOf(ctx).openQuickView();
  return true;
}
bool quickViewEntry(SearchContext ctx, int32_t r) {
  if (!outputsOf(ctx).addToQuickView(r)) return false;
  ++ctx.search.quickViewAdded;
  return true;
}

// The quick view's list is shown by the walk's end instead of a finish.
WalkSink sinkOf(OutputSink sink) {
  switch (sink) {
    case OutputSink::kReport:
      return {startReportOutput, reportEntry, finishReportOutput};
    case OutputSink::kLabels:
      return {startReportOutput, reportEntry, finishNothing};
    case OutputSink::kDbaseTable:
      return {startDbaseTable, dbaseEntry, closeDbaseOutput};
    case OutputSink::kQuickView:
      return {startQuickView, quickViewEntry, finishNothing};
    case OutputSink::kShown:
      break;
  }
  return {startNothing, passNothing, finishNothing};
}

// The sink of the current destination; an unknown destination is shown, as the monitor.
WalkSink currentSink(const SearchContext& ctx) {
  const DestinationDescriptor* d = destinationOf(ctx.state.outputDestination);
  return sinkOf(d != nullptr ? d->sink : OutputSink::kShown);
}

}  // namespace

bool startWalkOutput(SearchContext ctx, ReportWalk walk) {
  ctx.search.quickViewAdded = 0;
  return currentSink(ctx).start(ctx, walk);
}

bool outputWalkEntry(SearchContext ctx, int32_t r) { return currentSink(ctx).entry(ctx, r); }

void finishWalkOutput(SearchContext ctx) { currentSink(ctx).finish(ctx); }

void closeDbaseOutput(SearchContext ctx) {
  if (!ctx.search.dbaseOpen) return;
  ctx.search.dbaseOpen = false;
  outputsOf(ctx).finishDbaseTable();
}

void abandonWalkOutput(SearchContext ctx) {
  closeDbaseOutput(ctx);
  outputsOf(ctx).endQuickView();
}

void showFoundEntry(SearchContext ctx, int32_t r, bool recordRead) {
  loadEntry(ctx, r, recordRead);  // which adds the entry to the running totals
  ctx.entry.editRow = kFirstFormRow;
  ctx.entry.editColumn = kFieldColumn;
}

void showWalkTotals(SearchContext ctx) { outputsOf(ctx).showTotals(); }

void clearWalkTotals(SearchContext ctx) {
  if (!outputsOf(ctx).clearTotals()) ctx.totals = RunningTotals{};
}

void waitKeyOrLeftClick(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  forgetClicks(tb);
  // A right click is waited for and passed over.
  runModal(tb, [](const ModalEvent& e) { return e.isPress(1) ? kModalGoesOn : modalDone(0); });
}

void pushAnyKey(SearchContext ctx, int row, int column) {
  ctx.toolbox.printAtPos(row, column, " Push any key... ", frameAttribute(ctx));
  waitKeyOrLeftClick(ctx);
}

WalkPoll pollWalkKeys(SearchContext ctx, bool takeDirection) {
  Toolbox& tb = ctx.toolbox;
  platform::Console& console = tb.console();
  for (;;) {
    // Keys are only peeked at until one is known to belong to the walk. The loop then takes the
    // next, so F1 followed by F9 turns the walk and stops it in one call. A foreign key at the
    // front ends the polling and keeps those behind it waiting.
    int code = tb.peekKey();
    bool direction = code == kKeyF1 || code == kKeyF2;
    if (code != kKeyF9 && code != key::kEsc && code != kKeyF8 && !(takeDirection && direction)) {
      return WalkPoll::kGoOn;
    }
    console.readKey();
    if (code == kKeyF9) return WalkPoll::kStop;
    if (code == key::kEsc) return WalkPoll::kAbandon;
    if (code == kKeyF8) {
      tb.printAtPos(24, 25, " Push any key... ", frameAttribute(ctx));
      waitKeyOrLeftClick(ctx);
      // Blanks the 17 columns of the prompt once the pause is over.
      tb.printAtPos(24, 25, std::string(17, ' '), normalAttribute(ctx));
    } else {
      // F1 and F2 turn a running walk the way they step the walk on an entry it shows.
      ModeStep step = modeStep(ctx.state.screenMode, mainKeyNumber(code));
      if (step == ModeStep::kWalkBack) ctx.search.backwards = true;
      if (step == ModeStep::kWalkOn) ctx.search.backwards = false;
    }
  }
}

Next passMatch(SearchContext ctx, int32_t r, bool recordRead) {
  // On the monitor the keys are looked at once more before the entry is shown; a walk to
  // another destination looks at them between its slices.
  if (showsEachEntry(ctx.state.outputDestination)) {
    WalkPoll poll = pollWalkKeys(ctx, false);
    if (poll == WalkPoll::kAbandon) return abandonWalk(ctx);
    if (poll == WalkPoll::kStop) return stopWalk(ctx);
  }
  ctx.catalog.currentEntry = r;
  ctx.search.shownEntry = r;
  if (gathersInQuickView(ctx.state.outputDestination)) {
    if (!outputWalkEntry(ctx, r)) return showWalkQuickViewList(ctx);
    return Next::kKeyLoop;
  }
  showFoundEntry(ctx, r, recordRead);
  if (showsEachEntry(ctx.state.outputDestination)) return Next::kRedrawKeyBar;
  if (!outputWalkEntry(ctx, r)) return abandonWalk(ctx);
  return Next::kKeyLoop;
}

Next showWalkQuickViewList(SearchContext ctx) {
  ctx.search.walk = Walk::kNone;
  // The entries read ahead and the index pages go before the list is browsed.
  stopListingReadAhead(ctx);
  if (std::optional<Next> shown = outputsOf(ctx).showQuickViewList()) return *shown;
  ctx.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

Next abandonWalk(SearchContext ctx) {
  abandonWalkOutput(ctx);
  ctx.search.walk = Walk::kNone;
  ctx.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

Next endScreen(SearchContext ctx, bool noEntries) {
  stopListingReadAhead(ctx);
  if (noEntries) {
    ctx.toolbox.printAtPos(25, 1, " NO ENTRIES FOUND, push any key...", reverseAttribute(ctx));
  }
  if (gathersInQuickView(ctx.state.outputDestination)) return showWalkQuickViewList(ctx);
  finishWalkOutput(ctx);
  showWalkTotals(ctx);
  waitKeyOrLeftClick(ctx);
  clearWalkTotals(ctx);
  ctx.search.walk = Walk::kNone;
  ctx.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

Next stopWalk(SearchContext ctx) {
  ctx.catalog.chainFirst = ctx.catalog.chainRestart;
  if (gathersInQuickView(ctx.state.outputDestination)) return showWalkQuickViewList(ctx);
  finishWalkOutput(ctx);
  clearWalkTotals(ctx);
  ctx.entry.clearGrid();
  ctx.search.walk = Walk::kNone;
  ctx.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

}  // namespace vlm
