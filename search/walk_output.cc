#include "search/walk_output.h"

#include "catalog/entry_screen.h"
#include "frame/state/mode_keys.h"
#include "frame/state/next.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/toolbox.h"
#include "platform/fault.h"
#include "platform/keys.h"
#include "search/search_context.h"

namespace vlm {

int frameAttribute(const SearchContext& app) {
  return Toolbox::makeAttribute(app.state.colours.frameFore, 0);
}
int reverseAttribute(const SearchContext& app) {
  return Toolbox::makeAttribute(app.state.colours.textBack, app.state.colours.textFore);
}
int normalAttribute(const SearchContext& app) {
  return Toolbox::makeAttribute(app.state.colours.textFore, app.state.colours.textBack);
}

void openEntryScanner(SearchContext app) {
  EntryScanner& scanner = app.search.scanner;
  const CatalogDescription& layout = app.catalogFiles.layout();
  const std::string& path = app.catalogFiles.entriesFile().path();
  if (scanner.isOpen() && scanner.path() == path &&
      scanner.recordLength() == static_cast<size_t>(layout.recordLength)) {
    scanner.forget();
    return;
  }
  platform::Status rc = scanner.open(path, layout.recordLength);
  if (!rc.ok()) platform::raiseFault(rc, "entries file");
}

bool startWalkOutput(SearchContext app, ReportWalk walk) {
  Actions& a = app.actions;
  app.search.quickViewAdded = 0;
  switch (app.state.outputDestination) {
    case kToPrinterContinuous:
    case kToPrinterSheets:
    case kToFile:
    case kToLabels:
      return !a.startReport || a.startReport(walk);
    case kToDbase:
      if (a.startDbaseOutput && !a.startDbaseOutput()) return false;
      app.search.dbaseOpen = true;
      return true;
    case kToQuickView:
      if (a.openQuickView) a.openQuickView();
      return true;
    default:
      return true;
  }
}

bool outputWalkEntry(SearchContext app, int32_t r) {
  Actions& a = app.actions;
  switch (app.state.outputDestination) {
    case kToPrinterContinuous:
    case kToPrinterSheets:
    case kToFile:
    case kToLabels:
      if (a.outputEntry) a.outputEntry();
      return true;
    case kToDbase:
      if (a.writeDbaseEntry) a.writeDbaseEntry();
      return true;
    case kToQuickView:
      if (a.addToQuickView && !a.addToQuickView(r)) return false;
      ++app.search.quickViewAdded;
      return true;
    default:
      return true;
  }
}

void finishWalkOutput(SearchContext app) {
  Actions& a = app.actions;
  switch (app.state.outputDestination) {
    case kToPrinterContinuous:
    case kToPrinterSheets:
    case kToFile:
      if (a.finishReport) a.finishReport();
      break;
    case kToDbase:
      closeDbaseOutput(app);
      break;
    default:
      break;
  }
}

void closeDbaseOutput(SearchContext app) {
  if (!app.search.dbaseOpen) return;
  app.search.dbaseOpen = false;
  if (app.actions.finishDbaseOutput) app.actions.finishDbaseOutput();
}

void abandonWalkOutput(SearchContext app) {
  closeDbaseOutput(app);
  if (app.actions.endQuickView) app.actions.endQuickView();
}

void showFoundEntry(SearchContext app, int32_t r, bool recordRead) {
  loadEntry(app, r, recordRead);  // which adds the entry to the running totals
  app.entry.editRow = kFirstFormRow;
  app.entry.editColumn = kFieldColumn;
}

void showWalkTotals(SearchContext app) {
  if (app.actions.showTotals) app.actions.showTotals();
}

void clearWalkTotals(SearchContext app) {
  if (app.actions.clearTotals) {
    app.actions.clearTotals();
  } else {
    app.totals = RunningTotals{};
  }
}

void waitKeyOrLeftClick(SearchContext app) {
  Toolbox& tb = app.toolbox;
  forgetClicks(tb);
  for (;;) {
    int button = -1;
    std::string k = waitKeyOrClick(tb, &button);
    if (!k.empty() || button == 0) return;
  }
}

void pushAnyKey(SearchContext app, int row, int column) {
  app.toolbox.printAtPos(row, column, " Push any key... ", frameAttribute(app));
  waitKeyOrLeftClick(app);
}

WalkPoll pollWalkKeys(SearchContext app, bool takeDirection) {
  Toolbox& tb = app.toolbox;
  platform::Console& console = tb.console();
  for (;;) {
    int code = tb.peekKey();
    bool direction = code == kKeyF1 || code == kKeyF2;
    if (code != kKeyF9 && code != key::kEsc && code != kKeyF8 && !(takeDirection && direction)) {
      return WalkPoll::kGoOn;
    }
    console.readKey();
    if (code == kKeyF9) return WalkPoll::kStop;
    if (code == key::kEsc) return WalkPoll::kAbandon;
    if (code == kKeyF8) {
      tb.printAtPos(24, 25, " Push any key... ", frameAttribute(app));
      waitKeyOrLeftClick(app);
      tb.printAtPos(24, 25, std::string(17, ' '), normalAttribute(app));
    } else {
      // F1 and F2 turn a running walk the way they step the walk on an entry it shows.
      ModeStep step = modeStep(app.state.screenMode, mainKeyNumber(code));
      if (step == ModeStep::kWalkBack) app.search.backwards = true;
      if (step == ModeStep::kWalkOn) app.search.backwards = false;
    }
  }
}

Next passMatch(SearchContext app, int32_t r, bool recordRead) {
  // On the monitor the keys are looked at once more before the entry is shown; a walk to
  // another destination looks at them between its slices.
  if (app.state.outputDestination == kToMonitor) {
    WalkPoll poll = pollWalkKeys(app, false);
    if (poll == WalkPoll::kAbandon) return abandonWalk(app);
    if (poll == WalkPoll::kStop) return stopWalk(app);
  }
  app.catalog.currentEntry = r;
  app.search.shownEntry = r;
  if (app.state.outputDestination == kToQuickView) {
    if (!outputWalkEntry(app, r)) return showWalkQuickViewList(app);
    return Next::kKeyLoop;
  }
  showFoundEntry(app, r, recordRead);
  if (app.state.outputDestination == kToMonitor) return Next::kRedrawKeyBar;
  outputWalkEntry(app, r);
  return Next::kKeyLoop;
}

Next showWalkQuickViewList(SearchContext app) {
  app.search.walk = Walk::kNone;
  if (app.actions.showQuickViewList) return app.actions.showQuickViewList();
  app.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

Next abandonWalk(SearchContext app) {
  abandonWalkOutput(app);
  app.search.walk = Walk::kNone;
  app.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

Next endScreen(SearchContext app, bool noEntries) {
  if (noEntries) {
    app.toolbox.printAtPos(25, 1, " NO ENTRIES FOUND, push any key...", reverseAttribute(app));
  }
  if (app.state.outputDestination == kToQuickView) return showWalkQuickViewList(app);
  finishWalkOutput(app);
  showWalkTotals(app);
  waitKeyOrLeftClick(app);
  clearWalkTotals(app);
  app.search.walk = Walk::kNone;
  app.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

Next stopWalk(SearchContext app) {
  app.catalog.chainFirst = app.catalog.chainRestart;
  if (app.state.outputDestination == kToQuickView) return showWalkQuickViewList(app);
  finishWalkOutput(app);
  clearWalkTotals(app);
  app.entry.clearGrid();
  app.search.walk = Walk::kNone;
  app.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

}  // namespace vlm
