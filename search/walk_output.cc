#include "search/walk_output.h"

#include "catalog/entry_screen.h"
#include "frame/input_wait.h"
#include "frame/state/app.h"
#include "frame/toolbox/toolbox.h"
#include "platform/fault.h"
#include "platform/keys.h"

namespace vlm {

int frameAttribute(const App& app) {
  return Toolbox::makeAttribute(app.state.colours.frameFore, 0);
}
int reverseAttribute(const App& app) {
  return Toolbox::makeAttribute(app.state.colours.textBack, app.state.colours.textFore);
}
int normalAttribute(const App& app) {
  return Toolbox::makeAttribute(app.state.colours.textFore, app.state.colours.textBack);
}

void openEntryScanner(App& app) {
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

bool startWalkOutput(App& app, ReportWalk walk) {
  Actions& a = app.actions;
  app.search.quickViewAdded = 0;
  switch (app.state.outputDestination) {
    case kToPrinterContinuous:
    case kToPrinterSheets:
    case kToFile:
    case kToLabels:
      return !a.startReport || a.startReport(app, walk);
    case kToDbase:
      if (a.startDbaseOutput && !a.startDbaseOutput(app)) return false;
      app.search.dbaseOpen = true;
      return true;
    case kToQuickView:
      if (a.openQuickView) a.openQuickView(app);
      return true;
    default:
      return true;
  }
}

bool outputWalkEntry(App& app, int32_t r) {
  Actions& a = app.actions;
  switch (app.state.outputDestination) {
    case kToPrinterContinuous:
    case kToPrinterSheets:
    case kToFile:
    case kToLabels:
      if (a.outputEntry) a.outputEntry(app);
      return true;
    case kToDbase:
      if (a.writeDbaseEntry) a.writeDbaseEntry(app);
      return true;
    case kToQuickView:
      if (a.addToQuickView && !a.addToQuickView(app, r)) return false;
      ++app.search.quickViewAdded;
      return true;
    default:
      return true;
  }
}

void finishWalkOutput(App& app) {
  Actions& a = app.actions;
  switch (app.state.outputDestination) {
    case kToPrinterContinuous:
    case kToPrinterSheets:
    case kToFile:
      if (a.finishReport) a.finishReport(app);
      break;
    case kToDbase:
      closeDbaseOutput(app);
      break;
    default:
      break;
  }
}

void closeDbaseOutput(App& app) {
  if (!app.search.dbaseOpen) return;
  app.search.dbaseOpen = false;
  if (app.actions.finishDbaseOutput) app.actions.finishDbaseOutput(app);
}

void abandonWalkOutput(App& app) {
  closeDbaseOutput(app);
  if (app.actions.endQuickView) app.actions.endQuickView(app);
}

void showFoundEntry(App& app, int32_t r, bool recordRead) {
  loadEntry(app, r, recordRead);  // which adds the entry to the running totals
  app.entry.editRow = kFirstFormRow;
  app.entry.editColumn = kFieldColumn;
}

void showWalkTotals(App& app) {
  if (app.actions.showTotals) app.actions.showTotals(app);
}

void clearWalkTotals(App& app) {
  if (app.actions.clearTotals) {
    app.actions.clearTotals(app);
  } else {
    app.totals = RunningTotals{};
  }
}

void waitKeyOrLeftClick(App& app) {
  Toolbox& tb = app.toolbox;
  forgetClicks(tb);
  for (;;) {
    int button = -1;
    std::string k = waitKeyOrClick(tb, &button);
    if (!k.empty() || button == 0) return;
  }
}

void pushAnyKey(App& app, int row, int column) {
  app.toolbox.printAtPos(row, column, " Push any key... ", frameAttribute(app));
  waitKeyOrLeftClick(app);
}

WalkPoll pollWalkKeys(App& app, bool takeDirection) {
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
      app.search.backwards = code == kKeyF1;
    }
  }
}

Next passMatch(App& app, int32_t r, bool recordRead) {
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

Next showWalkQuickViewList(App& app) {
  app.search.walk = Walk::kNone;
  if (app.actions.showQuickViewList) return app.actions.showQuickViewList(app);
  app.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

Next abandonWalk(App& app) {
  abandonWalkOutput(app);
  app.search.walk = Walk::kNone;
  app.state.screenMode = kModeMainScreen;
  return Next::kReload;
}

Next endScreen(App& app, bool noEntries) {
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

Next stopWalk(App& app) {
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
