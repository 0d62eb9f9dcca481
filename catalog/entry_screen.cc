#include "catalog/entry_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "catalog/entry_actions.h"
#include "catalog/entry_context.h"
#include "frame/fields/fields.h"
#include "frame/screen_rows.h"
#include "frame/state/menu_keys.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/input_wait.h"
#include "platform/keys.h"

namespace vlm {
namespace {

constexpr char kRuleChar = static_cast<char>(205);
constexpr char kEmptyField = static_cast<char>(177);
constexpr char kLeftMarker = static_cast<char>(17);
constexpr char kIndexMarker = static_cast<char>(15);
constexpr char kTextEndMarker = static_cast<char>(16);
constexpr char kValueEndMarker = static_cast<char>(240);

int attr(int fore, int back) { return Toolbox::makeAttribute(fore, back); }

int lengthOf(const EntryContext& app, int line) {
  if (line < 1 || line > kLineCount) return 0;
  int n = app.catalog.lineLength[static_cast<size_t>(line)];
  return n >= 1 && n <= kMaxLineLength ? n : 0;
}

bool anyLine(const EntryContext& app) {
  for (int n = 1; n <= kLineCount; ++n) {
    if (lengthOf(app, n) > 0) return true;
  }
  return false;
}

int editLine(const EntryContext& app) { return app.entry.editRow - 2; }
int editLength(const EntryContext& app) { return lengthOf(app, editLine(app)); }
int editPosition(const EntryContext& app) { return app.entry.editColumn - 15; }

void beep(EntryContext app) {
  if (app.state.beepOn) app.toolbox.beep();
}

void leftLimit(EntryContext app) {
  if (app.entry.editColumn < kFieldColumn + 1) {
    app.entry.editColumn = kFieldColumn;
    beep(app);
  }
}

void rightLimit(EntryContext app) {
  int end = 15 + editLength(app);
  if (app.entry.editColumn > end) {
    app.entry.editColumn = end;
    beep(app);
  }
}

// The character kept for a stored byte: control codes and the graphics codes above 175
// (other than the Greek and mathematical ones, 224-253) are shown and kept as spaces.
char shownCharacter(char c) {
  int code = static_cast<unsigned char>(c);
  if (code < 32 || (code > 175 && (code < 224 || code > 253))) return ' ';
  return c;
}

std::string& cell(EntryContext app, int line, int position) {
  return app.entry.grid[static_cast<size_t>(line)][static_cast<size_t>(position)];
}

// Moves the line by one in the given direction, skipping lines without a length.
int stepLine(const EntryContext& app, int line, int direction) {
  for (int i = 0; i < kLineCount; ++i) {
    line += direction;
    if (line > kLineCount) line = 1;
    if (line < 1) line = kLineCount;
    if (lengthOf(app, line) > 0) return line;
  }
  return line;
}

void keepColumnInLine(EntryContext app, bool enter) {
  if (enter) {
    app.entry.editColumn = kFieldColumn;
    return;
  }
  int end = 15 + editLength(app);
  if (app.entry.editColumn > end) app.entry.editColumn = end;
}

void nextWord(EntryContext app) {
  int line = editLine(app);
  int length = editLength(app);
  for (int p = editPosition(app); p >= 1 && p <= length; ++p) {
    if (cell(app, line, p) == " ") {
      app.entry.editColumn = 15 + p + 1;
      break;
    }
  }
  rightLimit(app);
}

void previousWord(EntryContext app) {
  if (app.entry.editColumn < 18) app.entry.editColumn = 18;
  int line = editLine(app);
  int found = 1;
  for (int p = editPosition(app) - 2; p >= 1; --p) {
    if (p < kGridPositions && cell(app, line, p) == " ") {
      found = p + 1;
      break;
    }
  }
  app.entry.editColumn = 15 + found;
  leftLimit(app);
}

// Del: the rest of the line moves one to the left; the screen is the source, so the empty
// pattern that moves in is kept as a space.
void deleteCharacter(EntryContext app) {
  Toolbox& tb = app.toolbox;
  int row = app.entry.editRow;
  int line = editLine(app);
  int length = editLength(app);
  int pos = editPosition(app);
  if (length == 0 || pos < 1 || pos > length) return;
  for (int p = pos; p < length; ++p) {
    std::string ch = tb.readScreenText(row, 15 + p + 1, 1);
    tb.printAtPos(row, 15 + p, ch, kKeepAttribute);
    cell(app, line, p) = ch[0] == kEmptyField ? std::string(" ") : ch;
  }
  tb.printAtPos(row, 15 + length, std::string(1, kEmptyField), kKeepAttribute);
  cell(app, line, length) = " ";
}

}  // namespace

void placeEditCursor(EntryContext app) {
  app.toolbox.locate(app.entry.editRow, app.entry.editColumn);
}

void drawForm(EntryContext app) {
  Toolbox& tb = app.toolbox;
  const ColourRoles& c = app.state.colours;
  int normal = attr(c.textFore, c.textBack);
  int accent = attr(c.accentFore, c.textBack);
  tb.printAtPos(2, 1, std::string(20, kRuleChar), attr(c.frameFore, 0));
  int first = 0;
  for (int n = 1; n <= kLineCount; ++n) {
    int length = lengthOf(app, n);
    if (length == 0) continue;
    if (first == 0) first = n;
    int row = n + 2;
    int code = app.catalog.lineCode[static_cast<size_t>(n)];
    tb.printAtPos(row, 1, fitText(app.catalog.lineTitle[static_cast<size_t>(n)], kTitleWidth),
                  normal);
    tb.printAtPos(row, 15, std::string(1, kLeftMarker), accent);
    tb.printAtPos(row, kFieldColumn, std::string(static_cast<size_t>(length), kEmptyField), normal);
    tb.printAtPos(row, kFieldColumn + length,
                  std::string(1, code > kCodeIndexedText ? kValueEndMarker : kTextEndMarker),
                  accent);
    if (code == kCodeIndexedText || code == kCodeIndexedValue) {
      tb.printAtPos(row, 15, std::string(1, kIndexMarker), accent);
    }
  }
  app.entry.editRow = first == 0 ? kFirstFormRow : first + 2;
  app.entry.editColumn = kFieldColumn;
  // The grid holds what the form shows: nothing yet.
  app.entry.clearGrid();
}

void loadEntry(EntryContext app, int32_t n, bool recordRead) {
  Toolbox& tb = app.toolbox;
  const ColourRoles& c = app.state.colours;
  int normal = attr(c.textFore, c.textBack);
  int rule = attr(c.frameFore, 0);
  if (n < 1) n = 1;
  OpenCatalog& files = app.catalogFiles;
  if (!recordRead) files.entriesFile().read(static_cast<int64_t>(n) + 1);
  const RecordBuffer& record = files.entryBuffer();
  const CatalogDescription& layout = files.layout();
  app.catalog.currentEntry = n;

  static constexpr std::string_view kNoInformation = " NO INFORMATION ENTERED. ";
  tb.printAtPos(24, 69, std::string_view("           "), normal);
  tb.printAtPos(2, 59, "     LOADING...      ", rule);
  tb.printAtPos(2, 6, std::string(14, kRuleChar), rule);
  app.entry.displayText[0].clear();
  app.entry.displayValue.fill(0);

  int status = wholeNumber(entryNumber(record, layout, 0));
  if (status < 1 || status > 10) {
    tb.printAtPos(24, 1, kNoInformation, normal);
  } else {
    // The notice of an earlier empty record must not stay under an entry that has data.
    if (tb.screenTextIs(24, 1, kNoInformation)) {
      tb.printAtPos(24, 1, std::string_view("                         "), normal);
    }
    if (status == kStatusDeleted) tb.printAtPos(2, 6, " DELETED ", rule);
  }

  int reverse = attr(c.textBack, c.textFore);
  size_t offset = 0;  // where the line's text begins in the record
  for (int line = 1; line <= kLineCount; ++line) {
    std::string& text = app.entry.displayText[static_cast<size_t>(line)];
    offset += static_cast<size_t>(layout.lineLength[static_cast<size_t>(line - 1)]);
    int length = lengthOf(app, line);
    if (length == 0) {
      text.clear();
      continue;
    }
    // The line as stored, exactly its length (bytes past the end of the record are spaces).
    text.assign(static_cast<size_t>(length), ' ');
    size_t stored = static_cast<size_t>(
        std::max<int>(0, std::min(layout.lineLength[static_cast<size_t>(line)], length)));
    for (size_t i = 0; i < stored && offset + i < record.size(); ++i) {
      text[i] = static_cast<char>(record[offset + i]);
    }
    for (int p = 1; p <= length; ++p) {
      char ch = shownCharacter(text[static_cast<size_t>(p - 1)]);
      text[static_cast<size_t>(p - 1)] = ch;
      cell(app, line, p).assign(1, ch);
    }
    tb.printAtPos(line + 2, kFieldColumn, text, reverse);
    int code = app.catalog.lineCode[static_cast<size_t>(line)];
    if (code == kCodeValue || code == kCodeIndexedValue) {
      app.entry.displayValue[static_cast<size_t>(line)] = readLeadingNumber(text);
    }
  }
  int32_t memo = wholeNumber(entryNumber(record, layout, kMemoField));
  if (memo >= 1) tb.printAtPos(24, 70, " SEE MEMO ", attr(c.textFore, c.memoBack));
  drawModeLabel(app);
  if (app.actions.accumulateEntry) app.actions.accumulateEntry();
}

void drawInsertIndicator(EntryContext app) {
  const ColourRoles& c = app.state.colours;
  if (app.entry.insertFlag == 1) app.toolbox.printAtPos(2, 1, " INS ", attr(c.frameFore, 0));
}

void toggleInsert(EntryContext app) {
  const ColourRoles& c = app.state.colours;
  if (app.entry.insertFlag == 0) {
    app.entry.insertFlag = 1;
    app.toolbox.printAtPos(2, 1, " INS ", attr(c.frameFore, 0));
  } else {
    app.entry.insertFlag = 0;
    app.toolbox.printAtPos(2, 1, std::string(6, kRuleChar), attr(c.frameFore, 0));
  }
}

void nextLine(EntryContext app, bool enter) {
  if (!anyLine(app)) return;
  int line = editLine(app);
  if (line < 0 || line > kLineCount) line = 0;
  app.entry.editRow = stepLine(app, line, +1) + 2;
  keepColumnInLine(app, enter);
}

void previousLine(EntryContext app) {
  if (!anyLine(app)) return;
  int line = editLine(app);
  if (line < 1 || line > kLineCount) line = 1;
  app.entry.editRow = stepLine(app, line, -1) + 2;
  keepColumnInLine(app, false);
}

Next handleEntryKey(EntryContext app, int scanCode) {
  using namespace key;
  switch (scanCode) {
    case kUp:
      previousLine(app);
      return Next::kKeyLoop;
    case kDown:
      nextLine(app, false);
      return Next::kKeyLoop;
    case kLeft:
      app.entry.editColumn -= 1;
      leftLimit(app);
      return Next::kKeyLoop;
    case kRight:
      app.entry.editColumn += 1;
      rightLimit(app);
      return Next::kKeyLoop;
    case kHome:
      app.entry.editColumn = kFieldColumn;
      return Next::kKeyLoop;
    case kEnd:
      app.entry.editColumn = 15 + editLength(app);
      return Next::kKeyLoop;
    case kCtrlRight:
      nextWord(app);
      return Next::kKeyLoop;
    case kCtrlLeft:
      previousWord(app);
      return Next::kKeyLoop;
    case kIns:
      toggleInsert(app);
      return Next::kKeyLoop;
    case kDel:
      deleteCharacter(app);
      return Next::kKeyLoop;
    case kCtrlPgDn:
      return showPicture(app);
    case kPgDn:
      return app.actions.openMemo ? app.actions.openMemo() : Next::kKeyLoop;
    case kAltF3:
      return copyLineFromPrevious(app);
    default:
      break;
  }
  if (menuOfAltScan(scanCode) >= 0) return Next::kKeyLoop;  // the key loop opens the menus
  if ((scanCode >= 16 && scanCode <= 50) || (scanCode >= kAlt1 && scanCode <= kAlt0)) {
    return playMacro(app, scanCode);
  }
  return Next::kKeyLoop;
}

Next typeCharacter(EntryContext app, const std::string& keyText) {
  if (keyText.size() != 1) return Next::kKeyLoop;
  int code = static_cast<unsigned char>(keyText[0]);
  if (code > kMainF1) return Next::kKeyLoop;
  int length = editLength(app);
  if (length == 0) return Next::kKeyLoop;  // no field under the cursor
  Toolbox& tb = app.toolbox;
  const ColourRoles& c = app.state.colours;
  int row = app.entry.editRow;
  int line = editLine(app);
  rightLimit(app);
  int pos = editPosition(app);
  if (pos < 1) {
    app.entry.editColumn = kFieldColumn;
    pos = 1;
  }
  if (app.entry.insertFlag == 1 && pos < length) {
    std::string rest = tb.readScreenText(row, 15 + pos, length - pos);
    tb.printAtPos(row, 15 + pos + 1, rest, kKeepAttribute);
    for (int p = length; p > pos; --p) cell(app, line, p) = cell(app, line, p - 1);
  }
  tb.printAtPos(row, app.entry.editColumn, keyText, attr(c.textFore, c.fieldBack));
  cell(app, line, pos) = keyText;
  app.entry.editColumn += 1;
  rightLimit(app);
  return Next::kKeyLoop;
}

Next enterKey(EntryContext app) {
  nextLine(app, true);
  return Next::kKeyLoop;
}

Next backspaceKey(EntryContext app) {
  app.entry.editColumn -= 1;
  leftLimit(app);
  if (editLength(app) > 0) {
    const ColourRoles& c = app.state.colours;
    app.toolbox.printAtPos(app.entry.editRow, app.entry.editColumn, " ",
                           attr(c.textFore, c.fieldBack));
    cell(app, editLine(app), editPosition(app)) = " ";
  }
  return Next::kRedrawKeyBar;
}

Next tabKey(EntryContext app) {
  app.entry.editColumn += 5;
  rightLimit(app);
  return Next::kKeyLoop;
}

Next clickForm(EntryContext app, int row, int column) {
  if (!anyLine(app)) return Next::kKeyLoop;
  app.entry.editColumn = column;
  leftLimit(app);
  // The line above the click; the next-line rule then lands on the clicked line or the
  // next one that has a length.
  int above = row - 3;
  if (above < 0) above = 0;
  if (above > kLineCount) above = kLineCount;
  app.entry.editRow = above + 2;
  nextLine(app, false);
  return Next::kKeyLoop;
}

Next previousEntry(EntryContext app) {
  int32_t n = app.catalog.currentEntry - 1;
  if (n < 1) n = 1;
  loadEntry(app, n);
  drawEntryNumber(app);
  return Next::kRedrawKeyBar;
}

Next nextEntry(EntryContext app) {
  int32_t n = app.catalog.currentEntry + 1;
  if (n > app.catalog.entryCount) n = app.catalog.entryCount;
  if (n < 1) n = 1;
  loadEntry(app, n);
  drawEntryNumber(app);
  return Next::kRedrawKeyBar;
}

Next goToEntry(EntryContext app) {
  Toolbox& tb = app.toolbox;
  const ColourRoles& c = app.state.colours;
  if (app.state.outputDestination == kToLabels) app.state.outputDestination = kToMonitor;
  for (;;) {
    tb.openPopup(kMessageRect);
    tb.printAtPos(14, 29, "[ ALT-C TO CLEAR ]", attr(c.textBack, c.textFore));
    tb.printAtPos(10, 20, "ENTRY NUMBER TO EDIT: ", 7);
    double value = 0;
    int exitCode = 0;
    for (;;) {
      tb.locate(10, 42);
      editNumber(tb, value, 7, 0, exitCode, attr(c.textBack, c.textFore), &app.lockIndicators);
      if (exitCode == kFieldCancelled) {
        tb.closePopup();
        return Next::kMainScreen;
      }
      if (value >= 1) break;
    }
    tb.printAtPos(10, 48, formatNumber(value, "########,"), 7);
    if (value > app.catalog.entryCount) {
      tb.printAtPos(9, 15, "The number entered is greater than the", 7);
      // The number shown at column 48 reaches column 56.
      tb.printAtPos(10, 40, std::string(17, ' '), 7);
      tb.printAtPos(
          10, 15,
          "total number of entries (" + formatNumber(app.catalog.entryCount, "########") + ").", 7);
      tb.printAtPos(11, 15, " Push any key... ", 7);
      forgetClicks(tb);
      waitKeyOrClick(tb);
      tb.closePopup();
      continue;
    }
    app.catalog.currentEntry = wholeNumber(value);
    app.state.screenMode = kModeEdit;
    tb.closePopup();
    loadEntry(app, app.catalog.currentEntry);
    drawModeLabel(app);
    drawEntryNumber(app);
    return Next::kRedrawKeyBar;
  }
}

}  // namespace vlm
