// The sort menu: choosing the levels, starting, clearing, and the lock-top-line setting.
#include <string>
#include <vector>

#include "catalog/files/format_record.h"
#include "frame/state/next.h"
#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/yes_no_question.h"
#include "index/catalog_indexes.h"
#include "index/sort/erase_index.h"
#include "index/sort/sort_module.h"
#include "index/sort/sort_screen.h"
#include "platform/keys.h"

namespace vlm {

namespace {

// Runs the sort menu as a modal screen and, for one special code, steps a setting without opening
// it. Keys and clicks come in through the same answer method and end in the same actions, so a
// letter can be pushed or its row clicked. Letters gather line numbers in a list shared by the
// drawing and the start of the sort; starting, clearing the sort or erasing ends the menu, while
// choosing letters or wiping the diagram keeps it open. Callers get a reload after the menu
// however it was left, because the catalog may have changed.
constexpr int kDiagramRow = 3;

class SortMenu : public ModalScreen {
 public:
  explicit SortMenu(IndexContext ctx) : ctx_(ctx), tb_(ctx.toolbox) {}
  void run();

  // The cursor waits beside the list of lines.
  ModalAnswer ready() override {
    tb_.locate(3, 10);
    return kModalGoesOn;
  }
  // Keys and clicks; the right button leaves.
  ModalAnswer answer(const ModalEvent& e) override {
    // Leaving is the default: an event that is neither a key nor a press of button 0 ends the
    // menu.
    Step s = Step::kLeave;
    if (e.isKey()) {
      s = handleKey(e.key);
    } else if (e.isPress(0)) {
      s = handleClick(e.x, e.y);
    }
    return s == Step::kLeave ? modalDone(0) : kModalGoesOn;
  }

 private:
  enum class Step { kStay, kLeave };
  void draw();
  void drawExistingSort();
  Step handleKey(const std::string& k);
  Step handleClick(int x, int y);
  Step letter(char c);
  void clearDiagram();
  Step start();
  Step clearSortAndLeave();
  int attr() const {
    return Toolbox::makeAttribute(ctx_.state.colours.textFore, ctx_.state.colours.textBack);
  }
  int reverse() const {
    return Toolbox::makeAttribute(ctx_.state.colours.textBack, ctx_.state.colours.textFore);
  }
  // The range is tested before the lengths are indexed, so 0, which letter() passes for a
  // character that names no line, is refused here.
  bool lineInUse(int line) const {
    return line >= 1 && line <= kLineCount &&
           ctx_.catalog.lineLength[static_cast<size_t>(line)] >= 1;
  }
  // A line whose code counts as indexed text or text, as the sort sees the format.
  const std::string& title(int line) const {
    return ctx_.catalog.lineTitle[static_cast<size_t>(line)];
  }
  void discardPresses() {
    tb_.buttonPresses(0);
    tb_.buttonPresses(1);
    tb_.buttonReleases(0);
    tb_.buttonReleases(1);
  }

  IndexContext ctx_;
  Toolbox& tb_;
  // Line numbers in the order pushed, the most significant first; the sort works through them from
  // the back.
  std::vector<int> levels_;
};

void SortMenu::draw() {
  int a = attr();
  tb_.clearRectangle({1, 1, 25, 80}, a);
  tb_.printAtPos(1, 1, std::string(79, '\xDB'), a);
  tb_.printAtPos(1, 10, " SORT MENU - FILENAME IN USE: " + ctx_.state.catalogName + " ", a);
  tb_.printAtPos(20, 40, "Push letters in the order you", a);
  tb_.printAtPos(21, 40, "want to sort information.", a);
  tb_.printAtPos(3, 55, "DIAGRAM OF EXISTING SORT.", a);
  tb_.printAtPos(4, 55, "Push F3 to clear before", a);
  tb_.printAtPos(5, 55, "resorting.", a);
  drawExistingSort();
  int r = reverse();
  tb_.printAtPos(25, 1, " F3 - CLEAR SCREEN ", r);
  tb_.printAtPos(25, 22, " F6 - START ", r);
  tb_.printAtPos(25, 36, " F8 - CLEAR SORT ", r);
  tb_.printAtPos(25, 54, " F9 - ERASE ", r);
  tb_.printAtPos(25, 68, " F10 - EXIT ", r);
  for (int line = 1; line <= kLineCount; ++line) {
    if (!lineInUse(line)) continue;
    std::string text(1, static_cast<char>('A' + line - 1));
    text += "  " + title(line);
    tb_.printAtPos(line + 2, 2, text, a);
  }
}

void SortMenu::drawExistingSort() {
  // The level records in use, from 29 up to the first with another code, are drawn from
  // the most significant (the highest record) down.
  const CatalogDescription& cat = ctx_.catalog;
  // The count stops at the first gap. With codes 2, 2, 0 it is 2: the title of level 2 goes to row
  // 3, column 30, and that of level 1 to row 4, column 33.
  int used = 0;
  while (used < kSortLevels && cat.sortLevelCode[static_cast<size_t>(used + 1)] == 2) ++used;
  int row = kDiagramRow, col = 30;
  for (int i = used; i >= 1; --i) {
    std::string text = "\xC0\xC4" + cat.sortLevelTitle[static_cast<size_t>(i)];
    tb_.printAtPos(row++, col, text, attr());
    col += 3;
  }
}

// Wipes only the screen and the letters chosen so far; the stored sort stays as it is until F6 or
// F8.
void SortMenu::clearDiagram() {
  int a = attr();
  // The notice beside the diagram reaches column 79.
  for (int row = 3; row <= 5; ++row) tb_.printAtPos(row, 53, std::string(27, ' '), a);
  for (int row = 3; row <= 13; ++row) {
    int k = row - 2;
    // The same staircase as in letter(): row 3 starts at column 30, row 13 at column 60.
    int col = 27 + 3 * k;
    tb_.printAtPos(row, col, std::string(static_cast<size_t>(std::min(17, 81 - col)), ' '), a);
  }
  levels_.clear();
}

SortMenu::Step SortMenu::letter(char c) {
  int line = 0;
  if (c >= 'A' && c <= 'U') line = c - 'A' + 1;
  if (c >= 'a' && c <= 'u') line = c - 'a' + 1;
  if (!lineInUse(line)) return Step::kStay;
  int a = attr();
  if (levels_.empty()) {
    // The first letter takes the place of the diagram of the existing sort and of the notice
    // beside it, so F3 need not come first.
    for (int row = 3; row <= 13; ++row) tb_.printAtPos(row, 30, std::string(50, ' '), a);
  }
  if (static_cast<int>(levels_.size()) >= kMaxSortLevels) {
    tb_.printAtPos(22, 40, " SORTING IS LIMITED TO 10 LEVELS ", reverse());
    // At the limit the new letter replaces the last level, so the list never grows past
    // kMaxSortLevels.
    levels_.back() = line;
  } else {
    levels_.push_back(line);
  }
  int k = static_cast<int>(levels_.size());
  std::string text = "\xC0\xC4 " + title(line);
  // The text is cut to end at column 80: level 10 starts at column 57 and has room for 24
  // characters.
  tb_.printAtPos(k + 2, 27 + 3 * k, text.substr(0, static_cast<size_t>(81 - (27 + 3 * k))), a);
  return Step::kStay;
}

SortMenu::Step SortMenu::start() {
  Toolbox& tb = tb_;
  int a = attr();
  tb.printAtPos(20, 40, std::string(39, ' '), a);
  tb.printAtPos(21, 40, std::string(39, ' '), a);
  tb.printAtPos(16, 30, "Do you want to include blank lines     ", a);
  tb.printAtPos(17, 30, "in the indexes (Y/N)? Yes              ", a);
  tb.locate(17, 52);
  tb.showCursor(true);
  tb.waitTicks(4);
  // Presses made before or during the short wait are dropped, so that the click that chose F6 is
  // not taken for an answer.
  discardPresses();
  // The "Y" of "(Y/N)" and the "Yes" after it answer yes; the right button leaves.
  YesNoQuestion question;
  question.enterIsYes = true;
  question.row = 17;
  // The text starts at column 30, which puts the "Y" of "(Y/N)" at 46 and "Yes" at 52 to 54.
  question.yesColumns = {46, 52, 53, 54};
  YesNo answer = askYesNo(tb, question);
  tb.showCursor(false);
  if (answer == YesNo::kRightButton) return Step::kLeave;
  bool include = answer == YesNo::kYes;
  tb.printAtPos(16, 30, std::string(40, ' '), a);
  tb.printAtPos(17, 30, std::string(40, ' '), a);
  // The list may be empty: sortCatalog() then only resets the level records and sorts nothing. The
  // menu closes whatever the outcome.
  sortCatalog(ctx_, levels_, include);
  return Step::kLeave;
}

SortMenu::Step SortMenu::clearSortAndLeave() {
  tb_.printAtPos(25, 2, " CLEAR SORT ", reverse());
  clearSort(ctx_);
  return Step::kLeave;
}

SortMenu::Step SortMenu::handleKey(const std::string& k) {
  if (k.size() != 1) return Step::kStay;
  // The function keys arrive as codes above 127, which a signed char would turn negative, so that
  // no case would match.
  auto c = static_cast<unsigned char>(k[0]);
  switch (c) {
    case SortScreen::kF3:
      clearDiagram();
      return Step::kStay;
    case SortScreen::kF6:
      return start();
    case SortScreen::kF8:
      return clearSortAndLeave();
    case SortScreen::kF9:
      eraseIndex(ctx_);
      return Step::kLeave;
    case key::kEsc:
      return Step::kLeave;
    default:
      return letter(static_cast<char>(c));
  }
}

SortMenu::Step SortMenu::handleClick(int x, int y) {
  // Mouse positions are divided into cells of 8 by 8, counted from 1: x 160, y 192 is column 21,
  // row 25, which starts the sort.
  int row = y / 8 + 1, col = x / 8 + 1;
  Step s = Step::kStay;
  if (row >= 3 && row <= 23) {
    s = letter(static_cast<char>('A' + row - 3));
  } else if (row == 25) {
    if (col <= 19) {
      clearDiagram();
    } else if (col <= 33) {
      s = start();
    } else if (col <= 52) {
      s = clearSortAndLeave();
    } else if (col <= 65) {
      eraseIndex(ctx_);
      s = Step::kLeave;
    } else {
      s = Step::kLeave;
    }
  }
  // After a click that keeps the menu open, a pause and a discard keep a quick second press from
  // adding the same line again.
  if (s == Step::kStay) {
    tb_.waitTicks(5);
    discardPresses();
  }
  return s;
}

void SortMenu::run() {
  // F1..F9 deliver 171..179 while the menu and the sort run; the keys before come back after.
  ProgrammedKeys keys(ctx_.platform.console.keyboard, sortMenuKeys());
  closeCatalogIndexes(ctx_.indexes);
  draw();
  tb_.showPointer();
  ModalRules rules;
  rules.rightButtonFirst = true;
  runModal(tb_, *this, rules);
  tb_.hidePointer();
  // Leaving: a clean screen and the entries read with their own layout again.
  tb_.clearRectangle({1, 1, 25, 80}, attr());
}

}  // namespace

Next runSortModule(IndexContext ctx, int code) {
  if (code == kLockTopCode) {
    // The setting goes round from "ON" (1) to "NO SPACE" (2) to "OFF" (0) and back; a text that is
    // none of these becomes "ON".
    std::string& text = ctx.catalog.lockTopLine;
    int stored = 1;
    if (text == "ON") {
      text = "NO SPACE";
      stored = 2;
    } else if (text == "NO SPACE") {
      text = "OFF";
      stored = 0;
    } else {
      text = "ON";
      stored = 1;
    }
    OpenCatalog& files = ctx.catalogFiles;
    // The record is read into the shared format buffer first, since only its title and code are
    // set before the buffer is written back.
    files.readFormatRecord(kLockTopRecord);
    setFormatTitle(files.formatBuffer(), "Lock Top");
    setFormatCode(files.formatBuffer(), stored);
    files.writeFormatRecord(kLockTopRecord);
    // Only a setting changed: the caller reopens its menu showing the new text.
    return Next::kKeyLoop;
  }
  SortMenu(ctx).run();
  return Next::kReload;
}

}  // namespace vlm
