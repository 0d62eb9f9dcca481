/*
 * Runs a text editor in a window over the screen and puts back what lay under it. editMemoText
 * saves the area, draws the frame and text, then lets the modal driver pass keys to
 * MemoWindow::handle, which turns them into MemoText operations and scrolls; the window is redrawn
 * after each key until ESC or F10 ends the run. MemoText keeps the text, cursor and first column
 * shown, while MemoWindow maps keys, paints and beeps. The lines are handed back after the run, so
 * ESC keeps the edits.
 */
#include "editors/memo_editor.h"

#include <array>

#include "frame/fields/editing_keys.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"

namespace vlm {
namespace {

// Inside the border, rows 3 to 22 and columns 4 to 77 hold the 20 lines of 74 characters.
constexpr Rect kEditorArea{2, 3, 23, 78};  // the frame and what it holds
// One row and two columns larger than the 9 by 57 box at row 2, column 22, so the saved area
// includes the shadow.
constexpr Rect kHelpArea{2, 22, 11, 80};
constexpr int kTextRow = 3;
constexpr int kTextColumn = 4;
constexpr int kTextAttribute = 7;
constexpr int kRulerAttribute = 112;
constexpr int kHelpAttribute = 79;
constexpr int kShadowAttribute = 8;
// The two Ctrl values are character codes, matched in ordinary(); the two Alt values are scan
// codes, matched in extended().
constexpr int kCtrlN = 14;
constexpr int kCtrlY = 25;
constexpr int kAltI = 23;
constexpr int kAltL = 38;

// ESC, and F10, which always acts as ESC.
bool isEscape(const std::string& k) {
  return k == std::string(1, key::kEsc) || k == key::extended(key::kF10);
}

// The editor takes keys only: clicks stay counted, and are forgotten when it closes.
ModalRules keysOnly() {
  ModalRules rules;
  rules.takesPresses = false;
  return rules;
}

std::string chars(int code, int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(code));
}

std::array<std::string, 9> buildHelp() {
  const char* middle[7] = {
      " Home/End        - Move cursor to start/end of line    ",
      " Ctrl-Home/End   - Move cursor to top/bottom of screen ",
      " PgUp/PgDn       - Display previous/next page          ",
      " Ctrl-PgUp/PgDn  - Display first/last page             ",
      " Ctrl-Left/Right - Move cursor by whole words          ",
      " Shift-Cursor    - Mark block                          ",
      " Escape          - Exit edit window                    ",
  };
  std::array<std::string, 9> h;
  // The row must come to 57 characters: 1 + 24 + 1 + 6 + 1 + 23 + 1. A longer title needs shorter
  // border runs.
  h[0] = chars(201, 1) + chars(205, 24) + chars(181, 1) + " Help " + chars(198, 1) +
         chars(205, 23) + chars(187, 1);
  for (int i = 0; i < 7; ++i)
    h[static_cast<size_t>(i + 1)] = chars(186, 1) + middle[i] + chars(186, 1);
  h[8] = chars(200, 1) + chars(205, 12) + chars(181, 1) + " Press Escape to exit help " +
         chars(198, 1) + chars(205, 14) + chars(188, 1);
  return h;
}

// The help box's wait: done as soon as a key is waiting, which it leaves in the keyboard.
class KeyComes : public ModalScreen {
 public:
  explicit KeyComes(const platform::KeyboardBuffer& keyboard) : keyboard_(keyboard) {}
  ModalAnswer ready() override { return keyboard_.empty() ? kModalGoesOn : modalDone(0); }
  ModalAnswer answer(const ModalEvent&) override { return kModalGoesOn; }

 private:
  const platform::KeyboardBuffer& keyboard_;
};

class MemoWindow {
 public:
  MemoWindow(Toolbox& tb, MemoText& text, bool beepOn) : tb_(tb), text_(text), beepOn_(beepOn) {}

  void drawFrame() {
    tb_.drawBox(kEditorArea, 1, kTextAttribute);
    tb_.printAtPos(kEditorArea.bottom, 33, "[  ESC - EXIT  ]", kTextAttribute);
  }

  void draw() {
    tb_.printAtPos(kEditorArea.top, kTextColumn, memoRuler(text_.firstColumn()), kRulerAttribute);
    tb_.locate(kTextRow, kTextColumn);
    // Line numbers start at 1, so entry 0 is skipped.
    tb_.printLines(text_.lines().data() + 1, kMemoTextLines, text_.firstColumn(), kMemoWindowWidth,
                   kTextAttribute);
    tb_.locate(kTextRow - 1 + text_.cursorLine(),
               kTextColumn + text_.cursorColumn() - text_.firstColumn());
    tb_.setCursorShape(text_.insertMode());
    tb_.showCursor(true);
  }

  // False when the key was ESC.
  bool handle(const std::string& key) {
    if (isEscape(key)) return false;
    if (key::isExtended(key)) {
      extended(key::scanOf(key));
    } else if (key.size() == 1) {
      // Through unsigned char, codes from 128 up stay positive; as negative values they would fail
      // the test for 32 and be lost.
      ordinary(static_cast<unsigned char>(key[0]));
    }
    // Must come before the next draw, which places the cursor relative to the first column shown.
    text_.scrollToCursor();
    return true;
  }

 private:
  void refused(bool accepted) {
    if (!accepted && beepOn_) tb_.beep();
  }

  void ordinary(int code) {
    switch (code) {
      case key::kBackspace:
        refused(text_.backspace());
        return;
      case key::kEnter:
        refused(text_.enter());
        return;
      case key::kTab:
        refused(text_.tab());
        return;
      case kCtrlY:
        deleteLine();
        return;
      case kCtrlN:
        refused(text_.insertLine());
        return;
      default:
        // Control codes without a case above are ignored without a beep.
        if (code >= 32) refused(text_.type(static_cast<char>(code)));
        return;
    }
  }

  void extended(int scan) {
    using namespace key;
    // The shared editing keys are matched first; the second switch sees just the scan codes that
    // editKeyOf answers with kNone.
    switch (editKeyOf(scan)) {
      case EditKey::kUp:
        text_.up();
        return;
      case EditKey::kDown:
        text_.down();
        return;
      case EditKey::kLeft:
        text_.left();
        return;
      case EditKey::kRight:
        text_.right();
        return;
      case EditKey::kWordLeft:
        text_.wordLeft();
        return;
      case EditKey::kWordRight:
        text_.wordRight();
        return;
      case EditKey::kHome:
        text_.home();
        return;
      case EditKey::kEnd:
        text_.end();
        return;
      case EditKey::kInsert:
        text_.toggleInsert();
        return;
      case EditKey::kDelete:
        refused(text_.del());
        return;
      case EditKey::kNone:
        break;
    }
    switch (scan) {
      case kF1:
        help();
        return;
      case kAltI:
        refused(text_.insertLine());
        return;
      case kAltL:
        deleteLine();
        return;
      case kCtrlHome:
        text_.top();
        return;
      case kCtrlEnd:
        text_.bottom();
        return;
      case kCtrlPgUp:
        text_.startOfText();
        return;
      default:
        return;  // PgUp, PgDn, Ctrl-PgDn and the rest: the 20 lines always fill the window
    }
  }

  // The line goes in reverse for a moment before it is taken out.
  void deleteLine() {
    // Below the last line in use there is nothing to take out, so neither the flash nor a beep
    // comes.
    if (text_.cursorLine() > text_.linesInUse()) return;
    int row = kTextRow - 1 + text_.cursorLine();
    tb_.paintAttribute(Rect{row, kTextColumn, row, kTextColumn + kMemoWindowWidth - 1},
                       kRulerAttribute);
    // Without the pause the reverse bar would be gone at once, as the window is redrawn after the
    // key is handled.
    tb_.waitTicks(1);
    refused(text_.deleteLine());
  }

  // Shows the help box until a key comes. ESC closes it and is used up; any other key
  // closes it and stays waiting for the editor.
  void help() {
    ScreenBuffer under = tb_.saveRectangle(kHelpArea);
    const std::string* lines = memoHelpLines();
    for (int i = 0; i < 9; ++i) tb_.printAtPos(kHelpArea.top + i, 22, lines[i], kHelpAttribute);
    tb_.paintAttribute(Rect{3, 79, 11, 80}, kShadowAttribute);
    tb_.paintAttribute(Rect{11, 24, 11, 80}, kShadowAttribute);
    // The redraw that follows handle() turns the cursor on again.
    tb_.showCursor(false);
    KeyComes wait(tb_.console().keyboard);
    runModal(tb_, wait, keysOnly());
    tb_.restoreRectangle(kHelpArea, under);
    platform::KeyboardBuffer& keyboard = tb_.console().keyboard;
    // The wait ends once the keyboard holds a key, so front() has one to return. F10 is used up
    // like ESC; left waiting, either would close the editor too.
    if (isEscape(keyboard.front())) keyboard.pop();
  }

  Toolbox& tb_;
  MemoText& text_;
  bool beepOn_;
};

}  // namespace

std::string memoRuler(int firstColumn) {
  std::string ruler;
  for (int i = 0; i < kMemoWindowWidth; ++i) {
    int c = firstColumn + i;
    char ch;
    // The order of the tests matters: the two end marks win over the column count, and tens come
    // before fives because a multiple of ten is also one of five. Column 70 gives (70 / 10) % 10 =
    // 7, column 75 character 197.
    if (c == 1) {
      ch = static_cast<char>(16);
    } else if (c == kMemoMargin) {
      ch = static_cast<char>(17);
    } else if (c % 10 == 0) {
      ch = static_cast<char>('0' + (c / 10) % 10);
    } else if (c % 5 == 0) {
      ch = static_cast<char>(197);
    } else {
      ch = static_cast<char>(194);
    }
    ruler += ch;
  }
  return ruler;
}

const std::string* memoHelpLines() {
  // Built on the first call and kept, so the returned pointer stays good for later calls.
  static const std::array<std::string, 9> lines = buildHelp();
  return lines.data();
}

void editMemoText(Toolbox& tb, MemoTextLines& lines, bool beepOn) {
  platform::KeyboardBuffer& keyboard = tb.console().keyboard;
  // Held as a local so that its lifetime spans the whole modal run, help box included.
  ProgrammedKeys programmed(keyboard, ownFunctionKeys());
  ScreenBuffer under = tb.saveRectangle(kEditorArea);

  MemoText text(lines);
  MemoWindow window(tb, text, beepOn);
  window.drawFrame();
  window.draw();
  runModal(
      tb,
      [&window](const ModalEvent& event) {
        if (!window.handle(event.key)) return modalDone(0);
        window.draw();
        return kModalGoesOn;
      },
      keysOnly());
  lines = text.lines();

  tb.showCursor(false);
  tb.restoreRectangle(kEditorArea, under);
  forgetClicks(tb);  // the editor takes no clicks: none is left for the screen below
}

}  // namespace vlm
