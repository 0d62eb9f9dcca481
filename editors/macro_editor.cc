/*
 * Lets the user edit a macro file's 30 texts as a two-page list and rewrites the file when the
 * list closes. macroEditor reads the texts into a local array that MacroList and its MacroScreen
 * change by reference, so the edits are there when runModal returns. MacroScreen tracks page and
 * row and paints lines; MacroList keeps one text field open on the current line and, when that
 * field ends, moves on and opens the next.
 */
#include "editors/macro_editor.h"

#include <array>
#include <optional>
#include <string>

#include "editors/editor_context.h"
#include "editors/macro_file.h"
#include "frame/fields/field_input.h"
#include "frame/fields/fields.h"
#include "frame/toolbox/modal_driver.h"
#include "platform/fault.h"

namespace vlm {
namespace {

constexpr Rect kEditorWindow{5, 1, 21, 79};
constexpr int kFrameAttribute = 89;
constexpr int kListAttribute = 7;       // grey on black
constexpr int kCurrentAttribute = 112;  // black on grey
// Rows 6 to 20 lie inside the frame on rows 5 and 21 and hold one page of 15, so these values must
// change together.
constexpr int kFirstRow = 6;
constexpr int kLastRow = 20;
constexpr int kPerPage = 15;
constexpr int kTextColumn = 10;

class MacroScreen {
 public:
  MacroScreen(Toolbox& tb, std::array<std::string, kMacroCount>& texts) : tb_(tb), texts_(texts) {}

  // Macro 1..30 on the page shown.
  int current() const { return page_ * kPerPage + row_ - kFirstRow + 1; }
  int row() const { return row_; }
  // The array counts from 0: row 8 on the second page is macro 1 * 15 + 8 - 6 + 1 = 18, index 17.
  std::string& text() { return texts_[static_cast<size_t>(current() - 1)]; }

  void drawPage() {
    for (int i = 1; i <= kPerPage; ++i) drawLine(page_ * kPerPage + i, i + kFirstRow - 1);
  }
  void highlight() { tb_.printAtPos(row_, kTextColumn, padded(text()), kCurrentAttribute); }
  // Repaints from the stored text, so an edit must be stored before this runs, and row_ and page_
  // must still name the line being left.
  void unhighlight() { drawLine(current(), row_); }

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
  static std::string padded(std::string t) {
    t.resize(kMacroLength, ' ');
    return t;
  }
  void drawLine(int macro, int row) {
    std::string name(kMacroKeyNames[static_cast<size_t>(macro - 1)]);
    // Five characters of key name from column 3 and two spaces put the text at column 10, where
    // highlight and the field place it.
    tb_.printAtPos(row, 3, name + "  " + padded(texts_[static_cast<size_t>(macro - 1)]),
                   kListAttribute);
  }
  // With two pages, 1 - page_ serves both directions: down from macro 30 leads to macro 1, and up
  // from macro 1 to macro 30.
  void turnPage() {
    page_ = 1 - page_;
    drawPage();
  }

  Toolbox& tb_;
  std::array<std::string, kMacroCount>& texts_;
  int page_ = 0;
  int row_ = kFirstRow;
};

// The list as the modal driver runs it: the current line is edited in a text field, and
// as the field ends the list takes its text and moves to the line the user went to.
class MacroList : public FieldSequence {
 public:
  MacroList(Toolbox& tb, std::array<std::string, kMacroCount>& texts, LockIndicators& locks)
      : tb_(tb), list_(tb, texts), locks_(locks) {
    list_.drawPage();
    openField();
  }

 private:
  void openField() {
    list_.highlight();
    tb_.locate(list_.row(), kTextColumn);
    field_.emplace(tb_, list_.text(), kMacroLength, kCurrentAttribute, locks_);
  }

  ModalScreen& field() override { return *field_; }

  // ESC drops the line being edited; every other way of leaving it keeps it.
  bool fieldEnded(int exitCode, int*) override {
    std::string edited = field_->finish();
    if (exitCode == kFieldCancelled) return true;
    list_.text() = edited;
    if (exitCode == kFieldBack) {
      list_.up();
    } else if (exitCode == kFieldMouse) {
      int x = field_->pressX();
      int y = field_->pressY();
      // Mouse y counts pixels from 0, 8 to a text row: y 72 is row 72 / 8 + 1 = 10.
      int row = y / 8 + 1;
      // Column 60, where the exit label starts, begins at x 472. The line was stored above, so
      // this way out keeps it.
      if (row == 24 && x > 471) return true;
      if (y < 40) {
        // Going to the edge row first makes the following step turn the page, whichever line was
        // current.
        list_.goToRow(kFirstRow);
        list_.up();
      } else if (y > 152) {
        list_.goToRow(kLastRow);
        list_.down();
      } else if (row >= kFirstRow && row <= kLastRow) {
        list_.goToRow(row);
        tb_.movePointer(x, y);
      }
    } else {
      list_.down();
    }
    openField();
    return false;
  }

  Toolbox& tb_;
  MacroScreen list_;
  LockIndicators& locks_;
  std::optional<TextFieldEditor> field_;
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

  MacroList list(tb, texts, ctx.lockIndicators);
  runModal(tb, list, fieldRules());

  MacroTable table;
  for (int i = 0; i < kMacroCount; ++i)
    table.text[static_cast<size_t>(i)] = texts[static_cast<size_t>(i)];
  if (platform::Status code = writeMacros(ctx.platform.files, fileName, table); !code.ok()) {
    tb.window(0, 0, Rect{}, 0);
    platform::raiseFault(code, "open " + fileName);
  }
  tb.window(0, 0, Rect{}, 0);
  // 19 blanks cover the 18-character label.
  tb.printAtPos(24, 60, std::string(19, ' '), Toolbox::makeAttribute(foreground, background));
}

}  // namespace vlm
