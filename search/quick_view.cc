/*
 * Gathers the entries a search finds into a list file, one fixed-width row each, and lets the user
 * browse the rows and open one on the entry screen. openQuickView must come first: it takes the
 * lock, opens the file and sets the counters that addToQuickView advances. showQuickViewList then
 * ends the collecting and runs the modal list; opening an entry saves the list screen, and
 * returnToList resumes the browsing from it. The state shared through ctx.quickView ties screen to
 * file: selection and listRow together fix which record stands on the top row. Leaving the list
 * removes the file and frees the lock.
 */
#include "search/quick_view.h"

#include <algorithm>
#include <string>

#include "catalog/entry_screen.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/modal_driver.h"
#include "platform/keys.h"
#include "search/search_context.h"
#include "search/walk_outputs.h"

namespace vlm {
namespace {

constexpr char kBar = static_cast<char>(179);
constexpr int kFirstListRow = 2;
constexpr int kLastListRow = 22;
constexpr int kRowsShown = kLastListRow - kFirstListRow + 1;  // 21
constexpr int kShownWidth = 79;
constexpr Rect kListScreen{1, 1, 24, 80};
constexpr int kHoldTicks = 4;

int attr(int fore, int back) { return Toolbox::makeAttribute(fore, back); }
int normal(const SearchContext& ctx) {
  return attr(ctx.state.colours.textFore, ctx.state.colours.textBack);
}
int reverse(const SearchContext& ctx) {
  return attr(ctx.state.colours.textBack, ctx.state.colours.textFore);
}

int lineLength(const CatalogDescription& c, int line) {
  return c.lineLength[static_cast<size_t>(line)];
}

// The part of a row text shown from the view offset: 79 characters, padded.
std::string shownPart(const std::string& text, int offset) {
  // The offset counts from 1, string positions from 0. An offset past the end of the text gives 79
  // blanks, which still wipe what the row showed before.
  size_t from = static_cast<size_t>(std::max(offset, 1) - 1);
  std::string part = from < text.size() ? text.substr(from, kShownWidth) : std::string();
  part.resize(kShownWidth, ' ');
  return part;
}

struct ListRecord {
  std::string text;
  int32_t entry = 0;
};

// Record k of the list file; a record never collected reads as blank.
ListRecord readRecord(QuickViewState& q, int k) {
  ListRecord r;
  // A page of a short list asks for records past the last one. They come back as blanks with entry
  // 0, which openEntry does not open.
  if (k < 1 || k >= q.nextRecord || !q.file.isOpen()) {
    r.text.assign(static_cast<size_t>(q.width), ' ');
    return r;
  }
  q.file.read(k);
  const RecordBuffer& b = q.file.buffer();
  r.text.assign(b.begin(), b.begin() + q.width);
  // The entry number is kept as a single right after the row text; adding 0.5 before the cast
  // rounds it to the nearest whole number.
  r.entry = static_cast<int32_t>(getSingle(b, static_cast<size_t>(q.width)) + 0.5);
  return r;
}

// count starts at 1, not 0, and grows with each entry added: after 3 entries it is 4 and the last
// record is 3.
int lastCollected(const QuickViewState& q) { return q.count - 1; }

void drawHeader(SearchContext ctx) {
  const ColourRoles& c = ctx.state.colours;
  QuickViewState& q = ctx.quickView;
  ctx.toolbox.printAtPos(1, 1, shownPart(q.header, q.viewOffset), attr(c.accentFore, c.fieldBack));
}

// Changing the colour means printing the row again from the list file, so a caller turns the
// highlight off before it moves selection or listRow and on again afterwards.
void drawHighlight(SearchContext ctx, bool on) {
  QuickViewState& q = ctx.quickView;
  ListRecord r = readRecord(q, std::max(q.selection, 1));
  ctx.toolbox.printAtPos(q.listRow, 1, shownPart(r.text, q.viewOffset),
                         on ? reverse(ctx) : normal(ctx));
}

// The page with `top` on row 2: heading, rows 2-22, then the highlight on the list row.
void drawPage(SearchContext ctx, int top) {
  QuickViewState& q = ctx.quickView;
  top = std::max(top, 1);
  drawHeader(ctx);
  for (int i = 0; i < kRowsShown; ++i) {
    ListRecord r = readRecord(q, top + i);
    ctx.toolbox.printAtPos(kFirstListRow + i, 1, shownPart(r.text, q.viewOffset), normal(ctx));
  }
  // The highlight keeps its screen row and the selection follows the page: top 40 with listRow 12
  // selects record 50. A caller that wants a certain record selected has to choose top to suit.
  q.selection = top + q.listRow - kFirstListRow;
  drawHighlight(ctx, true);
}

// The sum in drawPage turned round: selection 50 on row 12 gives top 40. Scrolling sideways uses
// it to redraw the same page.
int topRecord(const QuickViewState& q) { return q.selection - (q.listRow - kFirstListRow); }

void drawStatusLine(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  QuickViewState& q = ctx.quickView;
  tb.printAtPos(24, 1, std::string(80, ' '), normal(ctx));
  tb.printAtPos(25, 1, std::string(80, ' '), normal(ctx));
  tb.printAtPos(25, 57, "PUSH ENTER TO SELECT ", reverse(ctx));
  tb.printAtPos(25, 1, formatNumber(lastCollected(q), "######, ENTRIES LISTED "), reverse(ctx));
  // Printed after the count and over it, so a full list shows this message in its place.
  if (q.capacityReached) tb.printAtPos(25, 2, " MAX CAPACITY REACHED ", reverse(ctx));
}

void closeWindows(Toolbox& tb) {
  while (tb.windowLevel() > 0) tb.window(0, 0, Rect{}, 0);
}

// Closes and removes the list file and ends the quick view.
void discardList(SearchContext ctx) {
  QuickViewState& q = ctx.quickView;
  if (q.file.isOpen()) {
    // The path is taken while the file is open, and the file is removed before the lock is
    // released: after that, another VLM could already have its own list under this name.
    std::string path = q.file.path();
    q.file.close();
    // The file as it was made, whatever the case of its name on this file system.
    if (!path.empty()) ctx.toolbox.files().remove(kQuickViewFileName);
  }
  q.lock.release();
  // Zero, as opposed to the 1 of an empty list, tells returnToList that there is no list to go
  // back to.
  q.count = 0;
  ctx.state.quickViewCollecting = false;
  q.listScreen.clear();
}

Next leave(SearchContext ctx) {
  QuickViewState& q = ctx.quickView;
  Toolbox& tb = ctx.toolbox;
  tb.clearRectangle(Rect{1, 1, 25, 80}, normal(ctx));
  discardList(ctx);
  q.capacityReached = false;
  ctx.state.screenMode = kModeMakeEntries;
  // With no outputs object, or when its clearTotals returns false, the running totals are reset
  // here instead.
  if (ctx.search.outputs == nullptr || !ctx.search.outputs->clearTotals()) {
    ctx.totals = RunningTotals{};
  }
  return Next::kReload;
}

// The highlighted entry on the entry screen, in the quick view mode; the list screen is
// kept for the way back.
Next openEntry(SearchContext ctx) {
  QuickViewState& q = ctx.quickView;
  if (q.selection < 1) {
    ctx.criteria = SearchCriteria{};
    return leave(ctx);
  }
  ListRecord r = readRecord(q, q.selection);
  if (r.entry < 1) return Next::kKeyLoop;
  q.rememberedSelection = q.selection;
  // Row 25 lies outside the saved rectangle; drawStatusLine writes it afresh on the way back.
  q.listScreen = ctx.toolbox.saveRectangle(kListScreen);
  ctx.state.screenMode = kModeQuickView;
  ctx.catalog.currentEntry = r.entry;
  return Next::kMainScreen;
}

// Next view offset to the right: the next column boundary, or back to the start.
int offsetRight(const std::string& text, int offset) {
  // Offsets count from 1, so searching from index `offset` skips the bar now at the left edge.
  // With fields of 20 and 30 characters the bars are at 1, 22 and 53: the offset goes 1, 22, 53
  // and then back to 1.
  size_t at = text.find(kBar, static_cast<size_t>(offset));  // after position `offset`
  return at == std::string::npos ? 1 : static_cast<int>(at) + 1;
}

int offsetLeft(const std::string& text, int offset, int width) {
  // At the left end the view wraps to the last column. With bars at 1, 22 and 53 and a width of
  // 59, offset 1 becomes 59, the search starts at 57 and 53 is returned.
  if (offset < 3) offset = width;
  int limit = offset - 2;  // positions before offset - 1
  for (int p = limit; p >= 1; --p) {
    if (p <= static_cast<int>(text.size()) && text[static_cast<size_t>(p - 1)] == kBar) return p;
  }
  return 1;
}

enum class Browse { kStay, kOpen, kLeave };

Browse onKey(SearchContext ctx, const std::string& key) {
  QuickViewState& q = ctx.quickView;
  int last = lastCollected(q);
  if (key.empty()) return Browse::kStay;
  if (!key::isExtended(key)) {
    int k = static_cast<unsigned char>(key[0]);
    if (k == key::kEsc) return Browse::kLeave;
    if (k == key::kEnter) return Browse::kOpen;
    return Browse::kStay;
  }
  drawHighlight(ctx, false);
  switch (key::scanOf(key)) {
    case key::kDown:
      ++q.listRow;
      ++q.selection;
      // Past the last entry both counters are put back, and the highlight is simply drawn again
      // where it was.
      if (q.selection > last) {
        --q.listRow;
        --q.selection;
      }
      if (q.listRow > kLastListRow) {
        q.listRow = kLastListRow;
        // The page moves down one record: this top makes drawPage arrive at the same selection
        // again, now on row 22.
        drawPage(ctx, q.selection - (kRowsShown - 1));
        return Browse::kStay;
      }
      break;
    case key::kUp:
      --q.listRow;
      --q.selection;
      if (q.selection < 1) {
        ++q.listRow;
        ++q.selection;
      }
      if (q.listRow < kFirstListRow) {
        q.listRow = kFirstListRow;
        drawPage(ctx, q.selection);
        return Browse::kStay;
      }
      break;
    case key::kPgDn: {
      // The record on the bottom row becomes the new top, so one row stays in view: a page from 1
      // to 21 is followed by 21 to 41. When the new page would run beyond count, top falls back to
      // count - 21; with 100 entries that is 80, which puts record 100 on row 22.
      int top = q.selection + kLastListRow - q.listRow;
      if (top + kRowsShown - 1 > q.count) top = q.count - kRowsShown;
      drawPage(ctx, std::max(top, 1));
      return Browse::kStay;
    }
    case key::kPgUp:
      // This is the present top less 20: selection 50 on row 12 has top 40 and gives 50 - 12 - 18
      // = 20, so the old top record ends up on the bottom row.
      drawPage(ctx, std::max(q.selection - q.listRow - (kRowsShown - 3), 1));
      return Browse::kStay;
    case key::kHome:
      drawPage(ctx, 1);
      return Browse::kStay;
    case key::kEnd:
      // The last page, not the last record, is what End goes to: the highlight stays on its row,
      // as it does for Home.
      drawPage(ctx, std::max(q.count - kRowsShown, 1));
      return Browse::kStay;
    case key::kRight:
      q.viewOffset = offsetRight(readRecord(q, q.selection).text, q.viewOffset);
      drawPage(ctx, topRecord(q));
      return Browse::kStay;
    case key::kLeft:
      q.viewOffset = offsetLeft(readRecord(q, q.selection).text, q.viewOffset, q.width);
      drawPage(ctx, topRecord(q));
      return Browse::kStay;
    default:
      break;
  }
  drawHighlight(ctx, true);
  return Browse::kStay;
}

Browse onLeftClick(SearchContext ctx, int x, int y) {
  QuickViewState& q = ctx.quickView;
  Toolbox& tb = ctx.toolbox;
  // Mouse positions are in pixels and a character cell is taken as 8 by 8, so y = 15 is row 2.
  int row = y / 8 + 1;
  int column = x / 8 + 1;
  if (row == 25) return column >= 63 ? Browse::kOpen : Browse::kStay;
  if (row < kFirstListRow || row > kLastListRow) return Browse::kStay;
  int target = q.selection + (row - q.listRow);
  if (target < 1 || target > lastCollected(q)) return Browse::kStay;
  drawHighlight(ctx, false);
  q.selection = target;
  q.listRow = row;
  drawHighlight(ctx, true);
  // A short click only moves the highlight; a button still down after this wait opens the entry.
  tb.waitTicks(kHoldTicks);
  if (tb.console().mouse.status().buttons & 1) return Browse::kOpen;
  return Browse::kStay;
}

// The list as a modal screen: keys and presses of either button (the right one leaves),
// with the pointer shown while it waits.
class BrowseScreen : public ModalScreen {
 public:
  explicit BrowseScreen(SearchContext ctx) : ctx_(ctx), tb_(ctx.toolbox) {}

  ModalAnswer ready() override {
    if (tb_.mousePresent() && !tb_.console().mouse.visible()) tb_.showPointer();
    return kModalGoesOn;
  }

  ModalAnswer answer(const ModalEvent& event) override {
    // The pointer is hidden before the rows under it are reprinted; ready() shows it again for the
    // next wait.
    if (tb_.mousePresent()) tb_.hidePointer();
    // An event that is neither a key nor a left press keeps this value, which is how the right
    // button leaves the list.
    Browse b = Browse::kLeave;
    if (event.isKey()) {
      b = onKey(ctx_, event.key);
    } else if (event.isPress(0)) {
      // A click that opens the entry ends with its release, there and not on the entry.
      b = onLeftClick(ctx_, event.x, event.y);
    }
    return b == Browse::kStay ? kModalGoesOn : modalDone(static_cast<int>(b));
  }

  // The releases of presses that moved the highlight are not left for the entry screen.
  void idle() override {
    if (tb_.mousePresent()) tb_.console().mouse.releases(0);
  }

 private:
  SearchContext ctx_;
  Toolbox& tb_;
};

Next browse(SearchContext ctx) {
  BrowseScreen screen(ctx);
  ModalRules rules;
  rules.rightButtonFirst = true;
  // The answer has to come while the button may still be down, or onLeftClick could not tell a
  // held press from a click.
  rules.releaseBeforeAnswer = false;
  if (static_cast<Browse>(runModal(ctx.toolbox, screen, rules)) == Browse::kOpen) {
    return openEntry(ctx);
  }
  return leave(ctx);
}

}  // namespace

// Lines without a length are skipped here, in quickViewHeader and in quickViewWidth alike; the
// three must agree, or the bars of heading and rows no longer line up and the number in the record
// is misplaced.
std::string quickViewRow(const CatalogDescription& catalog, const Entry& entry, int32_t number) {
  std::string row;
  for (int line = 1; line <= kLineCount; ++line) {
    int length = lineLength(catalog, line);
    if (length <= 0) continue;
    row += kBar;
    row += fitText(entry.line[static_cast<size_t>(line)], static_cast<size_t>(length));
  }
  row += kBar;
  row += plainNumber(number);
  // Pads or cuts the row to the exact width, because addToQuickView copies it whole in front of
  // the number stored at that position.
  row.resize(static_cast<size_t>(quickViewWidth(catalog)), ' ');
  return row;
}

std::string quickViewHeader(const CatalogDescription& catalog) {
  std::string header;
  for (int line = 1; line <= kLineCount; ++line) {
    int length = lineLength(catalog, line);
    if (length <= 0) continue;
    header += kBar;
    std::string title = catalog.lineTitle[static_cast<size_t>(line)] + std::string(50, ' ');
    header += title.substr(0, static_cast<size_t>(length));
  }
  header += kBar;
  header += "ENTRY #";
  return header;
}

int quickViewWidth(const CatalogDescription& catalog) {
  // The 7 is the last bar and six characters of entry number; each line shown adds its length and
  // one bar. Lengths 20 and 30 give 7 + 21 + 31 = 59.
  int width = 7;
  for (int line = 1; line <= kLineCount; ++line) {
    int length = lineLength(catalog, line);
    if (length > 0) width += length + 1;
  }
  return width;
}

void openQuickView(SearchContext ctx) {
  Toolbox& tb = ctx.toolbox;
  QuickViewState& q = ctx.quickView;
  const ColourRoles& c = ctx.state.colours;
  closeWindows(tb);
  // An earlier list is removed and its lock released before the counters are set, since
  // discardList sets count to 0 and ends the collecting.
  discardList(ctx);
  q.count = 1;
  q.nextRecord = 1;
  q.listRow = kFirstListRow;
  q.viewOffset = 1;
  q.selection = 0;
  q.capacityReached = false;
  q.unavailable = false;
  ctx.state.quickViewCollecting = true;

  int bar = attr(0, c.fieldBack);
  tb.clearRectangle(Rect{1, 1, 25, 80}, normal(ctx));
  tb.printAtPos(1, 1, std::string(80, ' '), bar);
  tb.printAtPos(1, 35, " MATCHES ", bar);
  tb.printAtPos(23, 1, std::string(80, ' '), bar);
  tb.printAtPos(24, 1, std::string(80, ' '), 0);
  tb.printAtPos(25, 1, std::string(80, ' '), 0);

  q.header = quickViewHeader(ctx.catalog);
  q.width = quickViewWidth(ctx.catalog);
  std::string path = tb.files().hostPath(kQuickViewFileName);
  // Another VLM working in this folder has its own list in the file: leave it alone.
  if (!q.lock.acquire(path).ok()) {
    // The list file stays unopened, so addToQuickView refuses entries and discardList has nothing
    // of the other program's to remove.
    q.unavailable = true;
    tb.printAtPos(24, 1, " THE QUICK VIEW LIST IS IN USE BY ANOTHER VLM IN THIS FOLDER ",
                  reverse(ctx));
    return;
  }
  // Four bytes beyond the text hold the entry number as a single.
  q.file.open(path, q.width + 4);
}

bool addToQuickView(SearchContext ctx, int32_t r) {
  QuickViewState& q = ctx.quickView;
  Toolbox& tb = ctx.toolbox;
  if (q.unavailable || !q.file.isOpen()) return false;
  Entry e = ctx.catalogFiles.readEntry(r);
  ctx.catalog.currentEntry = r;
  std::string row = quickViewRow(ctx.catalog, e, r);
  RecordBuffer& b = q.file.buffer();
  std::fill(b.begin(), b.end(), 0);
  std::copy(row.begin(), row.end(), b.begin());
  putSingle(b, static_cast<size_t>(q.width), r);
  q.file.write(q.nextRecord);
  ++q.nextRecord;
  // While collecting, listRow is the next free row. At 23 the list area scrolls up one line and
  // the new entry goes on row 22.
  if (q.listRow > kLastListRow) {
    tb.scrollUp(Rect{kFirstListRow, 1, kLastListRow, 80}, 1);
    q.listRow = kLastListRow;
  }
  tb.printAtPos(q.listRow, 1, row.substr(0, kShownWidth), normal(ctx));
  ++q.listRow;
  ++q.count;
  // The entry that fills the list has already been stored and shown when false is returned, so
  // false does not mean that it was left out.
  if (q.nextRecord > kQuickViewCapacity) {
    q.capacityReached = true;
    return false;
  }
  return true;
}

Next showQuickViewList(SearchContext ctx) {
  QuickViewState& q = ctx.quickView;
  closeWindows(ctx.toolbox);
  ctx.state.quickViewCollecting = false;
  if (q.unavailable) {
    q.unavailable = false;
    q.count = 0;
    ctx.state.screenMode = kModeMakeEntries;
    return Next::kReload;
  }
  // From the next free row back to the row of the last entry: after 3 entries listRow goes from 5
  // to 4 and selection is 3, which puts record 1 on row 2.
  q.listRow -= 1;
  q.selection = q.count - 1;
  if (q.selection < 1) return leave(ctx);
  q.listRow = std::clamp(q.listRow, kFirstListRow, kLastListRow);
  drawStatusLine(ctx);
  drawHeader(ctx);
  drawHighlight(ctx, true);
  return browse(ctx);
}

Next returnToList(SearchContext ctx) {
  QuickViewState& q = ctx.quickView;
  if (q.count == 0 || q.listScreen.empty()) {
    ctx.state.screenMode = kModeMakeEntries;
    return Next::kReload;
  }
  closeWindows(ctx.toolbox);
  ctx.toolbox.restoreRectangle(kListScreen, q.listScreen);
  q.listScreen.clear();
  ctx.state.screenMode = kModeMakeEntries;
  // Only the selection is restored from a remembered value; listRow and viewOffset are used as
  // they stand and must still fit the saved screen.
  q.selection = q.rememberedSelection;
  drawStatusLine(ctx);
  drawHeader(ctx);
  drawHighlight(ctx, true);
  return browse(ctx);
}

void endQuickView(SearchContext ctx) {
  // A list already being browsed is no longer collecting, so it is left alone here and ends
  // through leave.
  if (!ctx.state.quickViewCollecting) return;
  discardList(ctx);
  ctx.quickView.capacityReached = false;
}

bool quickViewCollecting(const SearchContext& ctx) { return ctx.state.quickViewCollecting; }

}  // namespace vlm
