/*
 * Lets the user lay out a report on screen by placing catalog lines as items in a block wider than
 * the screen. Keys and clicks pass through a modal loop to handlers, which change the shared
 * report layout and a grid that records which item holds each cell. The layout says where items
 * should be and the grid prevents overlaps, so the two must change together. Screen row 1 is the
 * header, which puts block row r on screen row r + 1, and a sideways offset links screen and block
 * columns. Saving, or choosing another format, reloads everything from the file.
 */
#include "report/report_designer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/mouse_input.h"
#include "platform/keys.h"
#include "report/report_context.h"
#include "report/report_format_file.h"

namespace vlm {
namespace {

// What F1-F9 deliver while the designer runs: the main screen's characters.
constexpr int kFirstFunctionChar = kMainF1;
// Relies on the main screen's characters for F1 to F9 being consecutive codes.
constexpr char fkey(int n) { return static_cast<char>(kFirstFunctionChar + n - 1); }
constexpr char kCtrlT = 20;

constexpr int kGridColumns = 256;
// Paging by 40 goes 0, 40, up to 200 and then stops at 230 instead of 240.
constexpr int kMaxOffset = 230;
constexpr int kPageStep = 40;
constexpr int kLastCursorColumn = 79;
constexpr int kMaxWidth = 72;
constexpr int kClickSettleTicks = 4;
constexpr char kShade = static_cast<char>(177);
constexpr Rect kNoFormatRect{7, 5, 14, 74};

// What a handler asks of the loop: carry on, reload the format and redraw before the next input,
// or end the designer.
enum class Outcome { kStay, kRestart, kLeave };

class Designer {
 public:
  explicit Designer(ReportContext ctx)
      : ctx_(ctx),
        tb_(ctx.toolbox),
        layout_(ctx.reportLayout),
        normal_(Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack)),
        reverse_(Toolbox::makeAttribute(ctx.state.colours.textBack, ctx.state.colours.textFore)) {}

  Next run();

 private:
  const CatalogDescription& catalog() const { return ctx_.catalog; }
  size_t at(int item) const { return static_cast<size_t>(item); }
  int width(int item) const { return layout_.itemWidth[at(item)]; }
  int row(int item) const { return layout_.itemRow[at(item)]; }
  int column(int item) const { return layout_.itemColumn[at(item)]; }
  // With the longest block of 22 rows this is row 23, and the separator's row 24 falls on the
  // first label row.
  int lastBlockRow() const { return layout_.reportLength + 1; }  // on screen
  int separatorRow() const { return layout_.reportLength + 2; }

  void setUp();
  Outcome key(const std::string& k);
  Outcome click(int x, int y);

  // --- Drawing ---
  void drawAll();
  void drawRowOne();
  void drawPosition();
  void drawLabels();
  void drawItemLabel();
  void drawSeparator(int screenRow);
  void drawBlock();
  std::string itemText(int item) const;
  // Draws the item's text, or blanks its span, as far as it lies on the screen.
  void paintItem(int item, bool blank);
  bool visible(int item) const;

  // --- Items and the grid ---
  // Puts the item at a block row and column, unless it would run past column 254 or onto
  // another item: then it is not placed and the speaker beeps.
  void place(int item, int blockRow, int blockColumn);
  // Marks the cells of an item that lies in the block (the column after it included).
  void occupy(int item);
  void remove(int item);
  void nextItem(int step);

  // --- The actions ---
  void moveColumn(int step);
  void page(int step);
  void moveRow(int step);
  Outcome setWidth();
  Outcome setReportLength();
  Outcome chooseFormat();
  void clearAll();
  void deleteItem();
  Outcome toggleTitles();
  Outcome save();

  // Two characters typed at (row, column); nothing on ESC.
  std::optional<int> twoCharacters(int screenRow, int screenColumn);

  ReportContext ctx_;
  Toolbox& tb_;
  ReportLayout& layout_;
  int normal_;
  int reverse_;
  // Item numbers by block row (1-22) and block column (0-255); 0 is free.
  std::array<std::array<uint8_t, kGridColumns>, kReportItems + 1> grid_{};
  // Items on the grid (and on the screen when visible).
  std::array<bool, kReportItems + 1> onGrid_{};
  int cursorRow_ = 2;  // screen row
  int cursorColumn_ = 1;
  int offset_ = 0;
  int item_ = 1;
};

bool hasAnyLine(const CatalogDescription& c) {
  for (int i = 1; i <= kLineCount; ++i) {
    if (c.lineLength[static_cast<size_t>(i)] > 0) return true;
  }
  return false;
}

Next Designer::run() {
  if (!hasAnyLine(catalog())) {
    tb_.openPopup(kNoFormatRect);
    tb_.printAtPos(10, 10, "A CATALOG FORMAT MUST BE SETUP BEFORE A", kPopupAttribute);
    tb_.printAtPos(12, 10, "REPORT FORMAT CAN BE CREATED", kPopupAttribute);
    tb_.printAtPos(14, 10, " Push any key... ", kPopupAttribute);
    waitForKey(tb_);
    tb_.closePopup();
    return Next::kMainScreen;
  }

  // Made after the check above, so the function keys are reprogrammed only when the designer
  // really runs. The object must live as long as the loop.
  ProgrammedKeys keys(tb_.console().keyboard, mainScreenKeys());

  setUp();
  tb_.showPointer();
  // Adapts the designer to the modal loop. Being local to a member function, it may call the
  // designer's private methods.
  class Screen : public ModalScreen {
   public:
    explicit Screen(Designer& d) : d_(d) {}
    ModalAnswer ready() override {
      // A restart is only noted by the handler and carried out here, before the next input is
      // awaited, so the handler has finished with the old layout by then.
      if (outcome_ == Outcome::kRestart) {
        d_.setUp();
        d_.tb_.showPointer();
      }
      outcome_ = Outcome::kStay;
      d_.drawPosition();
      return kModalGoesOn;
    }
    ModalAnswer answer(const ModalEvent& e) override {
      if (e.isKey()) {
        outcome_ = d_.key(e.key);
      } else if (e.isPress(1)) {
        // The right button leaves, just as ESC does.
        outcome_ = Outcome::kLeave;
      } else {
        // The driver took the click's release first, so it reaches no screen the click opens.
        outcome_ = d_.click(e.x, e.y);
        // Waits briefly and then discards presses of both buttons made meanwhile, so a double
        // click doesn't act twice.
        d_.tb_.waitTicks(kClickSettleTicks);
        takePresses(d_.tb_, 0);
        takePresses(d_.tb_, 1);
      }
      return outcome_ == Outcome::kLeave ? modalDone(0) : kModalGoesOn;
    }

   private:
    Designer& d_;
    Outcome outcome_ = Outcome::kStay;
  } designer(*this);
  ModalRules rules;
  rules.rightButtonFirst = true;
  runModal(tb_, designer, rules);

  tb_.hidePointer();
  tb_.showCursor(false);
  return Next::kMainScreen;
}

// Starts afresh from the saved format, so layout changes not yet saved are lost. The grid is
// emptied before the load and filled from the loaded positions, where row 0 means the item isn't
// placed.
void Designer::setUp() {
  tb_.clearRectangle({1, 1, 25, 80}, normal_);
  grid_ = {};
  onGrid_ = {};
  loadReportFormat(ctx_);
  // Every item the file places occupies its cells, as it was saved.
  for (int i = 1; i <= kReportItems; ++i) {
    if (row(i) > 0) occupy(i);
  }
  cursorRow_ = 2;
  cursorColumn_ = 1;
  offset_ = 0;
  item_ = 1;
  if (item_ != kEntryNumberItem && catalog().lineLength[at(item_)] == 0) nextItem(1);
  drawAll();
}

// --- Drawing ---

void Designer::drawAll() {
  // The order matters for a block of 22 rows: the separator is drawn on row 24, and the labels,
  // drawn last, must cover it.
  drawBlock();
  drawSeparator(separatorRow());
  drawRowOne();
  drawLabels();
}

void Designer::drawRowOne() {
  tb_.printAtPos(1, 1, std::string(80, kShade), normal_);
  tb_.printAtPos(1, 10, " SET REPORT FORMAT ", normal_);
  // Both texts are 16 characters wide, so either one covers the other completely.
  tb_.printAtPos(1, 40, layout_.titlesOn == 1 ? " include titles " : "   no titles    ", normal_);
  drawPosition();
}

void Designer::drawPosition() {
  // Shows block positions, not screen positions: with an offset of 40, the cursor at screen row 2,
  // column 1 reads ROW 1, COL 41.
  tb_.printAtPos(1, 60, " ROW " + formatNumber(cursorRow_ - 1, "##") + " ", normal_);
  tb_.printAtPos(1, 71, " COL " + formatNumber(offset_ + cursorColumn_, "###") + " ", normal_);
  tb_.locate(cursorRow_, cursorColumn_);
  tb_.showCursor(true);
}

void Designer::drawLabels() {
  tb_.clearRectangle({24, 1, 25, 80}, normal_);
  tb_.printAtPos(24, 1, " F2 [                 ] ", reverse_);
  drawItemLabel();
  tb_.printAtPos(24, 26, " F3 - SET ", reverse_);
  tb_.printAtPos(24, 37, " F4 - SET LENGTH ", reverse_);
  tb_.printAtPos(24, 55, " F8 - CLEAR ", reverse_);
  tb_.printAtPos(24, 68, " F9 - DELETE ", reverse_);
  tb_.printAtPos(25, 1, " F5 - SAVE ", reverse_);
  tb_.printAtPos(25, 15, " F6 - RPRT LENGTH [ " + formatNumber(layout_.reportLength, "##") + " ] ",
                 reverse_);
  tb_.printAtPos(25, 42, " F7 - FORMAT [ " + fitText(catalog().reportFormatName, 8) + " ] ",
                 reverse_);
  tb_.printAtPos(25, 69, " F10 - EXIT ", reverse_);
}

void Designer::drawItemLabel() {
  tb_.printAtPos(
      24, 6,
      fitText(catalog().lineTitle[at(item_)], kTitleWidth) + " " + formatNumber(width(item_), "##"),
      reverse_);
}

void Designer::drawSeparator(int screenRow) {
  tb_.printAtPos(screenRow, 1, std::string(80, kShade), normal_);
}

void Designer::drawBlock() {
  tb_.clearRectangle({2, 1, lastBlockRow(), 80}, normal_);
  for (int i = 1; i <= kReportItems; ++i) {
    if (onGrid_[at(i)]) paintItem(i, false);
  }
}

// Stars show how far an item reaches beyond its title: AUTHOR at width 10 gives "AUTHOR****", and
// at width 4 "AUTH".
std::string Designer::itemText(int item) const {
  std::string title = catalog().lineTitle[at(item)];
  if (item == kEntryNumberItem) title = std::string(kEntryNumberTitle);
  // For a title of blanks the search finds nothing and returns npos. Adding 1 wraps it to 0, so
  // the whole title is erased and the item shows as stars only.
  title.erase(title.find_last_not_of(' ') + 1);
  auto w = static_cast<size_t>(std::max(0, width(item)));
  if (title.size() >= w) return title.substr(0, w);
  return title + std::string(w - title.size(), '*');
}

bool Designer::visible(int item) const {
  int c = column(item), w = width(item);
  // Slightly generous at both edges: an item that only touches one passes here, and paintItem then
  // finds no text left to print.
  return !(c + w < offset_ || c > offset_ + 80);
}

void Designer::paintItem(int item, bool blank) {
  if (!visible(item)) return;
  int c = column(item), w = width(item);
  std::string t = blank ? std::string(static_cast<size_t>(w), ' ') : itemText(item);
  int screenColumn = 1;
  std::string part;
  if (c <= offset_) {
    // Part of the item lies left of the screen. With offset 40, an item at column 35 loses its
    // first 6 characters, and the seventh, in block column 41, lands in screen column 1.
    auto skip = static_cast<size_t>(offset_ - c + 1);
    if (skip < t.size()) part = t.substr(skip);
  } else if (c + w >= offset_ + 80) {
    // Cut at the right edge: with offset 40, an item of width 10 at column 115 starts in screen
    // column 75 and shows 5 characters.
    screenColumn = c - offset_;
    part = t.substr(0, static_cast<size_t>(offset_ + 80 - c));
  } else {
    screenColumn = c - offset_;
    part = t;
  }
  // Nothing runs past the last column the cursor reaches.
  part = part.substr(0, static_cast<size_t>(std::max(0, kLastCursorColumn + 1 - screenColumn)));
  if (!part.empty()) tb_.printAtPos(row(item) + 1, screenColumn, part, normal_);
}

// --- Items and the grid ---

void Designer::place(int item, int blockRow, int blockColumn) {
  // The position is stored before the test because liesInBlock reads it from the layout. The item
  // must already be off the grid, or its own cells would count as taken.
  layout_.itemRow[at(item)] = static_cast<int16_t>(blockRow);
  layout_.itemColumn[at(item)] = static_cast<int16_t>(blockColumn);
  bool fits = liesInBlock(layout_, item);
  // The bounds result is tested before each grid access, so cells are read only for an item inside
  // the block. The column after the item must be free too: width 5 at column 10 needs columns 10
  // to 15.
  for (int c = blockColumn; fits && c <= blockColumn + width(item); ++c) {
    fits = grid_[at(blockRow)][static_cast<size_t>(c)] == 0;
  }
  if (!fits) {
    // A refused item ends up unplaced and doesn't go back to where it was. Row 0 marks this in the
    // layout.
    layout_.itemRow[at(item)] = 0;
    layout_.itemColumn[at(item)] = 0;
    tb_.beep();
    return;
  }
  occupy(item);
  paintItem(item, false);
}

void Designer::occupy(int item) {
  // Marks width + 1 cells, which keeps at least one blank column between neighbours on a row.
  for (int c = column(item); c <= column(item) + width(item); ++c) {
    grid_[at(row(item))][static_cast<size_t>(c)] = static_cast<uint8_t>(item);
  }
  onGrid_[at(item)] = true;
}

// Takes the item off the grid and the screen but leaves its row and column in the layout, so
// callers can place it again or clear them. Call it before changing the width or position, since
// both are used to find and blank the old text.
void Designer::remove(int item) {
  if (!onGrid_[at(item)]) return;
  for (auto& cell : grid_[at(row(item))]) {
    if (cell == item) cell = 0;
  }
  onGrid_[at(item)] = false;
  paintItem(item, true);
}

// Steps in either direction with wraparound and skips lines without a length. The entry number
// item always qualifies, so the search finds something within one round.
void Designer::nextItem(int step) {
  for (int tries = 0; tries < kReportItems; ++tries) {
    item_ += step;
    if (item_ > kReportItems) item_ = 1;
    if (item_ < 1) item_ = kReportItems;
    if (item_ == kEntryNumberItem || catalog().lineLength[at(item_)] > 0) break;
  }
  drawItemLabel();
}

// --- Keys and clicks ---

Outcome Designer::key(const std::string& k) {
  // Arrow keys arrive as extended keys. Function keys arrive as single characters, because run()
  // programmed them so, and are handled further down.
  if (key::isExtended(k)) {
    switch (key::scanOf(k)) {
      case key::kRight:
        moveColumn(1);
        break;
      case key::kLeft:
        moveColumn(-1);
        break;
      case key::kCtrlRight:
        page(1);
        break;
      case key::kCtrlLeft:
        page(-1);
        break;
      case key::kUp:
        moveRow(-1);
        break;
      case key::kDown:
        moveRow(1);
        break;
      default:
        break;
    }
    return Outcome::kStay;
  }
  char c = k[0];
  switch (c) {
    case key::kEnter:
      // Goes to the first screen column of the next row. The sideways offset stays as it is.
      cursorColumn_ = 1;
      moveRow(1);
      return Outcome::kStay;
    case key::kEsc:
      return Outcome::kLeave;
    case kCtrlT:
      return toggleTitles();
    default:
      break;
  }
  if (c == fkey(1)) nextItem(-1);
  if (c == fkey(2)) nextItem(1);
  if (c == fkey(3)) {
    // The item is lifted first, so it can move to a place that overlaps its old one.
    remove(item_);
    place(item_, cursorRow_ - 1, offset_ + cursorColumn_);
  }
  if (c == fkey(4)) return setWidth();
  if (c == fkey(5)) return save();
  if (c == fkey(6)) return setReportLength();
  if (c == fkey(7)) return chooseFormat();
  if (c == fkey(8)) clearAll();
  if (c == fkey(9)) deleteItem();
  return Outcome::kStay;
}

Outcome Designer::click(int x, int y) {
  // Turns pixels into text cells of 8 by 8, counted from 1. A click on a label is passed on as
  // that label's key, so mouse and keyboard share the same handlers.
  int r = y / 8 + 1, c = x / 8 + 1;
  if (r == 24 && c <= 78) {
    if (c <= 24) return key(std::string(1, fkey(2)));
    if (c <= 35) return key(std::string(1, fkey(3)));
    if (c <= 53) return key(std::string(1, fkey(4)));
    if (c <= 66) return key(std::string(1, fkey(8)));
    return key(std::string(1, fkey(9)));
  }
  if (r == 25 && c <= 79) {
    if (c <= 13) return key(std::string(1, fkey(5)));
    if (c <= 40) return key(std::string(1, fkey(6)));
    if (c <= 67) return key(std::string(1, fkey(7)));
    return Outcome::kLeave;
  }
  // Clicks outside the block move the cursor to the nearest cell in it: one on the header row goes
  // to screen row 2.
  cursorRow_ = std::clamp(r, 2, lastBlockRow());
  cursorColumn_ = std::clamp(c, 1, kLastCursorColumn);
  return Outcome::kStay;
}

void Designer::moveColumn(int step) {
  int c = cursorColumn_ + step;
  // Stepping off the right edge pages by 40 and puts the cursor in column 40. From offset 0,
  // column 79 this gives 40 + 40, so the cursor arrives at block column 80, the next one. Going
  // left from offset 40, column 1 arrives at 40 in the same way.
  if (c > kLastCursorColumn && offset_ < kMaxOffset) {
    page(1);
  } else if (c < 1 && offset_ > kPageStep - 1) {
    page(-1);
  } else {
    cursorColumn_ = std::clamp(c, 1, kLastCursorColumn);
  }
}

void Designer::page(int step) {
  offset_ = std::clamp(offset_ + step * kPageStep, 0, kMaxOffset);
  cursorColumn_ = kPageStep;
  // Only the block depends on the offset, so the labels and the separator needn't be redrawn.
  drawBlock();
}

void Designer::moveRow(int step) {
  // Wraps within the block: with a report length of 10 the cursor runs over screen rows 2 to 11.
  cursorRow_ += step;
  if (cursorRow_ > lastBlockRow()) cursorRow_ = 2;
  if (cursorRow_ < 2) cursorRow_ = lastBlockRow();
}

// The second character ends the entry by itself, and ENTER ends it earlier. Full stops and control
// characters are ignored, but letters are accepted, so callers must clamp the number they get.
std::optional<int> Designer::twoCharacters(int screenRow, int screenColumn) {
  std::string typed;
  tb_.printAtPos(screenRow, screenColumn, "  ", reverse_);
  while (typed.size() < 2) {
    tb_.locate(screenRow, screenColumn + static_cast<int>(typed.size()));
    std::string k = waitForKey(tb_);
    if (key::isExtended(k) || k.empty()) continue;
    auto c = static_cast<unsigned char>(k[0]);
    if (c == key::kEsc) return std::nullopt;
    if (c == key::kEnter) break;
    if (c == '.' || c < 32 || c > 126) continue;
    tb_.printAtPos(screenRow, screenColumn + static_cast<int>(typed.size()), k.substr(0, 1),
                   reverse_);
    typed += static_cast<char>(c);
  }
  double value = readLeadingNumber(typed);
  return static_cast<int>(value);
}

Outcome Designer::setWidth() {
  int c = column(item_);
  if (c < offset_ || c > offset_ + 80) return Outcome::kStay;
  std::optional<int> typed = twoCharacters(24, 21);
  // ESC here leaves the whole designer, not just the entry.
  if (!typed) return Outcome::kLeave;
  int w = std::clamp(*typed, 1, kMaxWidth);
  // The second limit depends on the line and on whether titles are included, so the width stored
  // may be smaller than the one typed.
  w = std::min(w, widestItem(item_, layout_.titlesOn, catalog()));
  if (onGrid_[at(item_)]) {
    // The row is kept aside, as the column was above, because place() gets both anew. The old text
    // is blanked at its old width before the new width is stored. If the wider item now meets a
    // neighbour, place() beeps and leaves it unplaced.
    int r = row(item_);
    remove(item_);
    layout_.itemWidth[at(item_)] = static_cast<int16_t>(w);
    place(item_, r, c);
  } else {
    layout_.itemWidth[at(item_)] = static_cast<int16_t>(w);
  }
  drawItemLabel();
  return Outcome::kStay;
}

Outcome Designer::setReportLength() {
  std::optional<int> typed = twoCharacters(25, 35);
  if (!typed) return Outcome::kLeave;
  int length = std::clamp(*typed, 1, kMaxReportLength);
  // A separator under a block of 22 rows lay under the labels of row 24.
  if (separatorRow() < 24) tb_.clearRectangle({separatorRow(), 1, separatorRow(), 80}, normal_);
  // The old separator had to be cleared before this line, since its row is worked out from the
  // report length.
  layout_.reportLength = static_cast<int16_t>(length);
  for (int i = 1; i <= kReportItems; ++i) {
    // Items below the new end leave the grid. Going from 20 rows to 10 takes off those on rows 11
    // to 20.
    if (onGrid_[at(i)] && row(i) > length) remove(i);
  }
  // Keeps the cursor inside the shorter block. The labels are drawn last, to show the new length
  // and to cover a separator on row 24.
  cursorRow_ = std::min(cursorRow_, lastBlockRow());
  drawSeparator(separatorRow());
  drawLabels();
  return Outcome::kStay;
}

Outcome Designer::chooseFormat() {
  // Without a chooser attached, F7 does nothing.
  if (ctx_.report.formatChooser == nullptr) return Outcome::kStay;
  tb_.showCursor(false);
  Next n = ctx_.report.formatChooser->chooseReportFormat();
  // Any answer but the main screen restarts the designer, which loads the format now current.
  return n == Next::kMainScreen ? Outcome::kLeave : Outcome::kRestart;
}

// Unplaces all items but keeps their widths. The saved format is unchanged until the layout is
// saved.
void Designer::clearAll() {
  for (int i = 1; i <= kReportItems; ++i) {
    layout_.itemRow[at(i)] = 0;
    layout_.itemColumn[at(i)] = 0;
  }
  grid_ = {};
  onGrid_ = {};
  drawBlock();
}

void Designer::deleteItem() {
  // An item outside the visible part isn't deleted, so nothing disappears without the user seeing
  // it.
  if (!onGrid_[at(item_)] || !visible(item_)) return;
  remove(item_);
  // The position is cleared only after remove(), which needs the row to find the item's cells.
  layout_.itemRow[at(item_)] = 0;
  layout_.itemColumn[at(item_)] = 0;
}

Outcome Designer::toggleTitles() {
  layout_.titlesOn = layout_.titlesOn == 1 ? 0 : 1;
  // Every item grows or shrinks by the room for a title, and correctedWidth then fits each to what
  // its line allows.
  int change = layout_.titlesOn == 1 ? kTitleColumns : -kTitleColumns;
  for (int i = 1; i <= kReportItems; ++i) {
    layout_.itemWidth[at(i)] = correctedWidth(i, width(i) + change, layout_.titlesOn, catalog());
  }
  // Widths have changed but the grid still has the old ones. Saving asks for a restart, which
  // rebuilds the grid from the file.
  return save();
}

Outcome Designer::save() {
  tb_.printAtPos(23, 69, " SAVING... ", normal_);
  saveReportFormat(ctx_);
  // Reading the format back shows the user the layout as it was stored.
  return Outcome::kRestart;
}

}  // namespace

// The designer lasts for this call only. The layout it edits belongs to the context and outlives
// it.
Next reportFormatDesigner(ReportContext ctx) {
  Designer designer(ctx);
  return designer.run();
}

}  // namespace vlm
