#include "search/search_hooks.h"

#include "catalog/entry_screen.h"
#include "frame/state/actions.h"
#include "frame/state/mode_keys.h"
#include "frame/state/modes.h"
#include "platform/keys.h"
#include "search/index_search.h"
#include "search/search_context.h"
#include "search/sequential_search.h"
#include "search/walk_output.h"
#include "search/walks.h"

namespace vlm {
namespace {

// The keys of modes 4-9 and 12 that the key loop leaves to the walk shown.
Next searchModeKey(SearchContext app, const std::string& key) {
  if (key.size() != 1) return typeCharacter(app, key);
  int code = static_cast<unsigned char>(key[0]);
  switch (modeStep(app.state.screenMode, mainKeyNumber(code))) {
    case ModeStep::kWalkBack:
      return walkBack(app);
    case ModeStep::kWalkOn:
      return continueWalk(app);
    case ModeStep::kListByNumbers:
      return listRange(app);
    default:
      break;
  }
  switch (app.state.screenMode) {
    case kModeSearch:
      if (code == kKeyF4) return reopenIndexesAndList(app);
      break;
    case kModeAlphaListing:
    case kModeListing:
    case kModeGlobalSearch:
      if (code == kKeyF9) return stopWalk(app);
      break;
    case kModeFindDeleted:
      if (code == kKeyF4 && app.actions.toggleDeleted) return app.actions.toggleDeleted();
      if (code == kKeyF9) return stopWalk(app);
      break;
    default:
      break;
  }
  // F1 delivers the character 169, which is never typed into the entry a walk shows.
  if (code == kKeyF1) return Next::kKeyLoop;
  return typeCharacter(app, key);
}

// One step of the walk that runs: a slice of it when the key loop runs it, the next entry
// shown on the monitor otherwise (F5 in an index search goes on this way).
Next runOutputStep(SearchContext app) {
  bool slice = app.state.outputDestination != kToMonitor;
  switch (app.search.walk) {
    case Walk::kSequential:
      return runSequentialScan(app, slice);
    case Walk::kIndex:
    case Walk::kAlphabetical:
      return runIndexWalk(app, slice);
    case Walk::kGlobal:
      return runGlobalSearch(app, slice);
    default:
      break;
  }
  // A mode that says a walk runs while none does: back to the main screen rather than
  // passing through the key loop without waiting.
  if (outputRunning(app.state.screenMode, app.state.outputDestination)) {
    app.state.screenMode = kModeMainScreen;
    return Next::kReload;
  }
  return Next::kKeyLoop;
}

// ESC, F9, F8, F1 or F2 waiting: a key the walk looks at before each slice.
bool walkKeyWaiting(SearchContext app) {
  int code = app.toolbox.peekKey();
  return code == key::kEsc || code == kKeyF9 || code == kKeyF8 || code == kKeyF1 || code == kKeyF2;
}

// A walk key typed while a slice ran (a block going to a slow printer takes a while) is
// the walk's as well: the next slice takes it at once, so that ESC abandons the walk
// rather than opening the eXit menu and F8 pauses it rather than starting a new search.
Next continueOutput(SearchContext app) {
  for (;;) {
    Next next = runOutputStep(app);
    bool running = app.search.walk != Walk::kNone &&
                   outputRunning(app.state.screenMode, app.state.outputDestination);
    if (next != Next::kKeyLoop || !running || !walkKeyWaiting(app)) return next;
  }
}

// F9 in modes 4, 5 and 6; the key loop then shows the main screen.
void stopListing(SearchContext app) {
  app.catalog.chainFirst = app.catalog.chainRestart;
  if (app.state.outputDestination != kToQuickView) finishWalkOutput(app);
  clearWalkTotals(app);
  app.entry.clearGrid();
  app.search.walk = Walk::kNone;
}

}  // namespace

void clearSearchState(SearchContext app) {
  SearchState& st = app.search;
  // A walk that a run-time error or another command cut short leaves no table half open
  // and no quick view collecting.
  abandonWalkOutput(app);
  stopListingReadAhead(app);
  st.walk = Walk::kNone;
  st.startPointRequested = false;
  st.startPointSet = false;
  st.indexPositioned = false;
  st.scanner.close();
  app.totals.listedCount = 0;
  app.entry.clearGrid();
}

void installSearchActions(SearchContext app) {
  Actions& a = app.actions;
  a.sequentialSearch = [app]() { return startSequentialSearch(app); };
  a.indexSearch = [app]() { return indexSearch(app); };
  a.alphaListing = [app]() { return alphabeticalListing(app); };
  a.setStartingPoint = [app]() { return setStartingPoint(app); };
  a.searchBackStep = [app]() { return continueSearch(app, true); };
  a.listByNumbers = [app]() { return listRange(app); };
  a.globalSearch = [app]() { return globalSearch(app); };
  a.findDeleted = [app]() { return findDeleted(app); };
  a.nextDeleted = [app]() { return continueFindDeleted(app); };
  a.continueWalk = [app]() { return continueWalk(app); };
  a.continueOutput = [app]() { return continueOutput(app); };
  a.stopListing = [app]() { stopListing(app); };
  a.searchModeKey = [app](const std::string& k) { return searchModeKey(app, k); };
  a.restoreIndexPosition = [app]() { restoreIndexPosition(app); };
}

}  // namespace vlm
