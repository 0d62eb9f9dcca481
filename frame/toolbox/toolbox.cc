/*
 * Draws and reads a text screen held as character and attribute cells, and passes keyboard, mouse,
 * printer and file requests on to the one Platform the object was built with. Rows and columns
 * count from 1. Text output starts at the shared cursor, so a caller places it first, and writing
 * text does not advance it. Windows keep the cells they cover in numbered levels, so overlapping
 * ones must be closed in reverse order. The pointer calls do nothing, or answer zeros, while no
 * mouse is marked present. Many yes or no answers are -1 and 0.
 */
#include "frame/toolbox/toolbox.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vlm {

using platform::Cell;
using platform::kColumns;
using platform::kRows;

namespace {

// Boxes and the saving and restoring of cells refuse a rectangle that fails this test, while
// painting, clearing and scrolling cut it down with clip instead.
bool validRect(Rect r) {
  return r.top >= 1 && r.left >= 1 && r.bottom <= kRows && r.right <= kColumns &&
         r.top <= r.bottom && r.left <= r.right;
}

// Clips a rectangle onto the screen; false when nothing is left.
bool clip(Rect& r) {
  // The caller's rectangle is changed even when the answer is false, so it must not be used after
  // that.
  r.top = std::max(r.top, 1);
  r.left = std::max(r.left, 1);
  r.bottom = std::min(r.bottom, kRows);
  r.right = std::min(r.right, kColumns);
  return r.top <= r.bottom && r.left <= r.right;
}

// Frame characters: horizontal, vertical, top-left, top-right, bottom-left, bottom-right.
struct BoxChars {
  // boxChars fills these by position, so the order of the members must match the order of its
  // lists.
  uint8_t h, v, tl, tr, bl, br;
};

BoxChars boxChars(int style) {
  switch (style) {
    // Styles 3 and 4 mix the first two: 3 has the horizontal of style 2 (205) with the vertical of
    // style 1 (179), and 4 the reverse (196 with 186).
    case 1:
      return {196, 179, 218, 191, 192, 217};
    case 2:
      return {205, 186, 201, 187, 200, 188};
    case 3:
      return {205, 179, 213, 184, 212, 190};
    case 4:
      return {196, 186, 214, 183, 211, 189};
    default: {
      // Any other style is itself the character for all six parts, so 42 draws a frame of
      // asterisks. The cast keeps the low 8 bits.
      auto c = static_cast<uint8_t>(style);
      return {c, c, c, c, c, c};
    }
  }
}

}  // namespace

Toolbox::Toolbox(platform::Platform& platform) : platform_(platform) {}

// --- Cursor ---

void Toolbox::locate(int row, int column) {
  // Out-of-range positions move to the nearest edge, so row 0 becomes row 1. printAt turns the
  // cursor into a cell index and relies on this.
  auto& c = video().cursor;
  c.row = std::clamp(row, 1, kRows);
  c.column = std::clamp(column, 1, kColumns);
}

int Toolbox::cursorRow() const { return platform_.console.video.cursor.row; }
int Toolbox::cursorColumn() const { return platform_.console.video.cursor.column; }

void Toolbox::showCursor(bool visible) { video().cursor.visible = visible; }

void Toolbox::setCursorLines(int startLine, int endLine) {
  video().cursor.startLine = startLine;
  video().cursor.endLine = endLine;
}

void Toolbox::setCursorShape(bool block) {
  // Colour screens have 8 scan lines per cell, monochrome ones 14.
  bool mono = adapterType() <= 2;
  if (block) {
    setCursorLines(0, mono ? 13 : 7);
  } else {
    // A cursor that is not a block covers the bottom two scan lines of the cell: 12 and 13 on
    // monochrome, 6 and 7 on colour.
    setCursorLines(mono ? 12 : 6, mono ? 13 : 7);
  }
}

// --- Screen output ---

void Toolbox::printAt(std::string_view text, int attribute, int /*page*/) {
  // The text runs on from the end of a row to the start of the next, that is on through
  // the cells in reading order, and stops at the end of the screen.
  if (cursorRow() > kRows) return;
  auto& cells = video().cells();
  const size_t at = platform::VideoMemory::cellIndex(cursorRow(), cursorColumn());
  // Text beyond the last cell of the screen is dropped, which keeps both loops below inside the
  // cell array.
  const size_t n = std::min(text.size(), cells.size() - at);
  // __restrict promises the compiler that the text and the cells do not overlap, so a caller must
  // not pass a view into the screen's own cells.
  platform::Cell* __restrict cell = cells.data() + at;
  const char* __restrict from = text.data();
  if (attribute == kKeepAttribute) {
    for (size_t i = 0; i < n; ++i) cell[i].ch = static_cast<uint8_t>(from[i]);
  } else {
    const auto a = static_cast<uint8_t>(attribute);
    size_t i = 0;
    // The packed writes need the character to be the first byte of a two-byte cell and the
    // attribute the second. On any other layout or byte order i stays 0 and the plain loop below
    // writes everything.
    if constexpr (std::endian::native == std::endian::little && sizeof(Cell) == 2) {
      // Eight cells at a time: the eight characters spread into the low bytes of eight
      // 16-bit cells, the attribute in every high byte.
      const uint64_t high = uint64_t{a} * 0x0100010001000100ULL;
      // A block is taken while eight characters are left, so the copy does not read past the text.
      // With n = 20 this loop writes 16 cells and the plain loop the last 4.
      for (; i + 8 <= n; i += 8) {
        uint64_t chars = 0;
        std::memcpy(&chars, from + i, 8);
        uint64_t spread[2];
        for (int half = 0; half < 2; ++half) {
          uint64_t v = (chars >> (32 * half)) & 0xffffffffULL;
          // Each step doubles the gaps between characters. "ABCD" is loaded as 0x44434241, becomes
          // 0x0000444300004241 here and 0x0044004300420041 after the next line. With attribute 7
          // the result is 0x0744074307420741, which lies in memory as 41 07 42 07 and so on.
          v = (v | v << 16) & 0x0000ffff0000ffffULL;
          v = (v | v << 8) & 0x00ff00ff00ff00ffULL;
          spread[half] = v | high;
        }
        std::memcpy(cell + i, spread, sizeof spread);
      }
    }
    for (; i < n; ++i) {
      cell[i].ch = static_cast<uint8_t>(from[i]);
      cell[i].attr = a;
    }
  }
}

void Toolbox::printAtHideMouse(std::string_view text, int attribute) {
  // The pointer is drawn over the cells when the screen is shown, never into them, so
  // hiding it around the write is only a matter of order.
  printAt(text, attribute);
}

// The cursor stays at the start of the text afterwards, not at its end.
void Toolbox::printAtPos(int row, int column, std::string_view text, int attribute) {
  locate(row, column);
  printAt(text, attribute);
}

// Prints a column of strings downward from the cursor, each cut to width characters starting at
// its character number first. With first = 3 and width = 4, "ABCDE" prints as "CDE" and one space.
// The array must hold an element for every row that is printed.
void Toolbox::printLines(const std::string* elements, int rows, int first, int width, int attribute,
                         int /*page*/) {
  int row = cursorRow();
  int col = cursorColumn();
  if (first < 1) first = 1;
  // Rows below the screen are skipped here because locate would clamp them, and each would
  // overwrite the last row.
  for (int i = 0; i < rows && row + i <= kRows; ++i) {
    const std::string& e = elements[i];
    std::string piece;
    size_t start = static_cast<size_t>(first - 1);
    // substr throws when its start lies beyond the string, so an element that is too short leaves
    // the piece empty and prints as blanks.
    if (start < e.size()) piece = e.substr(start, static_cast<size_t>(std::max(width, 0)));
    // Padding to the full width wipes what an earlier, longer line left in those cells.
    piece.resize(static_cast<size_t>(std::max(width, 0)), ' ');
    locate(row + i, col);
    printAt(piece, attribute);
  }
  // The loop moved the cursor to each row in turn, so it is put back where the caller had it.
  locate(row, col);
}

// Reads on from the end of a row to the start of the next, as printAt writes. The result is
// shorter than count when the screen ends first.
std::string Toolbox::readScreenText(int row, int column, int count, int /*page*/) const {
  std::string out;
  if (count <= 0) return out;
  int r = row, c = column;
  for (int i = 0; i < count; ++i) {
    if (r > kRows || r < 1 || c < 1) break;
    out.push_back(static_cast<char>(platform_.console.video.at(r, c).ch));
    if (++c > kColumns) {
      c = 1;
      ++r;
    }
  }
  return out;
}

bool Toolbox::screenTextIs(int row, int column, std::string_view text) const {
  // Empty text matches anywhere, even at a position off the screen, because this test comes before
  // the range check.
  if (text.empty()) return true;
  if (row > kRows || row < 1 || column < 1) return false;
  const auto& cells = platform_.console.video.cells();
  const size_t at = platform::VideoMemory::cellIndex(row, column);
  // Text that would run past the end of the screen is no match, even if the part that fits agrees.
  if (cells.size() - at < text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (cells[at + i].ch != static_cast<uint8_t>(text[i])) return false;
  }
  return true;
}

void Toolbox::paintAttribute(Rect r, int attribute, int /*page*/) {
  if (!clip(r)) return;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      video().at(row, col).attr = static_cast<uint8_t>(attribute);
    }
  }
}

void Toolbox::paintAttributeHideMouse(Rect r, int attribute) { paintAttribute(r, attribute); }

// Blanks the characters. With kKeepAttribute the colours stay as they were.
void Toolbox::clearRectangle(Rect r, int attribute, int /*page*/) {
  if (!clip(r)) return;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      Cell& cell = video().at(row, col);
      cell.ch = ' ';
      if (attribute != kKeepAttribute) cell.attr = static_cast<uint8_t>(attribute);
    }
  }
}

// A box that is partly off the screen is not drawn at all, since clipping would put its edges in
// the wrong place.
void Toolbox::drawBox(Rect r, int style, int attribute, int /*page*/) {
  if (!validRect(r)) return;
  BoxChars b = boxChars(style);
  auto put = [&](int row, int col, uint8_t ch) {
    Cell& cell = video().at(row, col);
    cell.ch = ch;
    if (attribute != kKeepAttribute) cell.attr = static_cast<uint8_t>(attribute);
  };
  for (int col = r.left + 1; col < r.right; ++col) {
    put(r.top, col, b.h);
    put(r.bottom, col, b.h);
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    put(row, r.left, b.v);
    put(row, r.right, b.v);
  }
  // The corners come last and decide what narrow boxes show: when top and bottom are the same row,
  // the bottom corners overwrite the top ones.
  put(r.top, r.left, b.tl);
  put(r.top, r.right, b.tr);
  put(r.bottom, r.left, b.bl);
  put(r.bottom, r.right, b.br);
}

void Toolbox::scrollUp(Rect r, int lines, int /*page*/) {
  if (!clip(r) || lines <= 0) return;
  int height = r.bottom - r.top + 1;
  // Going from the top down, each row is read before it is overwritten. With rows 5 to 10 and
  // lines = 2, rows 5 to 8 take the cells of 7 to 10, and rows 9 and 10 become blank but keep
  // their attributes.
  for (int row = r.top; row <= r.bottom; ++row) {
    int from = row + lines;
    for (int col = r.left; col <= r.right; ++col) {
      Cell& cell = video().at(row, col);
      if (lines < height && from <= r.bottom) {
        cell = video().at(from, col);
      } else {
        cell.ch = ' ';
      }
    }
  }
}

// Foregrounds of 16 and up set the top bit: foreground 30 on background 1 gives 16 + 14 + 128 =
// 158. The mask stops a background above 7 from reaching that bit, so 8 counts as 0.
int Toolbox::makeAttribute(int foreground, int background) {
  return ((background * 16) & 0x7F) + (foreground & 15) + (foreground >= 16 ? 128 : 0);
}

// Undoes makeAttribute: 158 gives foreground 14 + 16 = 30 and background 1. Both pointers must be
// valid.
void Toolbox::splitAttribute(int attribute, int* foreground, int* background) {
  *foreground = (attribute & 15) + ((attribute & 128) ? 16 : 0);
  *background = (attribute >> 4) & 7;
}

// --- Save and restore ---

int Toolbox::cellCount(Rect r) { return (r.bottom - r.top + 1) * (r.right - r.left + 1); }

// Cells are stored row by row from the top left, the order restoreRectangle reads them in. An
// invalid rectangle gives an empty buffer.
ScreenBuffer Toolbox::saveRectangle(Rect r) {
  ScreenBuffer out;
  if (!validRect(r)) return out;
  out.reserve(static_cast<size_t>(cellCount(r)));
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) out.push_back(video().at(row, col));
  }
  return out;
}

// The buffer does not carry its shape, so the rectangle must be as wide as the saved one or the
// rows come back shifted. A short buffer restores as far as it goes.
void Toolbox::restoreRectangle(Rect r, const ScreenBuffer& buffer) {
  if (!validRect(r)) return;
  size_t i = 0;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      if (i >= buffer.size()) return;
      video().at(row, col) = buffer[i++];
    }
  }
}

// --- Window stack ---

void Toolbox::window(int level, int action, Rect r, int attribute) {
  // Action 1 opens a level and action 0 closes one. Level 0 stands for the next level when opening
  // and for the topmost open one when closing.
  if (action == 1) {
    if (level == 0) level = openLevels_ + 1;
    if (level < 1 || level > kWindowLevels) return;
    Rect clipped = r;
    if (!clip(clipped)) return;
    Level& l = levels_[static_cast<size_t>(level)];
    // The clipped rectangle is kept, not the requested one, so that closing puts the saved cells
    // back exactly where they were read.
    l.rect = clipped;
    // The cells must be saved before the clearing and the frame below overwrite them.
    l.saved = saveRectangle(clipped);
    clearRectangle(clipped, 7);
    if (attribute != 0) drawBox(clipped, 2, attribute);
    openLevels_ = std::max(openLevels_, level);
  } else if (action == 0) {
    if (level == 0) level = openLevels_;
    if (level < 1 || level > kWindowLevels) return;
    Level& l = levels_[static_cast<size_t>(level)];
    // An all-zero rectangle means the place where the window was opened. Any other one puts the
    // saved cells there instead.
    Rect use = (r == Rect{}) ? l.rect : r;
    if (!l.saved.empty()) restoreRectangle(use, l.saved);
    // An empty buffer is what marks a level as closed, and the loop below relies on it.
    l.saved.clear();
    l.saved.shrink_to_fit();
    l.rect = Rect{};
    if (level == openLevels_) {
      --openLevels_;
      // Skips levels that were closed out of turn. With 1, 2 and 3 open, closing 2 leaves the
      // count at 3, and closing 3 then drops it past the empty level 2 to 1.
      while (openLevels_ > 0 && levels_[static_cast<size_t>(openLevels_)].saved.empty()) {
        --openLevels_;
      }
    }
  }
}

// A popup takes two levels: a cleared, unframed rectangle one row down and two columns right, then
// the window itself on top. The second save therefore includes cells of the first.
void Toolbox::openPopup(Rect r, int attribute) {
  window(0, 1, Rect{r.top + 1, r.left + 2, r.bottom + 1, r.right + 2}, 0);
  window(0, 1, r, attribute);
}

void Toolbox::closePopup() {
  // The two calls close the window and then the rectangle beneath it. Each takes the topmost
  // level, so windows opened over the popup must be closed before.
  window(0, 0, Rect{}, 0);
  window(0, 0, Rect{}, 0);
  movePointer(16, 560);
}

// --- Keyboard ---

int Toolbox::peekKey() {
  if (!console().keyWaiting()) return 0;
  const std::string& k = console().keyboard.front();
  // A key of 0 and a scan code comes back as the negated code, so 0 followed by 59 gives -59.
  // Ordinary characters go through unsigned char, so those above 127 stay positive and cannot be
  // mistaken for one. The key stays in the queue.
  if (k.size() == 2 && k[0] == '\0') return -static_cast<unsigned char>(k[1]);
  return k.empty() ? 0 : static_cast<unsigned char>(k[0]);
}

int Toolbox::altHeld() {
  // Lets the console take in new input before the flags are read. keyboardFlags does not, and
  // returns them as they stand.
  console().pump(0);
  return (console().keyboard.shiftFlags & platform::kAltDown) ? -1 : 0;
}

int Toolbox::keyboardFlags() { return console().keyboard.shiftFlags; }

// --- Mouse ---

int Toolbox::probeMouse() {
  // The pointer methods below consult this flag, so after a failed probe they leave the device
  // alone.
  mousePresent_ = console().mouse.reset() == -1;
  return mousePresent_ ? -1 : 0;
}

void Toolbox::showPointer() {
  if (mousePresent_) console().mouse.show();
}

void Toolbox::hidePointer() {
  if (mousePresent_) console().mouse.hide();
}

MouseReading Toolbox::mouseState() {
  if (!mousePresent_) return {};
  console().pump(0);
  auto s = console().mouse.status();
  return MouseReading{s.x, s.y, s.buttons};
}

int Toolbox::buttonPresses(int button, int* x, int* y) {
  if (!mousePresent_) {
    if (x) *x = 0;
    if (y) *y = 0;
    return 0;
  }
  // Pumps before reading the count, unlike takePresses, which reads the count as it stands.
  // Without a mouse this method also zeroes x and y, where takePresses leaves them untouched.
  console().pump(0);
  auto p = console().mouse.presses(button);
  if (x) *x = p.x;
  if (y) *y = p.y;
  return p.count;
}

int Toolbox::buttonReleases(int button, int* x, int* y) {
  if (!mousePresent_) {
    if (x) *x = 0;
    if (y) *y = 0;
    return 0;
  }
  console().pump(0);
  auto p = console().mouse.releases(button);
  if (x) *x = p.x;
  if (y) *y = p.y;
  return p.count;
}

void Toolbox::movePointer(int x, int y) {
  if (mousePresent_) console().mouse.move(x, y);
}

void Toolbox::setSpeed(int ratio) {
  if (mousePresent_) console().mouse.setSpeed(ratio);
}

void Toolbox::limitPointer(int top, int left, int bottom, int right) {
  if (mousePresent_) console().mouse.limit(top, left, bottom, right);
}

void Toolbox::setTextPointer(int a, int b) {
  if (mousePresent_) console().mouse.setTextPointer(a, b);
}

// --- Other services ---

void Toolbox::waitTicks(int n) { console().waitTicks(n); }

uint32_t Toolbox::ticks() { return console().ticks(); }

int Toolbox::printerReady(int port) {
  // Port 1 is the one port with a printer behind it. Any other number answers not ready.
  if (port != 1) return 0;
  return platform_.printer.ready() ? -1 : 0;
}

int Toolbox::adapterType() {
  // The console is asked once and the answer kept, with 0 meaning not asked yet.
  if (adapter_ == 0) adapter_ = console().adapterType();
  return adapter_;
}

void Toolbox::beep() { console().beep(); }

// --- Files ---

int Toolbox::currentDrive() { return files().currentDrive(); }

int Toolbox::fileExists(std::string_view pattern) {
  // An empty pattern, or one over 64 characters, counts as no match without a search. countFiles
  // and listFiles apply the same limit.
  if (pattern.empty() || pattern.size() > 64) return 0;
  return files().findFiles(pattern).empty() ? 0 : -1;
}

int Toolbox::countFiles(std::string_view pattern) {
  if (pattern.empty() || pattern.size() > 64) return 0;
  return static_cast<int>(files().findFiles(pattern).size());
}

std::vector<std::string> Toolbox::listFiles(std::string_view pattern) {
  std::vector<std::string> out;
  if (pattern.empty() || pattern.size() > 64) return out;
  for (auto& n : files().findFiles(pattern)) {
    std::string padded = n;
    // Short names are filled with spaces to 12 characters, so a 10-character name gets two. Longer
    // names are kept whole, and a caller comparing names must allow for the padding.
    if (padded.size() < 12) padded.resize(12, ' ');
    out.push_back(std::move(padded));
  }
  return out;
}

int64_t Toolbox::fileSize(std::string_view name) { return files().size(name); }

platform::Status Toolbox::deleteFile(std::string_view name) { return files().remove(name); }

platform::Status Toolbox::renameFile(std::string_view oldName, std::string_view newName) {
  return files().rename(oldName, newName);
}

// --- Text helpers ---

int isValidFileName(std::string_view t) {
  if (t.empty()) return 0;
  constexpr std::string_view kBad = "\"/*+,;<=>?[]|";
  int dots = 0;
  size_t dotPos = std::string_view::npos;
  for (size_t i = 0; i < t.size(); ++i) {
    auto c = static_cast<unsigned char>(t[i]);
    // Refuses spaces and control characters. Going through unsigned char lets characters above 127
    // pass instead of counting as negative.
    if (c <= 32) return 0;
    if (kBad.find(static_cast<char>(c)) != std::string_view::npos) return 0;
    if (c == ':') {
      // A colon may stand only as the second character, right after a drive letter.
      if (i != 1) return 0;
      char d = t[0];
      if (!((d >= 'A' && d <= 'Y') || (d >= 'a' && d <= 'z'))) return 0;
    }
    if (c == '.') {
      if (++dots > 1) return 0;
      if (i == 0) return 0;
      // Index i - 1 exists because a leading dot was refused just above. A dot that starts a name
      // after a separator is refused too.
      if (t[i - 1] == '\\' || t[i - 1] == ':') return 0;
      dotPos = i;
    }
    if (c == '\\') {
      if (i > 0 && t[i - 1] == '\\') return 0;
      // A backslash after a dot is refused, so the dot can be only in the last part: "DIR\A.TXT"
      // passes and "A.B\C" does not.
      if (dotPos != std::string_view::npos) return 0;
    }
  }
  if (t.back() == ':' || t.back() == '\\') return 0;
  return -1;
}

void upperCase(std::string& text) {
  // Changes the 26 plain letters in place and leaves accented ones alone, whatever the locale.
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
}

void lowerCase(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
}

int lastUsed(const std::vector<std::string>& elements, int count) {
  // Lists count from element 1, so the last usable index is the size less one. An empty vector
  // gives -1 and the result is 0.
  int n = std::min(count, static_cast<int>(elements.size()) - 1);
  for (int i = n; i >= 1; --i) {
    if (!elements[static_cast<size_t>(i)].empty()) return i;
  }
  return 0;
}

void insertElement(std::vector<std::string>& elements, int position, int count) {
  int n = std::min(count, static_cast<int>(elements.size()) - 1);
  if (position < 1 || position > n) return;
  // Works from the end down so that each string is moved on before its place is filled. Inserting
  // at 2 in A, B, C, D gives A, empty, B, C, and the last element is lost.
  for (int i = n; i > position; --i) {
    elements[static_cast<size_t>(i)] = std::move(elements[static_cast<size_t>(i - 1)]);
  }
  // Needed because a moved-from string has no certain content, and because at the last position
  // nothing was moved and the old text is still there.
  elements[static_cast<size_t>(position)].clear();
}

void deleteElement(std::vector<std::string>& elements, int position, int count) {
  int n = std::min(count, static_cast<int>(elements.size()) - 1);
  if (position < 1 || position > n) return;
  // Closes the gap from the front: deleting 2 from A, B, C, D gives A, C, D and an empty last
  // element. Elements beyond count stay where they are.
  for (int i = position; i < n; ++i) {
    elements[static_cast<size_t>(i)] = std::move(elements[static_cast<size_t>(i + 1)]);
  }
  elements[static_cast<size_t>(n)].clear();
}

}  // namespace vlm
