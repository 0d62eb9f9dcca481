#include "search/search_hooks.h"

#include "catalog/entry_actions.h"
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
Next searchModeKey(SearchContext ctx, const std::string& key) {
  if (key.size() != 1) return typeCharacter(ctx, key);
  int code = static_cast<unsigned char>(key[0]);
  switch (modeStep(ctx.state.screenMode, mainKeyNumber(code))) {
    case ModeStep::kWalkBack:
      return walkBack(ctx);
    case ModeStep::kWalkOn:
      return continueWalk(ctx);
    case ModeStep::kListByNumbers:
      return listRange(ctx);
    default:
      break;
  }
  switch (ctx.state.screenMode) {
    case kModeSearch:
      if (code == kKeyF4) return reopenIndexesAndList(ctx);
      break;
    case kModeAlphaListing:
    case kModeListing:
    case kModeGlobalSearch:
      if (code == kKeyF9) return stopWalk(ctx);
      break;
    case kModeFindDeleted:
      if (code == kKeyF4) return toggleDeleted(ctx);
      if (code == kKeyF9) return stopWalk(ctx);
      break;
    default:
      break;
  }
  // F1 delivers the character 169, which is never typed into the entry a walk shows.
  if (code == kKeyF1) return Next::kKeyLoop;
  return typeCharacter(ctx, key);
}

// One step of the walk that runs: a slice of it when the key loop runs it, the next entry
// shown on the monitor otherwise (F5 in an index search goes on this way).
Next runOutputStep(SearchContext ctx) {
  bool slice = !showsEachEntry(ctx.state.outputDestination);
  switch (ctx.search.walk) {
    case Walk::kSequential:
      return runSequentialScan(ctx, slice);
    case Walk::kIndex:
    case Walk::kAlphabetical:
      return runIndexWalk(ctx, slice);
    case Walk::kGlobal:
      return runGlobalSearch(ctx, slice);
    default:
      break;
  }
  // A mode that says a walk runs while none does: back to the main screen rather than
  // passing through the key loop without waiting.
  if (outputRunning(ctx.state.screenMode, ctx.state.outputDestination)) {
    ctx.state.screenMode = kModeMainScreen;
    return Next::kReload;
  }
  return Next::kKeyLoop;
}

// ESC, F9, F8, F1 or F2 waiting: a key the walk looks at before each slice.
bool walkKeyWaiting(SearchContext ctx) {
  int code = ctx.toolbox.peekKey();
  return code == key::kEsc || code == kKeyF9 || code == kKeyF8 || code == kKeyF1 || code == kKeyF2;
}

// A walk key typed while a slice ran (a block going to a slow printer takes a while) is
// the walk's as well: the next slice takes it at once, so that ESC abandons the walk
// rather than opening the eXit menu and F8 pauses it rather than starting a new search.
Next continueOutput(SearchContext ctx) {
  for (;;) {
    Next next = runOutputStep(ctx);
    bool running = ctx.search.walk != Walk::kNone &&
                   outputRunning(ctx.state.screenMode, ctx.state.outputDestination);
    if (next != Next::kKeyLoop || !running || !walkKeyWaiting(ctx)) return next;
  }
}

// F9 in modes 4, 5 and 6; the key loop then shows the main screen.
void stopListing(SearchContext ctx) {
  ctx.catalog.chainFirst = ctx.catalog.chainRestart;
  if (!gathersInQuickView(ctx.state.outputDestination)) finishWalkOutput(ctx);
  clearWalkTotals(ctx);
  ctx.entry.clearGrid();
  ctx.search.walk = Walk::kNone;
}

}  // namespace

void clearSearchState(SearchContext ctx) {
  SearchState& st = ctx.search;
  // A walk that a run-time error or another command cut short leaves no table half open
  // and no quick view collecting.
  abandonWalkOutput(ctx);
  stopListingReadAhead(ctx);
  st.walk = Walk::kNone;
  st.startPointRequested = false;
  st.startPointSet = false;
  st.indexPositioned = false;
  st.scanner.close();
  ctx.totals.listedCount = 0;
  ctx.entry.clearGrid();
}

void installSearchActions(SearchContext ctx) {
  Actions& a = ctx.actions;
  a.sequentialSearch = [ctx]() { return startSequentialSearch(ctx); };
  a.indexSearch = [ctx]() { return indexSearch(ctx); };
  a.alphaListing = [ctx]() { return alphabeticalListing(ctx); };
  a.setStartingPoint = [ctx]() { return setStartingPoint(ctx); };
  a.searchBackStep = [ctx]() { return continueSearch(ctx, true); };
  a.listByNumbers = [ctx]() { return listRange(ctx); };
  a.globalSearch = [ctx]() { return globalSearch(ctx); };
  a.findDeleted = [ctx]() { return findDeleted(ctx); };
  a.nextDeleted = [ctx]() { return continueFindDeleted(ctx); };
  a.continueWalk = [ctx]() { return continueWalk(ctx); };
  a.continueOutput = [ctx]() { return continueOutput(ctx); };
  a.stopListing = [ctx]() { stopListing(ctx); };
  a.searchModeKey = [ctx](const std::string& k) { return searchModeKey(ctx, k); };
}

void SearchWalkAfterSave::restoreIndexPosition() { vlm::restoreIndexPosition(ctx_); }
Next SearchWalkAfterSave::continueOutput() { return vlm::continueOutput(ctx_); }

}  // namespace vlm
