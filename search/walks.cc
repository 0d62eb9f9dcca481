#include "search/walks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/entry_screen.h"
#include "frame/fields/fields.h"
#include "frame/screen_rows.h"
#include "frame/state/mode_keys.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/input_wait.h"
#include "platform/keys.h"
#include "search/criteria.h"
#include "search/index_search.h"
#include "search/search_context.h"
#include "search/sequential_search.h"
#include "search/walk_output.h"

namespace vlm {
namespace {

constexpr int kWindowText = 7;
constexpr int kGlobalTextLength = 20;

bool deletedStatus(const uint8_t* record, size_t length) {
  return length >= 4 && wholeNumber(mbfToDouble(record)) == kStatusDeleted;
}

Next endOfGlobalSearch(SearchContext app) {
  // The position shown goes on to the last entry, which the scan shows only now and then.
  if (app.catalog.entryCount >= 1) {
    app.toolbox.printAtPos(1, 68, formatNumber(app.catalog.entryCount, "#########, "),
                           normalAttribute(app));
  }
  showWalkTotals(app);
  app.toolbox.printAtPos(24, 2, " END OF SEARCH ", frameAttribute(app));
  return endScreen(app, false);
}

// Reads a whole number in the range window; false on ESC.
bool readEntryNumber(SearchContext app, int row, int column, double& value) {
  Toolbox& tb = app.toolbox;
  const ColourRoles& c = app.state.colours;
  tb.locate(row, column);
  int exitCode = 0;
  value = 0;
  editNumber(tb, value, 7, 0, exitCode, Toolbox::makeAttribute(c.textBack, c.textFore),
             &app.lockIndicators);
  return exitCode != kFieldCancelled;
}

// A refused number: the message at row 14, then a key; the window is closed.
void refuseNumber(SearchContext app, const std::string& message) {
  Toolbox& tb = app.toolbox;
  tb.printAtPos(14, 10, message, kWindowText);
  tb.printAtPos(14, 10 + static_cast<int>(message.size()), " Push any key... ", kWindowText);
  forgetClicks(tb);
  waitKeyOrClick(tb);
  tb.closePopup();
}

// Puts a key read back in front of the keys still waiting.
void unreadKey(platform::Console& console, const std::string& k) {
  std::vector<std::string> waiting;
  while (!console.keyboard.empty()) waiting.push_back(console.keyboard.pop());
  console.keyboard.pushRaw(k);
  for (const std::string& w : waiting) console.keyboard.pushRaw(w);
}

std::string countMessage(const SearchContext& app) {
  return "THERE ARE ONLY " + plainNumber(app.catalog.entryCount) + " ENTRIES.  ";
}

}  // namespace

Next runGlobalSearch(SearchContext app, bool slice) {
  SearchState& st = app.search;
  if (st.walk != Walk::kGlobal) return Next::kKeyLoop;
  openEntryScanner(app);
  const CatalogDescription& layout = app.catalogFiles.layout();
  auto length = static_cast<size_t>(layout.recordLength);
  uint32_t tick = app.toolbox.ticks();
  auto showPosition = [&](int32_t r) {
    app.toolbox.printAtPos(1, 68, formatNumber(r, "#########, "), normalAttribute(app));
  };
  for (int count = 0;; ++count) {
    if (count % 256 == 0 &&
        (count >= kEntriesPerPoll || app.toolbox.ticks() != tick || count == 0)) {
      if (slice && count > 0) return Next::kKeyLoop;
      tick = app.toolbox.ticks();
      count = 0;
      WalkPoll poll = pollWalkKeys(app);
      if (poll == WalkPoll::kAbandon) return abandonWalk(app);
      if (poll == WalkPoll::kStop) return stopWalk(app);
    }
    int32_t r = st.nextEntry;
    if (r > app.catalog.entryCount) return endOfGlobalSearch(app);
    st.nextEntry = r + 1;
    const uint8_t* record = st.scanner.entry(r);
    if (deletedStatus(record, length)) continue;
    if (!anyLineContains(record, length, layout, st.globalText)) continue;
    showPosition(r);
    Next next = passMatch(app, r);
    if (st.walk != Walk::kGlobal || app.state.outputDestination == kToMonitor) {
      return next;
    }
  }
}

Next globalSearch(SearchContext app) {
  Toolbox& tb = app.toolbox;
  SearchState& st = app.search;
  app.state.screenMode = kModeGlobalSearch;
  drawModeLabel(app);
  st.startEntry = 1;
  tb.openPopup(kMessageRect);
  tb.printAtPos(7, 30, "[ Global Search ]", kWindowText);
  tb.printAtPos(10, 10, "Enter search criteria: ", kWindowText);
  tb.locate(10, 33);
  std::string text;
  int digitsOnly = 0;
  int exitCode = 0;
  int attribute = Toolbox::makeAttribute(app.state.colours.textBack, app.state.colours.textFore);
  editText(tb, text, kGlobalTextLength, false, digitsOnly, exitCode, attribute,
           &app.lockIndicators);
  tb.closePopup();
  tb.printAtPos(24, 1, "Global searching for: " + text, normalAttribute(app));
  if (exitCode == kFieldCancelled) {
    app.state.screenMode = kModeMainScreen;
    return Next::kRedrawKeyBar;
  }
  st.globalText = text;
  if (!startWalkOutput(app, ReportWalk::kSearch)) {
    app.state.screenMode = kModeMainScreen;
    return Next::kReload;
  }
  st.walk = Walk::kGlobal;
  st.nextEntry = st.startEntry;
  if (outputRunning(app.state.screenMode, app.state.outputDestination)) return Next::kKeyLoop;
  return runGlobalSearch(app, false);
}

Next continueGlobalSearch(SearchContext app) {
  SearchState& st = app.search;
  if (st.walk != Walk::kGlobal) return Next::kKeyLoop;
  if (st.shownEntry > 0) st.nextEntry = st.shownEntry + 1;
  return runGlobalSearch(app, false);
}

Next listRange(SearchContext app) {
  Toolbox& tb = app.toolbox;
  SearchState& st = app.search;
  int32_t count = app.catalog.entryCount;
  double first = 0;
  double last = 0;
  for (;;) {
    tb.openPopup(kMessageRect);
    tb.printAtPos(9, 10, "Entry # to start with: ", kWindowText);
    if (!readEntryNumber(app, 9, 33, first)) {
      tb.closePopup();
      app.state.screenMode = kModeMainScreen;
      return Next::kReload;
    }
    if (first < 1 || first > count) {
      refuseNumber(app, countMessage(app));
      continue;
    }
    tb.printAtPos(11, 10, "Entry # to end with: ", kWindowText);
    if (!readEntryNumber(app, 11, 31, last)) {
      tb.closePopup();
      app.state.screenMode = kModeMainScreen;
      return Next::kReload;
    }
    if (last < first) {
      refuseNumber(app, "ENTRY NUMBER IS TOO LOW.  ");
      continue;
    }
    if (last > count) {
      refuseNumber(app, countMessage(app));
      continue;
    }
    break;
  }
  tb.closePopup();
  tb.printAtPos(25, 65, " ESC TO EXIT ", reverseAttribute(app));
  if (!startWalkOutput(app, ReportWalk::kEntryRange)) {
    app.state.screenMode = kModeMainScreen;
    return Next::kReload;
  }
  st.walk = Walk::kRange;
  int destination = app.state.outputDestination;
  auto from = static_cast<int32_t>(first);
  auto to = static_cast<int32_t>(last);
  for (int32_t r = from; r <= to; ++r) {
    app.catalog.currentEntry = r;
    tb.printAtPos(1, 61, formatNumber(r, "LISTING:########,"), normalAttribute(app));
    if (destination != kToQuickView) showFoundEntry(app, r);
    if (destination == kToMonitor) {
      std::string k = waitKeyOrClick(tb);
      int code = k.size() == 1 ? static_cast<unsigned char>(k[0]) : -1;
      ModeStep step = waitStep(WalkWait::kRangeListing, mainKeyNumber(code));
      if (step == ModeStep::kWalkBack) {
        r = std::max<int32_t>(r - 2, 0);
        continue;
      }
      if (code == key::kEsc) {
        st.walk = Walk::kNone;
        app.state.screenMode = kModeMainScreen;
        return Next::kReload;
      }
      if (step != ModeStep::kWalkOn) {
        // The listing is left; the key (after F9, the next one) goes back to the front of
        // the keyboard buffer for the key loop.
        st.walk = Walk::kNone;
        if (code == kKeyF9) k = waitKeyOrClick(tb);
        if (!k.empty()) unreadKey(tb.console(), k);
        return Next::kRedrawKeyBar;
      }
    }
    const RecordBuffer& record = app.catalogFiles.entryBuffer();
    if (destination == kToQuickView) app.catalogFiles.readEntry(r);
    if (deletedStatus(record.data(), record.size())) continue;
    if (!outputWalkEntry(app, r)) return showWalkQuickViewList(app);
  }
  tb.printAtPos(25, 2, " END OF LISTING.   Push any key... ", reverseAttribute(app));
  return endScreen(app, false);
}

Next continueFindDeleted(SearchContext app) {
  Toolbox& tb = app.toolbox;
  SearchState& st = app.search;
  if (st.walk != Walk::kDeleted) return Next::kKeyLoop;
  openEntryScanner(app);
  auto length = static_cast<size_t>(app.catalogFiles.layout().recordLength);
  uint32_t tick = tb.ticks();
  for (int count = 0;; ++count) {
    int32_t r = st.nextEntry;
    if (r > app.catalog.entryCount) {
      // The last entry looked at, which the scan shows only now and then.
      if (r > 1)
        tb.printAtPos(1, 61, formatNumber(r - 1, " ENTRY: ########,"), normalAttribute(app));
      return endScreen(app, true);
    }
    st.nextEntry = r + 1;
    if (count % 256 == 0 && (count == 0 || count >= kEntriesPerPoll || tb.ticks() != tick)) {
      tick = tb.ticks();
      count = 0;
      tb.printAtPos(1, 61, formatNumber(r, " ENTRY: ########,"), normalAttribute(app));
      WalkPoll poll = pollWalkKeys(app, false);
      if (poll == WalkPoll::kAbandon) return abandonWalk(app);
      if (poll == WalkPoll::kStop) return stopWalk(app);
    }
    if (!deletedStatus(st.scanner.entry(r), length)) continue;
    tb.printAtPos(1, 61, formatNumber(r, " ENTRY: ########,"), normalAttribute(app));
    drawForm(app);
    showFoundEntry(app, r);
    return Next::kRedrawKeyBar;
  }
}

Next findDeleted(SearchContext app) {
  SearchState& st = app.search;
  app.state.screenMode = kModeFindDeleted;
  drawModeLabel(app);
  app.toolbox.printAtPos(2, 59, "FINDING DELETED ", frameAttribute(app));
  st.walk = Walk::kDeleted;
  st.startEntry = 1;
  st.nextEntry = 1;
  return continueFindDeleted(app);
}

Next continueWalk(SearchContext app) {
  switch (app.state.screenMode) {
    case kModeFindDeleted:
      return continueFindDeleted(app);
    case kModeAlphaListing:
    case kModeListing:
      return stepIndexWalk(app, false);
    case kModeSearch:
    case kModeAlphaSearch:
      return continueSearch(app, false);
    case kModeGlobalSearch:
      return continueGlobalSearch(app);
    default:
      return Next::kKeyLoop;
  }
}

Next walkBack(SearchContext app) {
  switch (app.state.screenMode) {
    case kModeAlphaListing:
    case kModeListing:
      return stepIndexWalk(app, true);
    case kModeSearch:
      return continueSearch(app, true);
    default:
      return Next::kKeyLoop;
  }
}

}  // namespace vlm
