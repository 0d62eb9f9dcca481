/*
 * Runs a modal editing loop over a local copy of the macro texts. Each pass highlights the current
 * line, edits a copy of it, and lets the exit code decide whether that copy is stored and where
 * the cursor goes next. The texts reach the file only after the loop ends, and the table that
 * macros are played from is not touched, so the caller has to load it again.
 */
#include "editors/macro_editor.h"

#include <array>
#include <string>

#include "editors/editor_context.h"
#include "editors/macro_file.h"
#include "frame/fields/fields.h"
#include "platform/fault.h"

namespace vlm {
namespace {

constexpr Rect kEditorWindow{5, 1, 21, 79};
constexpr int kFrameAttribute = 89;
constexpr int kListAttribute = 7;       // grey on black
constexpr int kCurrentAttribute = 112;  // black on grey
constexpr int kFirstRow = 6;
constexpr int kLastRow = 20;
constexpr int kPerPage = 15;
constexpr int kTextColumn = 10;

// Keeps the cursor as a page (0 or 1) and a screen row. It refers to the caller's texts, which
// must outlive it.
class MacroScreen {
 public:
  MacroScreen(Toolbox& tb, std::array<std::string, kMacroCount>& texts) : tb_(tb), texts_(texts) {}

  // Macro 1..30 on the page shown.
  int current() const { return page_ * kPerPage + row_ - kFirstRow + 1; }
  int row() const { return row_; }
  // Page 1, row 8 gives current() = 15 + 8 - 6 + 1 = 18, so the text is at index 17.
  std::string& text() { return texts_[static_cast<size_t>(current() - 1)]; }

  void drawPage() {
    for (int i = 1; i <= kPerPage; ++i) drawLine(page_ * kPerPage + i, i + kFirstRow - 1);
  }
  void highlight() { tb_.printAtPos(row_, kTextColumn, padded(text()), kCurrentAttribute); }
  void unhighlight() { drawLine(current(), row_); }

  // The line is redrawn in grey before row_ changes, because unhighlight() works on the current
  // position. With only two pages, Down from macro 30 comes round to macro 1.
  void down() {
    unhighlight();
    if (row_ < kLastRow) {
      ++row_;
      return;
    }
    turnPage();
    row_ = kFirstRow;
  }
  void up() {
    unhighlight();
    if (row_ > kFirstRow) {
      --row_;
      return;
    }
    turnPage();
    row_ = kLastRow;
  }
  void goToRow(int row) {
    unhighlight();
    row_ = row;
  }

 private:
  // The text is taken by value, so the padding is for display and never enters the stored texts.
  static std::string padded(std::string t) {
    t.resize(kMacroLength, ' ');
    return t;
  }
  void drawLine(int macro, int row) {
    std::string name(kMacroKeyNames[static_cast<size_t>(macro - 1)]);
    tb_.printAtPos(row, 3, name + "  " + padded(texts_[static_cast<size_t>(macro - 1)]),
                   kListAttribute);
  }
  void turnPage() {
    page_ = 1 - page_;
    drawPage();
  }

  Toolbox& tb_;
  std::array<std::string, kMacroCount>& texts_;
  int page_ = 0;
  int row_ = kFirstRow;
};

}  // namespace

void macroEditor(EditorContext ctx, int foreground, int background) {
  Toolbox& tb = ctx.toolbox;
  const std::string& fileName = ctx.state.macroFileName;
  tb.printAtPos(24, 60, " ESC - Exit Macro ", Toolbox::makeAttribute(foreground, background));
  tb.window(0, 1, kEditorWindow, kFrameAttribute);
  tb.printAtPos(5, 35, " MACRO EDITOR ", kFrameAttribute);

  std::array<std::string, kMacroCount> texts;
  if (platform::Status code = readMacroTexts(ctx.platform.files, fileName, &texts); !code.ok()) {
    tb.window(0, 0, Rect{}, 0);
    platform::raiseFault(code, "open " + fileName);
  }

  MacroScreen screen(tb, texts);
  screen.drawPage();
  for (;;) {
    screen.highlight();
    // Editing a copy is what lets a cancelled field leave the stored text as it was.
    std::string edited = screen.text();
    int x = 0;
    int exitCode = 0;
    // y carries the colour in and, after a mouse exit, the pointer's pixel row out, so it is set
    // again on each pass.
    int y = kCurrentAttribute;
    tb.locate(screen.row(), kTextColumn);
    editText(tb, edited, kMacroLength, false, x, exitCode, y, &ctx.lockIndicators);
    if (exitCode == kFieldCancelled) break;
    screen.text() = edited;
    if (exitCode == kFieldBack) {
      screen.up();
    } else if (exitCode == kFieldMouse) {
      // Character cells are 8 pixels high: y = 72 gives row 10.
      int row = y / 8 + 1;
      // The line was stored above, so leaving by the label keeps it, unlike ESC. Pixel 472 is
      // where column 60 begins.
      if (row == 24 && x > 471) break;
      if (y < 40) {
        // Going to the first row beforehand makes up() turn the page from wherever the cursor was.
        screen.goToRow(kFirstRow);
        screen.up();
      } else if (y > 152) {
        screen.goToRow(kLastRow);
        screen.down();
      } else if (row >= kFirstRow && row <= kLastRow) {
        screen.goToRow(row);
        tb.movePointer(x, y);
      }
    } else {
      screen.down();
    }
  }

  MacroTable table;
  for (int i = 0; i < kMacroCount; ++i)
    table.text[static_cast<size_t>(i)] = texts[static_cast<size_t>(i)];
  if (platform::Status code = writeMacros(ctx.platform.files, fileName, table); !code.ok()) {
    tb.window(0, 0, Rect{}, 0);
    platform::raiseFault(code, "open " + fileName);
  }
  tb.window(0, 0, Rect{}, 0);
  tb.printAtPos(24, 60, std::string(19, ' '), Toolbox::makeAttribute(foreground, background));
}

}  // namespace vlm
