/*
 * Runs three walks through a catalog in entry-number order: a search of the form lines for one
 * text, a listing of a typed range, and a hunt for entries marked deleted. The global and deleted
 * walks keep their place in the search state (walk, nextEntry), so a later call resumes where the
 * last one returned; the range listing keeps its place in a local loop and runs to its end in one
 * call. Starting a walk sets the screen mode, the walk and the next entry before the scan is
 * entered. At the bottom, two dispatchers choose by screen mode which walk a step on or back
 * belongs to.
 */
#include "search/walks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/entry_screen.h"
#include "catalog/files/entry_record.h"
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

// The status is the number in the record's first four bytes; a shorter record counts as not
// deleted.
bool deletedStatus(const uint8_t* record, size_t length) {
  return length >= 4 && statusReadsDeleted(mbfToDouble(record));
}

// Passing false to the end screen leaves out the no-entries message, whether or not anything
// matched.
Next endOfGlobalSearch(SearchContext ctx) {
  // The position shown goes on to the last entry, which the scan shows only now and then.
  if (ctx.catalog.entryCount >= 1) {
    ctx.toolbox.printAtPos(1, 68, formatNumber(ctx.catalog.entryCount, "#########, "),
                           normalAttribute(ctx));
  }
  showWalkTotals(ctx);
  ctx.toolbox.printAtPos(24, 2, " END OF SEARCH ", frameAttribute(ctx));
  return endScreen(ctx, false);
}

// Reads a whole number in the range window; false on ESC.
bool readEntryNumber(SearchContext ctx, int row, int column, double& value) {
  Toolbox& tb = ctx.toolbox;
  const ColourRoles& c = ctx.state.colours;
  tb.locate(row, column);
  int exitCode = 0;
  // A second attempt starts from 0 again; a first number left at 0 is refused as below 1.
  value = 0;
  editNumber(tb, value, 7, 0, exitCode, Toolbox::makeAttribute(c.textBack, c.textFore),
             &ctx.lockIndicators);
  return exitCode != kFieldCancelled;
}

// A refused number: the message at row 14, then a key; the window is closed.
void refuseNumber(SearchContext ctx, const std::string& message) {
  Toolbox& tb = ctx.toolbox;
  tb.printAtPos(14, 10, message, kWindowText);
  // The prompt follows the message directly: a 26-character message from column 10 puts it at
  // column 36.
  tb.printAtPos(14, 10 + static_cast<int>(message.size()), " Push any key... ", kWindowText);
  // Clicks made earlier are dropped so that they cannot answer this prompt before it is read.
  forgetClicks(tb);
  waitKeyOrClick(tb);
  tb.closePopup();
}

// Puts a key read back in front of the keys still waiting.
void unreadKey(platform::Console& console, const std::string& k) {
  // The buffer is emptied and refilled because keys are added behind those waiting: with A and B
  // waiting, putting back X gives X, A, B.
  std::vector<std::string> waiting;
  while (!console.keyboard.empty()) waiting.push_back(console.keyboard.pop());
  console.keyboard.pushRaw(k);
  for (const std::string& w : waiting) console.keyboard.pushRaw(w);
}

std::string countMessage(const SearchContext& ctx) {
  return "THERE ARE ONLY " + plainNumber(ctx.catalog.entryCount) + " ENTRIES.  ";
}

}  // namespace

// With slice, the scan hands control back to the key loop between batches of entries; without, it
// keeps going until a match is shown on the monitor or the walk ends.
Next runGlobalSearch(SearchContext ctx, bool slice) {
  SearchState& st = ctx.search;
  if (st.walk != Walk::kGlobal) return Next::kKeyLoop;
  openEntryScanner(ctx);
  const CatalogDescription& layout = ctx.catalogFiles.layout();
  auto length = static_cast<size_t>(layout.recordLength);
  uint32_t tick = ctx.toolbox.ticks();
  auto showPosition = [&](int32_t r) {
    ctx.toolbox.printAtPos(1, 68, formatNumber(r, "#########, "), normalAttribute(ctx));
  };
  for (int count = 0;; ++count) {
    // The clock is read only at multiples of 256 entries. Count 0 gets through at once, 256 only
    // if a tick has passed, and 4096 in any case; the count then starts over.
    if (count % 256 == 0 &&
        (count >= kEntriesPerPoll || ctx.toolbox.ticks() != tick || count == 0)) {
      // Returning before nextEntry is touched loses no entry: the next slice starts with the same
      // one and looks at the keys first, at count 0.
      if (slice && count > 0) return Next::kKeyLoop;
      tick = ctx.toolbox.ticks();
      count = 0;
      // The position moves on the screen while no entry matches, as the scan goes.
      if (st.nextEntry > 1) showPosition(std::min(st.nextEntry - 1, ctx.catalog.entryCount));
      // F1 and F2 are taken from the buffer here too, but this scan runs forwards whatever
      // direction they set.
      WalkPoll poll = pollWalkKeys(ctx);
      if (poll == WalkPoll::kAbandon) return abandonWalk(ctx);
      if (poll == WalkPoll::kStop) return stopWalk(ctx);
    }
    int32_t r = st.nextEntry;
    if (r > ctx.catalog.entryCount) return endOfGlobalSearch(ctx);
    // Moved on before the entry is examined, so that every later way out of this pass resumes
    // behind r.
    st.nextEntry = r + 1;
    const uint8_t* record = st.scanner.entry(r);
    if (deletedStatus(record, length)) continue;
    if (!anyLineContains(record, length, layout, st.globalText)) continue;
    showPosition(r);
    Next next = passMatch(ctx, r);
    // passMatch may itself have ended the walk (ESC, F9, a full quick view, a failed table), and
    // its result must then reach the key loop. The monitor returns too, to wait on the match;
    // other destinations scan on.
    if (st.walk != Walk::kGlobal || showsEachEntry(ctx.state.outputDestination)) {
      return next;
    }
  }
}

Next globalSearch(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  SearchState& st = ctx.search;
  ctx.state.screenMode = kModeGlobalSearch;
  drawModeLabel(ctx);
  st.startEntry = 1;
  tb.openPopup(kMessageRect);
  tb.printAtPos(7, 30, "[ Global Search ]", kWindowText);
  tb.printAtPos(10, 10, "Enter search criteria: ", kWindowText);
  tb.locate(10, 33);
  std::string text;
  int digitsOnly = 0;
  int exitCode = 0;
  int attribute = Toolbox::makeAttribute(ctx.state.colours.textBack, ctx.state.colours.textFore);
  editText(tb, text, kGlobalTextLength, false, digitsOnly, exitCode, attribute,
           &ctx.lockIndicators);
  tb.closePopup();
  tb.printAtPos(24, 1, "Global searching for: " + text, normalAttribute(ctx));
  // Nothing has been started yet, so going back needs no output closed.
  if (exitCode == kFieldCancelled) {
    ctx.state.screenMode = kModeMainScreen;
    return Next::kRedrawKeyBar;
  }
  st.globalText = text;
  // The output starts before the walk is marked as running, so a cancelled start leaves no global
  // walk behind.
  if (!startWalkOutput(ctx, ReportWalk::kSearch)) {
    ctx.state.screenMode = kModeMainScreen;
    return Next::kReload;
  }
  st.walk = Walk::kGlobal;
  st.nextEntry = st.startEntry;
  // When output is running in this mode, the key loop drives the scan in slices; otherwise the
  // first match is sought right here.
  if (outputRunning(ctx.state.screenMode, ctx.state.outputDestination)) return Next::kKeyLoop;
  return runGlobalSearch(ctx, false);
}

Next continueGlobalSearch(SearchContext ctx) {
  SearchState& st = ctx.search;
  if (st.walk != Walk::kGlobal) return Next::kKeyLoop;
  // With entry 12 shown, the scan goes on from 13.
  if (st.shownEntry > 0) st.nextEntry = st.shownEntry + 1;
  return runGlobalSearch(ctx, false);
}

// Asks for both numbers, then lists without returning to the key loop between entries. A refusal
// closes the window and asks for both again. In an empty catalog every number is refused, so only
// ESC leads out.
Next listRange(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  SearchState& st = ctx.search;
  int32_t count = ctx.catalog.entryCount;
  double first = 0;
  double last = 0;
  for (;;) {
    tb.openPopup(kMessageRect);
    tb.printAtPos(9, 10, "Entry # to start with: ", kWindowText);
    if (!readEntryNumber(ctx, 9, 33, first)) {
      tb.closePopup();
      ctx.state.screenMode = kModeMainScreen;
      return Next::kReload;
    }
    if (first < 1 || first > count) {
      refuseNumber(ctx, countMessage(ctx));
      continue;
    }
    tb.printAtPos(11, 10, "Entry # to end with: ", kWindowText);
    if (!readEntryNumber(ctx, 11, 31, last)) {
      tb.closePopup();
      ctx.state.screenMode = kModeMainScreen;
      return Next::kReload;
    }
    if (last < first) {
      refuseNumber(ctx, "ENTRY NUMBER IS TOO LOW.  ");
      continue;
    }
    if (last > count) {
      refuseNumber(ctx, countMessage(ctx));
      continue;
    }
    break;
  }
  tb.closePopup();
  tb.printAtPos(25, 65, " ESC TO EXIT ", reverseAttribute(ctx));
  if (!startWalkOutput(ctx, ReportWalk::kEntryRange)) {
    ctx.state.screenMode = kModeMainScreen;
    return Next::kReload;
  }
  st.walk = Walk::kRange;
  int destination = ctx.state.outputDestination;
  // The checks were made on the doubles, so 1 <= first <= last <= count holds and both fit an
  // int32_t.
  auto from = static_cast<int32_t>(first);
  auto to = static_cast<int32_t>(last);
  for (int32_t r = from; r <= to; ++r) {
    ctx.catalog.currentEntry = r;
    tb.printAtPos(1, 61, formatNumber(r, "LISTING:########,"), normalAttribute(ctx));
    // The quick view takes only the entry number, so the form is not loaded for it.
    if (!gathersInQuickView(destination)) showFoundEntry(ctx, r);
    if (showsEachEntry(destination)) {
      std::string k = waitKeyOrClick(tb);
      // Anything but a one-byte key, such as the empty string, becomes -1 and matches no key code
      // below.
      int code = k.size() == 1 ? static_cast<unsigned char>(k[0]) : -1;
      ModeStep step = waitStep(WalkWait::kRangeListing, mainKeyNumber(code));
      if (step == ModeStep::kWalkBack) {
        // The loop's ++r follows: from entry 10, r becomes 8 and 9 is listed next. From entry 1 it
        // becomes 0 and 1 is listed again. The floor is entry 1, not the start of the range.
        r = std::max<int32_t>(r - 2, 0);
        continue;
      }
      if (code == key::kEsc) {
        st.walk = Walk::kNone;
        ctx.state.screenMode = kModeMainScreen;
        return Next::kReload;
      }
      if (step != ModeStep::kWalkOn) {
        // The listing is left; the key (after F9, the next one) goes back to the front of
        // the keyboard buffer for the key loop.
        st.walk = Walk::kNone;
        // F9 itself is used up; the key after it is the one handed on.
        if (code == kKeyF9) k = waitKeyOrClick(tb);
        if (!k.empty()) unreadKey(tb.console(), k);
        return Next::kRedrawKeyBar;
      }
    }
    const RecordBuffer& record = ctx.catalogFiles.entryBuffer();
    // The deleted test below needs entry r in the shared buffer. Other destinations have loaded it
    // with the form; the quick view has to read it here.
    if (gathersInQuickView(destination)) ctx.catalogFiles.readEntry(r);
    // Deleted entries can appear on the form but are not passed to the destination.
    if (deletedStatus(record.data(), record.size())) continue;
    if (!outputWalkEntry(ctx, r)) {
      // False means a full quick view, whose list is now shown, or a failed dBase table, which
      // ends the walk.
      return gathersInQuickView(destination) ? showWalkQuickViewList(ctx) : abandonWalk(ctx);
    }
  }
  tb.printAtPos(25, 2, " END OF LISTING.   Push any key... ", reverseAttribute(ctx));
  return endScreen(ctx, false);
}

Next continueFindDeleted(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  SearchState& st = ctx.search;
  if (st.walk != Walk::kDeleted) return Next::kKeyLoop;
  // Done on every call, so that blocks read before the last pause are dropped and the statuses
  // come from the disk as it is now.
  openEntryScanner(ctx);
  auto length = static_cast<size_t>(ctx.catalogFiles.layout().recordLength);
  uint32_t tick = tb.ticks();
  for (int count = 0;; ++count) {
    int32_t r = st.nextEntry;
    if (r > ctx.catalog.entryCount) {
      // The last entry looked at, which the scan shows only now and then.
      if (r > 1)
        tb.printAtPos(1, 61, formatNumber(r - 1, " ENTRY: ########,"), normalAttribute(ctx));
      return endScreen(ctx, true);
    }
    // Unlike the global scan, this may move on before the keys are looked at: both returns there
    // end the walk.
    st.nextEntry = r + 1;
    if (count % 256 == 0 && (count == 0 || count >= kEntriesPerPoll || tb.ticks() != tick)) {
      tick = tb.ticks();
      count = 0;
      tb.printAtPos(1, 61, formatNumber(r, " ENTRY: ########,"), normalAttribute(ctx));
      // With false, F1 and F2 stay in the buffer for the key loop.
      WalkPoll poll = pollWalkKeys(ctx, false);
      if (poll == WalkPoll::kAbandon) return abandonWalk(ctx);
      if (poll == WalkPoll::kStop) return stopWalk(ctx);
    }
    if (!deletedStatus(st.scanner.entry(r), length)) continue;
    tb.printAtPos(1, 61, formatNumber(r, " ENTRY: ########,"), normalAttribute(ctx));
    drawForm(ctx);
    showFoundEntry(ctx, r);
    // The walk stays marked as running, so the next step on continues behind the entry shown.
    return Next::kRedrawKeyBar;
  }
}

// Starts no destination output: a deleted entry found is only shown on the form.
Next findDeleted(SearchContext ctx) {
  SearchState& st = ctx.search;
  ctx.state.screenMode = kModeFindDeleted;
  drawModeLabel(ctx);
  ctx.toolbox.printAtPos(2, 59, "FINDING DELETED ", frameAttribute(ctx));
  st.walk = Walk::kDeleted;
  st.startEntry = 1;
  st.nextEntry = 1;
  return continueFindDeleted(ctx);
}

// The choice rests on the screen mode; the global and deleted walks also check that their own walk
// is running and otherwise do nothing.
Next continueWalk(SearchContext ctx) {
  switch (ctx.state.screenMode) {
    case kModeFindDeleted:
      return continueFindDeleted(ctx);
    case kModeAlphaListing:
    case kModeListing:
      return stepIndexWalk(ctx, false);
    case kModeSearch:
    case kModeAlphaSearch:
      return continueSearch(ctx, false);
    case kModeGlobalSearch:
      return continueGlobalSearch(ctx);
    default:
      return Next::kKeyLoop;
  }
}

// Only the two listings and the plain search step back; in other modes the key changes nothing.
Next walkBack(SearchContext ctx) {
  switch (ctx.state.screenMode) {
    case kModeAlphaListing:
    case kModeListing:
      return stepIndexWalk(ctx, true);
    case kModeSearch:
      return continueSearch(ctx, true);
    default:
      return Next::kKeyLoop;
  }
}

}  // namespace vlm
