/*
 * Keeps an entry's characters on the screen, its editing grid and the edit position in step.
 * drawForm lays out empty fields and loadEntry fills them from the record buffer; the typing and
 * deleting handlers then change a screen cell and its grid cell together. Cursor moves change
 * editRow or editColumn first and then have the limit helpers pull the position back into the
 * field. Functions take the context by value, yet their changes last because its members refer to
 * shared state. Handlers return a Next that tells the key loop how to go on.
 */
#include "catalog/entry_screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/entry_actions.h"
#include "catalog/entry_context.h"
#include "editors/memo_open.h"
#include "frame/fields/editing_keys.h"
#include "frame/fields/field_input.h"
#include "frame/fields/fields.h"
#include "frame/screen_rows.h"
#include "frame/state/menu_keys.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/state/request_codes.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "platform/keys.h"
#include "utilities/colour_settings.h"

namespace vlm {
namespace {

constexpr char kRuleChar = static_cast<char>(205);
// Doubles as a sentinel: deleteCharacter reads it back from the screen as an empty cell. Stored
// text cannot be mistaken for it, since shownCharacter turns code 177 into a space.
constexpr char kEmptyField = static_cast<char>(177);
constexpr char kLeftMarker = static_cast<char>(17);
constexpr char kIndexMarker = static_cast<char>(15);
constexpr char kTextEndMarker = static_cast<char>(16);
constexpr char kValueEndMarker = static_cast<char>(240);

int attr(int fore, int back) { return Toolbox::makeAttribute(fore, back); }

// Returns 0 for a line number off the form as well as for a length out of range, so callers may
// pass a line computed from any edit row and take 0 to mean that there is no field.
int lengthOf(const EntryContext& ctx, int line) {
  if (line < 1 || line > kLineCount) return 0;
  int n = ctx.catalog.lineLength[static_cast<size_t>(line)];
  return n >= 1 && n <= kMaxLineLength ? n : 0;
}

bool anyLine(const EntryContext& ctx) {
  for (int n = 1; n <= kLineCount; ++n) {
    if (lengthOf(ctx, n) > 0) return true;
  }
  return false;
}

int editLine(const EntryContext& ctx) { return ctx.entry.editRow - 2; }
int editLength(const EntryContext& ctx) { return lengthOf(ctx, editLine(ctx)); }
// Positions count from 1, as the grid's columns do: screen column 16 is position 1.
int editPosition(const EntryContext& ctx) { return ctx.entry.editColumn - 15; }

void beep(EntryContext ctx) {
  if (ctx.state.beepOn) ctx.toolbox.beep();
}

// The beep comes on reaching the first column, not just on passing it: Left from column 17 gives
// 16, which is below 17.
void leftLimit(EntryContext ctx) {
  if (ctx.entry.editColumn < kFieldColumn + 1) {
    ctx.entry.editColumn = kFieldColumn;
    beep(ctx);
  }
}

void rightLimit(EntryContext ctx) {
  // The last position of the field: a length of 20 ends at column 35. The cursor may rest there
  // without a beep.
  int end = 15 + editLength(ctx);
  if (ctx.entry.editColumn > end) {
    ctx.entry.editColumn = end;
    beep(ctx);
  }
}

// The character kept for a stored byte: control codes and the graphics codes above 175
// (other than the Greek and mathematical ones, 224-253) are shown and kept as spaces.
constexpr std::array<char, 256> kShownCharacter = [] {
  std::array<char, 256> shown{};
  for (int code = 0; code < 256; ++code) {
    bool kept = code >= 32 && (code <= 175 || (code >= 224 && code <= 253));
    shown[static_cast<size_t>(code)] = kept ? static_cast<char>(code) : ' ';
  }
  return shown;
}();
// The cast matters where char is signed: a code above 127 would otherwise index the table with a
// negative number.
char shownCharacter(char c) { return kShownCharacter[static_cast<unsigned char>(c)]; }

std::string& cell(EntryContext ctx, int line, int position) {
  return ctx.entry.grid[static_cast<size_t>(line)][static_cast<size_t>(position)];
}

// Moves the line by one in the given direction, skipping lines without a length.
int stepLine(const EntryContext& ctx, int line, int direction) {
  // kLineCount steps visit each line once and come back to the start, so a form with a single
  // field stays on it and the loop ends even when no line has a length.
  for (int i = 0; i < kLineCount; ++i) {
    line += direction;
    if (line > kLineCount) line = 1;
    if (line < 1) line = kLineCount;
    if (lengthOf(ctx, line) > 0) return line;
  }
  return line;
}

void keepColumnInLine(EntryContext ctx, bool enter) {
  if (enter) {
    ctx.entry.editColumn = kFieldColumn;
    return;
  }
  // Shortens silently, unlike rightLimit: going from column 43 to a line of length 10 puts the
  // cursor on column 25 without a beep.
  int end = 15 + editLength(ctx);
  if (ctx.entry.editColumn > end) ctx.entry.editColumn = end;
}

// Goes to the cell after the first space at or right of the cursor. In "THE BIG" from position 1
// the space is at 4, so the cursor lands on position 5, column 20. Without a space it stays; a
// space in the last cell would lead past the field, and rightLimit brings it back.
void nextWord(EntryContext ctx) {
  int line = editLine(ctx);
  int length = editLength(ctx);
  for (int p = editPosition(ctx); p >= 1 && p <= length; ++p) {
    if (cell(ctx, line, p) == " ") {
      ctx.entry.editColumn = 15 + p + 1;
      break;
    }
  }
  rightLimit(ctx);
}

void previousWord(EntryContext ctx) {
  // Position 3 at least, so that the scan below, which begins two cells to the left, has position
  // 1 to look at.
  if (ctx.entry.editColumn < 18) ctx.entry.editColumn = 18;
  int line = editLine(ctx);
  int found = 1;
  // Beginning two cells back skips the space just before the current word. In "THE BIG CAT" from
  // the C at position 9 the scan starts at 7, meets the space at 4 and stops the cursor at 5. With
  // no space found it goes to position 1.
  for (int p = editPosition(ctx) - 2; p >= 1; --p) {
    if (p < kGridPositions && cell(ctx, line, p) == " ") {
      found = p + 1;
      break;
    }
  }
  ctx.entry.editColumn = 15 + found;
  leftLimit(ctx);
}

// Del: the rest of the line moves one to the left; the screen is the source, so the empty
// pattern that moves in is kept as a space.
void deleteCharacter(EntryContext ctx) {
  Toolbox& tb = ctx.toolbox;
  int row = ctx.entry.editRow;
  int line = editLine(ctx);
  int length = editLength(ctx);
  int pos = editPosition(ctx);
  // cell() does not check its indexes, so a cursor outside the field is turned away before the
  // grid is touched.
  if (length == 0 || pos < 1 || pos > length) return;
  // Works from left to right, so each character is read before it is overwritten. On the last
  // position the loop does not run and that cell is just emptied below.
  for (int p = pos; p < length; ++p) {
    std::string ch = tb.readScreenText(row, 15 + p + 1, 1);
    tb.printAtPos(row, 15 + p, ch, kKeepAttribute);
    cell(ctx, line, p) = ch[0] == kEmptyField ? std::string(" ") : ch;
  }
  tb.printAtPos(row, 15 + length, std::string(1, kEmptyField), kKeepAttribute);
  cell(ctx, line, length) = " ";
}

}  // namespace

void placeEditCursor(EntryContext ctx) {
  ctx.toolbox.locate(ctx.entry.editRow, ctx.entry.editColumn);
}

void drawForm(EntryContext ctx) {
  Toolbox& tb = ctx.toolbox;
  const ColourRoles& c = ctx.state.colours;
  int normal = attr(c.textFore, c.textBack);
  int accent = attr(c.accentFore, c.textBack);
  tb.printAtPos(2, 1, std::string(20, kRuleChar), attr(c.frameFore, 0));
  int first = 0;
  for (int n = 1; n <= kLineCount; ++n) {
    int length = lengthOf(ctx, n);
    if (length == 0) continue;
    if (first == 0) first = n;
    int row = n + 2;
    int code = ctx.catalog.lineCode[static_cast<size_t>(n)];
    tb.printAtPos(row, 1, fitText(ctx.catalog.lineTitle[static_cast<size_t>(n)], kTitleWidth),
                  normal);
    tb.printAtPos(row, 15, std::string(1, kLeftMarker), accent);
    tb.printAtPos(row, kFieldColumn, std::string(static_cast<size_t>(length), kEmptyField), normal);
    tb.printAtPos(row, kFieldColumn + length,
                  std::string(1, code > kCodeIndexedText ? kValueEndMarker : kTextEndMarker),
                  accent);
    // The index marker replaces the left marker just drawn in column 15, so it has to come second.
    if (code == kCodeIndexedText || code == kCodeIndexedValue) {
      tb.printAtPos(row, 15, std::string(1, kIndexMarker), accent);
    }
  }
  ctx.entry.editRow = first == 0 ? kFirstFormRow : first + 2;
  ctx.entry.editColumn = kFieldColumn;
  // The grid holds what the form shows: nothing yet.
  ctx.entry.clearGrid();
  ctx.entry.newEntryMemo = 0;
}

void loadEntry(EntryContext ctx, int32_t n, bool recordRead) {
  Toolbox& tb = ctx.toolbox;
  const ColourRoles& c = ctx.state.colours;
  int normal = attr(c.textFore, c.textBack);
  int rule = attr(c.frameFore, 0);
  if (n < 1) n = 1;
  OpenCatalog& files = ctx.catalogFiles;
  // Entry n is kept in record n + 1: entry 1 is read from record 2.
  if (!recordRead) files.entriesFile().read(static_cast<int64_t>(n) + 1);
  const RecordBuffer& record = files.entryBuffer();
  const CatalogDescription& layout = files.layout();
  ctx.catalog.currentEntry = n;

  static constexpr std::string_view kNoInformation = " NO INFORMATION ENTERED. ";
  tb.printAtPos(24, 69, std::string_view("           "), normal);
  tb.printAtPos(2, 59, "     LOADING...      ", rule);
  // Wipes the " DELETED " of an earlier entry. It starts at column 6 because " INS " occupies
  // columns 1 to 5 and must stay.
  tb.printAtPos(2, 6, std::string(14, kRuleChar), rule);
  ctx.entry.displayText[0].clear();
  // Lines that hold no value keep this 0; without it they would show the number of the entry
  // loaded before.
  ctx.entry.displayValue.fill(0);

  int status = wholeNumber(entryNumber(record, layout, 0));
  // An empty record gets the notice, but its lines are still loaded below, so the grid does not
  // keep the previous entry's text.
  if (status < 1 || status > 10) {
    tb.printAtPos(24, 1, kNoInformation, normal);
  } else {
    // The notice of an earlier empty record must not stay under an entry that has data.
    if (tb.screenTextIs(24, 1, kNoInformation)) {
      // Blanked after checking that the notice is really there, so other text on row 24 is left
      // alone.
      tb.printAtPos(24, 1, std::string_view("                         "), normal);
    }
    if (status == kStatusDeleted) tb.printAtPos(2, 6, " DELETED ", rule);
  }

  int reverse = attr(c.textBack, c.textFore);
  size_t offset = 0;  // where the line's text begins in the record
  for (int line = 1; line <= kLineCount; ++line) {
    std::string& text = ctx.entry.displayText[static_cast<size_t>(line)];
    offset += static_cast<size_t>(layout.lineLength[static_cast<size_t>(line - 1)]);
    int length = lengthOf(ctx, line);
    if (length == 0) {
      text.clear();
      continue;
    }
    // The line as stored, exactly its length (bytes past the end of the record are spaces).
    text.assign(static_cast<size_t>(length), ' ');
    // The width shown comes from ctx.catalog, the bytes from the open file's layout. Where the
    // layout's line is shorter the rest stays spaces, and a negative length counts as 0 instead of
    // becoming a huge size.
    size_t stored = static_cast<size_t>(
        std::max<int>(0, std::min(layout.lineLength[static_cast<size_t>(line)], length)));
    // Also keeps record.size() - offset from wrapping round when a line begins past the end of the
    // record.
    if (offset < record.size()) {
      std::memcpy(text.data(), record.data() + offset, std::min(stored, record.size() - offset));
    }
    char* shown = text.data();
    auto& cells = ctx.entry.grid[static_cast<size_t>(line)];
    // One pass cleans the text and fills the grid, so displayText, grid and screen hold the same
    // characters. Text counts from 0 and grid cells from 1.
    for (size_t p = 1; p <= static_cast<size_t>(length); ++p) {
      char ch = shownCharacter(shown[p - 1]);
      shown[p - 1] = ch;
      // A cell holds one character: it is overwritten in place.
      std::string& at = cells[p];
      if (at.size() == 1) {
        at[0] = ch;
      } else {
        at.assign(1, ch);
      }
    }
    tb.printAtPos(line + 2, kFieldColumn, text, reverse);
    int code = ctx.catalog.lineCode[static_cast<size_t>(line)];
    if (code == kCodeValue || code == kCodeIndexedValue) {
      ctx.entry.displayValue[static_cast<size_t>(line)] = readLeadingNumber(text);
    }
  }
  int32_t memo = wholeNumber(entryNumber(record, layout, kMemoField));
  if (memo >= 1) tb.printAtPos(24, 70, " SEE MEMO ", attr(c.textFore, c.memoBack));
  drawModeLabel(ctx);
  // Comes last, when displayText and displayValue hold the new entry. The totals link may be null.
  if (ctx.entryScreenLinks.totals != nullptr) ctx.entryScreenLinks.totals->addShownEntry();
}

void drawInsertIndicator(EntryContext ctx) {
  const ColourRoles& c = ctx.state.colours;
  // Nothing is erased here when the flag is off.
  if (ctx.entry.insertFlag == 1) ctx.toolbox.printAtPos(2, 1, " INS ", attr(c.frameFore, 0));
}

void nextLine(EntryContext ctx, bool enter) {
  if (!anyLine(ctx)) return;
  int line = editLine(ctx);
  if (line < 0 || line > kLineCount) line = 0;
  ctx.entry.editRow = stepLine(ctx, line, +1) + 2;
  keepColumnInLine(ctx, enter);
}

void previousLine(EntryContext ctx) {
  if (!anyLine(ctx)) return;
  int line = editLine(ctx);
  if (line < 1 || line > kLineCount) line = 1;
  ctx.entry.editRow = stepLine(ctx, line, -1) + 2;
  keepColumnInLine(ctx, false);
}

Next handleEntryKey(EntryContext ctx, int scanCode) {
  using namespace key;
  switch (editKeyOf(scanCode)) {
    case EditKey::kUp:
      previousLine(ctx);
      return Next::kKeyLoop;
    case EditKey::kDown:
      nextLine(ctx, false);
      return Next::kKeyLoop;
    case EditKey::kLeft:
      ctx.entry.editColumn -= 1;
      leftLimit(ctx);
      return Next::kKeyLoop;
    case EditKey::kRight:
      ctx.entry.editColumn += 1;
      rightLimit(ctx);
      return Next::kKeyLoop;
    case EditKey::kHome:
      ctx.entry.editColumn = kFieldColumn;
      return Next::kKeyLoop;
    case EditKey::kEnd:
      // Goes to the end of the field, not of the text: a length of 20 gives column 35.
      ctx.entry.editColumn = 15 + editLength(ctx);
      return Next::kKeyLoop;
    case EditKey::kWordRight:
      nextWord(ctx);
      return Next::kKeyLoop;
    case EditKey::kWordLeft:
      previousWord(ctx);
      return Next::kKeyLoop;
    case EditKey::kInsert:
      // The colour module keeps the insert flag and its indicator.
      runColourModule(ctx, kInsertIndicatorCode);
      return Next::kKeyLoop;
    case EditKey::kDelete:
      deleteCharacter(ctx);
      return Next::kKeyLoop;
    case EditKey::kNone:
      break;
  }
  switch (scanCode) {
    case kCtrlPgDn:
      return showPicture(ctx);
    case kPgDn:
      return openMemo(ctx);
    case kAltF3:
      return copyLineFromPrevious(ctx);
    default:
      break;
  }
  // Must stand before the macro test: a menu key whose scan code lies in those ranges would
  // otherwise play a macro.
  if (menuOfAltScan(scanCode) >= 0) return Next::kKeyLoop;  // the key loop opens the menus
  if ((scanCode >= 16 && scanCode <= 50) || (scanCode >= kAlt1 && scanCode <= kAlt0)) {
    return playMacro(ctx, scanCode);
  }
  return Next::kKeyLoop;
}

Next typeCharacter(EntryContext ctx, const std::string& keyText) {
  if (keyText.size() != 1) return Next::kKeyLoop;
  int code = static_cast<unsigned char>(keyText[0]);
  if (code > kMainF1) return Next::kKeyLoop;
  int length = editLength(ctx);
  if (length == 0) return Next::kKeyLoop;  // no field under the cursor
  Toolbox& tb = ctx.toolbox;
  const ColourRoles& c = ctx.state.colours;
  int row = ctx.entry.editRow;
  int line = editLine(ctx);
  // Brings the cursor back to the last position before pos is taken, so that pos cannot exceed the
  // length when it indexes the grid.
  rightLimit(ctx);
  int pos = editPosition(ctx);
  if (pos < 1) {
    ctx.entry.editColumn = kFieldColumn;
    pos = 1;
  }
  // Insert mode pushes the rest one cell right and drops the last character. In a field of 5
  // holding ABCDE, X typed at position 2 reads back BCD, prints it at 3 to 5 and leaves AXBCD. On
  // the last position there is nothing to move.
  if (ctx.entry.insertFlag == 1 && pos < length) {
    std::string rest = tb.readScreenText(row, 15 + pos, length - pos);
    tb.printAtPos(row, 15 + pos + 1, rest, kKeepAttribute);
    // Runs from the right end so that each cell is copied before it is overwritten.
    for (int p = length; p > pos; --p) cell(ctx, line, p) = cell(ctx, line, p - 1);
  }
  tb.printAtPos(row, ctx.entry.editColumn, keyText, attr(c.textFore, c.fieldBack));
  cell(ctx, line, pos) = keyText;
  ctx.entry.editColumn += 1;
  // After the last position the cursor stays there with a beep, and the next character replaces
  // the one just typed.
  rightLimit(ctx);
  return Next::kKeyLoop;
}

Next enterKey(EntryContext ctx) {
  nextLine(ctx, true);
  return Next::kKeyLoop;
}

// Blanks the cell to the left without closing the gap, in insert mode too. In the first column
// leftLimit puts the cursor back on column 16, and that cell is the one blanked.
Next backspaceKey(EntryContext ctx) {
  ctx.entry.editColumn -= 1;
  leftLimit(ctx);
  if (editLength(ctx) > 0) {
    const ColourRoles& c = ctx.state.colours;
    ctx.toolbox.printAtPos(ctx.entry.editRow, ctx.entry.editColumn, " ",
                           attr(c.textFore, c.fieldBack));
    cell(ctx, editLine(ctx), editPosition(ctx)) = " ";
  }
  return Next::kRedrawKeyBar;
}

Next tabKey(EntryContext ctx) {
  // Five columns on within the same line, not to the next field. With a length of 8, column 21
  // becomes 26 and is pulled back to 23.
  ctx.entry.editColumn += 5;
  rightLimit(ctx);
  return Next::kKeyLoop;
}

Next clickForm(EntryContext ctx, int row, int column) {
  if (!anyLine(ctx)) return Next::kKeyLoop;
  // A click on the title moves to the field's start here; one right of the field is brought back
  // by nextLine, once the line is known.
  ctx.entry.editColumn = column;
  leftLimit(ctx);
  // The line above the click; the next-line rule then lands on the clicked line or the
  // next one that has a length.
  int above = row - 3;
  if (above < 0) above = 0;
  if (above > kLineCount) above = kLineCount;
  ctx.entry.editRow = above + 2;
  nextLine(ctx, false);
  return Next::kKeyLoop;
}

// Nothing is saved on the way: text typed into the fields gives way to the stored entry. At entry
// 1 the same entry is loaded again.
Next previousEntry(EntryContext ctx) {
  int32_t n = ctx.catalog.currentEntry - 1;
  if (n < 1) n = 1;
  loadEntry(ctx, n);
  drawEntryNumber(ctx);
  return Next::kRedrawKeyBar;
}

Next nextEntry(EntryContext ctx) {
  int32_t n = ctx.catalog.currentEntry + 1;
  if (n > ctx.catalog.entryCount) n = ctx.catalog.entryCount;
  // Must follow the upper limit: with no entries the count of 0 would otherwise be the result.
  if (n < 1) n = 1;
  loadEntry(ctx, n);
  drawEntryNumber(ctx);
  return Next::kRedrawKeyBar;
}

namespace {

// "ENTRY NUMBER TO EDIT:": asked again for a number below 1, and after a number beyond the
// entries once a key says the message was read. Done with the number, or 0 for ESC.
class EntryNumberQuestion : public FieldSequence {
 public:
  // Asking at once gives field_ its editor before runModal can call field(), which dereferences it
  // unchecked.
  explicit EntryNumberQuestion(EntryContext ctx) : ctx_(ctx) { ask(); }

 private:
  // Opens one popup each time. fieldEnded closes it before asking again and goToEntry closes the
  // last, so the opens and closes balance.
  void ask() {
    Toolbox& tb = ctx_.toolbox;
    const ColourRoles& c = ctx_.state.colours;
    tb.openPopup(kMessageRect);
    tb.printAtPos(14, 29, "[ ALT-C TO CLEAR ]", attr(c.textBack, c.textFore));
    tb.printAtPos(10, 20, "ENTRY NUMBER TO EDIT: ", 7);
    value_ = 0;
    openField();
  }

  void openField() {
    const ColourRoles& c = ctx_.state.colours;
    ctx_.toolbox.locate(10, 42);
    field_.emplace(ctx_.toolbox, value_, 7, 0, attr(c.textBack, c.textFore), ctx_.lockIndicators);
  }

  ModalScreen& field() override { return *field_; }

  // Returns true to end the question with *result set, false to go on with the field newly opened.
  bool fieldEnded(int exitCode, int* result) override {
    value_ = field_->finish();
    if (exitCode == kFieldCancelled) {
      *result = 0;
      return true;
    }
    // Numbers below 1 are asked again in the same popup; 0 as a result is kept for ESC, which
    // goToEntry tests for.
    if (value_ < 1) {
      openField();
      return false;
    }
    Toolbox& tb = ctx_.toolbox;
    int32_t count = ctx_.catalog.entryCount;
    tb.printAtPos(10, 48, formatNumber(value_, "########,"), 7);
    if (value_ <= count) {
      *result = wholeNumber(value_);
      return true;
    }
    tb.printAtPos(9, 15, "The number entered is greater than the", 7);
    // The number shown at column 48 reaches column 56.
    tb.printAtPos(10, 40, std::string(17, ' '), 7);
    tb.printAtPos(10, 15, "total number of entries (" + formatNumber(count, "########") + ").", 7);
    tb.printAtPos(11, 15, " Push any key... ", 7);
    forgetClicks(tb);
    waitKeyOrClick(tb);
    tb.closePopup();
    ask();
    return false;
  }

  EntryContext ctx_;
  double value_ = 0;
  std::optional<NumberFieldEditor> field_;
};

}  // namespace

Next goToEntry(EntryContext ctx) {
  Toolbox& tb = ctx.toolbox;
  // Done before the question, so the output goes back to the monitor even when ESC follows.
  if (givesWayOnGoToEntry(ctx.state.outputDestination)) ctx.state.outputDestination = kToMonitor;
  EntryNumberQuestion question(ctx);
  int32_t n = runModal(tb, question, fieldRules());
  tb.closePopup();
  // ESC leaves currentEntry, the mode and the loaded entry as they were.
  if (n == 0) return Next::kMainScreen;
  ctx.catalog.currentEntry = n;
  // Set ahead of loadEntry, which itself draws the mode label.
  ctx.state.screenMode = kModeEdit;
  loadEntry(ctx, ctx.catalog.currentEntry);
  drawModeLabel(ctx);
  drawEntryNumber(ctx);
  return Next::kRedrawKeyBar;
}

}  // namespace vlm
