/*
 * Builds the escape sequences that bring a terminal to a wanted text screen. frame() compares the
 * new cells with its record of the last ones, emits only the differences and then settles the
 * cursor, updating the record as it goes. Every returned string must therefore reach the terminal,
 * in order. Anything else that draws there, including the output of tooSmallMessage(), has to be
 * followed by invalidate().
 */
#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace vlm::platform {

namespace {

// Bit 0 adds blue, bit 1 green, bit 2 red, each as 0xAA, and bit 3 adds 0x55 to all three. Entry 6
// is the exception: its green is halved to make brown.
constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

void appendRgb(std::string& out, int selector, Rgb c) {
  out += ';';
  appendNumber(out, selector);
  out += ";2;";
  appendNumber(out, c.r);
  out += ';';
  appendNumber(out, c.g);
  out += ';';
  appendNumber(out, c.b);
}

void moveTo(std::string& out, int row, int column) {
  out += "\x1b[";
  appendNumber(out, row);
  out += ';';
  appendNumber(out, column);
  out += 'H';
}

}  // namespace

// The mask keeps any index inside the table.
Rgb vgaColour(int index) { return kVga[static_cast<size_t>(index & 15)]; }

// Swaps bits 0 and 2 and drops the intensity bit: blue 1 becomes 4, brown 6 becomes 3.
int ansiColour(int dosColour) {
  return ((dosColour & 1) << 2) | (dosColour & 2) | ((dosColour & 4) >> 2);
}

// Starts with a reset, so the result never depends on the attribute sent before. Bit 7 is blink,
// which leaves three bits for the background. In kAnsi16, 0x1E gives ESC[0;93;44m.
std::string sgrFor(uint8_t attr, ColourMode mode) {
  int fore = attr & 15;
  int back = (attr >> 4) & 7;
  bool blink = attr & 0x80;
  std::string out = "\x1b[0";
  switch (mode) {
    case ColourMode::kMono: {
      // A monochrome screen knows normal, intense, underlined and reverse. It never hides
      // text: a colour on the same colour (a marker in the colours of its background) is
      // shown as normal text, or reverse on grey.
      int low = fore & 7;
      // 0x70 and 0x71 are reversed, 0x01 is underlined, and 0x00 or 0x17 stay normal.
      if (back != 0 && (low == 0 || back == 7)) {
        out += ";7";
      } else if (low == 1 && back == 0) {
        out += ";4";
      }
      if (fore & 8) out += ";1";
      break;
    }
    case ColourMode::kAnsi8:
      if (fore & 8) out += ";1";
      out += ';';
      appendNumber(out, 30 + ansiColour(fore));
      out += ';';
      appendNumber(out, 40 + ansiColour(back));
      break;
    case ColourMode::kAnsi16:
      out += ';';
      appendNumber(out, ((fore & 8) ? 90 : 30) + ansiColour(fore));
      out += ';';
      appendNumber(out, 40 + ansiColour(back));
      break;
    case ColourMode::kTrueColour:
      appendRgb(out, 38, vgaColour(fore));
      appendRgb(out, 48, vgaColour(back));
      break;
  }
  if (blink) out += ";5";
  out += 'm';
  return out;
}

std::string tooSmallMessage(int rows, int columns) {
  std::string text = "Please enlarge the terminal to at least 80 x 25 (it is " +
                     std::to_string(columns) + " x " + std::to_string(rows) + " now).";
  // At least 1, or the loop that cuts long words would remove nothing and never end.
  int width = std::max(columns, 1);
  // Wrap at spaces to the width there is.
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    // Any earlier line was already flushed above, so the pieces stay in order. At width 4,
    // "terminal" leaves "term" as a line and "inal" as the start of the next.
    while (static_cast<int>(word.size()) > width) {
      lines.push_back(word.substr(0, static_cast<size_t>(width)));
      word.erase(0, static_cast<size_t>(width));
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  std::string out = "\x1b[0m\x1b[?25l\x1b[2J";
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < std::max(rows, 1); ++i) {
    moveTo(out, static_cast<int>(i) + 1, 1);
    out += lines[i];
  }
  return out;
}

// Clearing the flags is enough: the stored cells and cursor state are not relied on while their
// flag is false.
void ScreenWriter::invalidate() {
  cellsKnown_ = false;
  cursorKnown_ = false;
  shapeKnown_ = false;
}

// Returns an empty string when neither the cells nor the cursor changed.
std::string ScreenWriter::frame(const ScreenCells& cells, const Cursor& cursor) {
  std::string out;
  bool changed = !cellsKnown_ || cells != shown_;
  if (changed && cursorKnown_ && cursorVisible_) {
    out += "\x1b[?25l";  // no cursor flying over the cells being drawn
    cursorVisible_ = false;
  }
  if (changed) {
    // No attribute equals -1, so the first cell drawn always sends its colours.
    int attr = -1;
    int atRow = 0, atColumn = 0;  // where the terminal's cursor is; 0 = not known
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        size_t i = static_cast<size_t>((r - 1) * kColumns + (c - 1));
        const Cell& cell = cells[i];
        if (cellsKnown_ && cell == shown_[i]) continue;
        // Neighbouring changes share one move; a skipped cell breaks the run and forces a new one.
        if (atRow != r || atColumn != c) moveTo(out, r, c);
        if (cell.attr != attr) {
          out += sgrFor(cell.attr, mode_);
          attr = cell.attr;
        }
        char32_t cp = cp437ToUnicode(cell.ch);
        out += cp437ToUtf8(cell.ch);
        // A glyph outside ASCII may be drawn wider by some terminals: place the next one
        // explicitly. Autowrap is off, so the last column keeps the cursor.
        if (cp >= 0x80 || c == kColumns) {
          atRow = 0;
        } else {
          atRow = r;
          atColumn = c + 1;
        }
        shown_[i] = cell;
      }
    }
    if (attr != -1) out += "\x1b[0m";
    cellsKnown_ = true;
  }
  if (cursor.visible) {
    int row = std::clamp(cursor.row, 1, kRows);
    int column = std::clamp(cursor.column, 1, kColumns);
    bool block = cursor.endLine - cursor.startLine >= 3;
    if (cursorShapes_ && (!shapeKnown_ || block != blockShape_)) {
      out += block ? "\x1b[2 q" : "\x1b[4 q";  // steady block, steady underline
      blockShape_ = block;
      shapeKnown_ = true;
    }
    // Drawing leaves the terminal's cursor elsewhere, so a changed frame moves it back even if its
    // position is the same.
    if (changed || !cursorKnown_ || !cursorVisible_ || row != cursorRow_ ||
        column != cursorColumn_) {
      moveTo(out, row, column);
    }
    // Shown only after the move, so it does not flash at the old place.
    if (!cursorKnown_ || !cursorVisible_) out += "\x1b[?25h";
    cursorRow_ = row;
    cursorColumn_ = column;
  } else if (!cursorKnown_ || cursorVisible_) {
    out += "\x1b[?25l";
  }
  cursorKnown_ = true;
  cursorVisible_ = cursor.visible;
  return out;
}

}  // namespace vlm::platform
