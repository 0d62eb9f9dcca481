#include "frame/menu_engine.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "platform/keys.h"

namespace vlm {
namespace {

constexpr char kTopLeft = static_cast<char>(213);
constexpr char kTopRight = static_cast<char>(184);
constexpr char kDoubleLine = static_cast<char>(205);
constexpr char kSide = static_cast<char>(179);
constexpr char kTeeLeft = static_cast<char>(195);
constexpr char kTeeRight = static_cast<char>(180);
constexpr char kSingleLine = static_cast<char>(196);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);
// Dark grey on black. The shadow changes colours alone, so the text beneath it stays readable.
constexpr int kShadowAttribute = 8;

// Row 0 holds the titles and the rows from 1 on the items; the second index is the menu.
const std::string& textOf(const MenuTable& menus, int row, int m) {
  return menus.text[static_cast<size_t>(row)][static_cast<size_t>(m)];
}

bool isSeparator(const MenuTable& menus, int m, int item) { return textOf(menus, item, m) == "-"; }

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

class MenuSession : public ModalScreen {
 public:
  // The count is at least 1, even for an empty table, because run() divides by it when Left and
  // Right wrap around.
  MenuSession(Toolbox& tb, const MenuTable& menus, const ScreenConfig& config)
      : tb_(tb), menus_(menus), config_(config), count_(std::max(1, menuCount(menus))) {}

  int run(int& menu, int& item);
  ModalAnswer answer(const ModalEvent& event) override;

 private:
  ModalAnswer answerKey(const std::string& k);
  // Closes the menu and reports the choice.
  ModalAnswer finish(int chosenMenu, int chosenItem);
  void open(int m, int item);
  void close();
  void drawItem(int item, bool highlighted);
  void highlight(int item);
  int step(int from, int direction) const;  // next selectable item, wrapping
  int firstSelectable() const { return step(items_, 1); }
  int lastSelectable() const { return step(1, -1); }
  bool selectable(int item) const {
    return item >= 1 && item <= items_ && !isSeparator(menus_, menu_, item);
  }
  // The menu whose title starts with the letter of an ALT key, or -1.
  int menuOfAltKey(int scan) const;
  int itemAtCell(int row, int column) const;  // 0 when the cell is on no item line
  bool insideBox(int row, int column) const {
    return row >= box_.top && row <= box_.bottom && column >= box_.left && column <= box_.right;
  }
  int attr(int entry) const { return config_.entry[static_cast<size_t>(entry)]; }

  Toolbox& tb_;
  const MenuTable& menus_;
  const ScreenConfig& config_;
  int count_;
  int menu_ = 0;
  int item_ = 0;
  int items_ = 0;
  Rect box_{};
  Rect saved_{};
  ScreenBuffer under_;
  bool isOpen_ = false;
  int* menuOut_ = nullptr;
  int* itemOut_ = nullptr;
};

// With 5 items, going down from 5 gives (4 + 1) % 5 + 1 = 1; going up from 1 gives -1, which the
// added items_ turns into 4, so item 5. The last try is the starting item itself, so a lone
// selectable item is found again; 0 means there is none.
int MenuSession::step(int from, int direction) const {
  for (int n = 1; n <= items_; ++n) {
    int i = ((from - 1 + direction * n) % items_ + items_) % items_ + 1;
    if (selectable(i)) return i;
  }
  return 0;
}

int MenuSession::menuOfAltKey(int scan) const {
  char letter = key::altChar(scan);
  if (letter == 0) return -1;
  for (int m = 0; m < count_; ++m) {
    const std::string& t = textOf(menus_, 0, m);
    size_t p = t.find_first_not_of(' ');
    // Case matters here: the small e of "eXit" does not match E, so that letter is left to "Edit".
    if (p != std::string::npos && t[p] == letter) return m;
  }
  // A title may mark its letter as the first capital instead ("eXit").
  for (int m = 0; m < count_; ++m) {
    for (char c : textOf(menus_, 0, m)) {
      if (std::isupper(static_cast<unsigned char>(c))) {
        if (c == letter) return m;
        // Just the first capital of a title counts; later ones are not looked at.
        break;
      }
    }
  }
  return -1;
}

int MenuSession::itemAtCell(int row, int column) const {
  if (column < box_.left || column > box_.right) return 0;
  // The top border gives 0 and the bottom border items_ + 1, so both fall outside the range. The
  // side borders count as part of the item's line.
  int item = row - box_.top;
  return item >= 1 && item <= items_ ? item : 0;
}

void MenuSession::close() {
  // Makes a second close harmless; restoring again would put an old picture over whatever was
  // drawn since.
  if (!isOpen_) return;
  tb_.restoreRectangle(saved_, under_);
  isOpen_ = false;
}

void MenuSession::drawItem(int item, bool highlighted) {
  int row = box_.top + item;
  int inner = box_.right - box_.left - 1;
  if (isSeparator(menus_, menu_, item)) {
    tb_.printAtPos(
        row, box_.left,
        std::string(1, kTeeLeft) + std::string(static_cast<size_t>(inner), kSingleLine) + kTeeRight,
        attr(3));
    return;
  }
  std::string text = " " + textOf(menus_, item, menu_);
  // Pads short texts so that the highlight fills the whole line, and cuts long ones so that they
  // don't run over the border.
  text.resize(static_cast<size_t>(inner), ' ');
  tb_.printAtPos(row, box_.left, std::string(1, kSide), attr(3));
  tb_.printAtPos(row, box_.left + 1, text, highlighted ? attr(6) : attr(4));
  tb_.printAtPos(row, box_.right, std::string(1, kSide), attr(3));
}

void MenuSession::highlight(int item) {
  // Callers may pass 0 or a separator, and the highlight then stays where it is.
  if (!selectable(item) || item == item_) return;
  if (selectable(item_)) drawItem(item_, false);
  item_ = item;
  drawItem(item_, true);
}

void MenuSession::open(int m, int item) {
  close();
  menu_ = m;
  items_ = itemCount(menus_, m);
  box_ = menuBox(menus_, m);
  // Full width from row 1, because the bar is repainted too, and one row past the box for the
  // shadow. With 14 items the box ends in row 17 and rows 1 to 18 are saved.
  saved_ = Rect{1, 1, std::min(25, box_.bottom + 1), 80};
  under_ = tb_.saveRectangle(saved_);
  isOpen_ = true;

  // The bar: every title followed by two spaces, the open one painted.
  for (int c = 0; c < count_; ++c) {
    int col = titleColumn(menus_, c);
    const std::string& t = textOf(menus_, 0, c);
    if (col > 80) break;
    // Cut at column 80: a title that starts in column 78 gets three characters.
    tb_.printAtPos(1, col, (t + "  ").substr(0, static_cast<size_t>(81 - col)), kKeepAttribute);
    if (c == m) {
      tb_.paintAttribute(Rect{1, col, 1, std::min(80, col + static_cast<int>(t.size()) - 1)},
                         attr(2));
    }
  }

  int inner = box_.right - box_.left - 1;
  tb_.printAtPos(
      box_.top, box_.left,
      std::string(1, kTopLeft) + std::string(static_cast<size_t>(inner), kDoubleLine) + kTopRight,
      attr(3));
  // A remembered item may have become a separator or be out of range; the first selectable one is
  // then used. This must be set before the items are drawn, as it decides which is highlighted.
  item_ = selectable(item) ? item : firstSelectable();
  for (int i = 1; i <= items_; ++i) drawItem(i, i == item_);
  tb_.printAtPos(box_.bottom, box_.left,
                 std::string(1, kBottomLeft) +
                     std::string(static_cast<size_t>(inner), kSingleLine) + kBottomRight,
                 attr(3));
  // The shadow: two columns to the right, one row below.
  if (box_.right < 80) {
    tb_.paintAttribute(Rect{box_.top + 1, box_.right + 1, std::min(25, box_.bottom + 1),
                            std::min(80, box_.right + 2)},
                       kShadowAttribute);
  }
  if (box_.bottom < 25) {
    tb_.paintAttribute(
        Rect{box_.bottom + 1, box_.left + 2, box_.bottom + 1, std::min(80, box_.right + 2)},
        kShadowAttribute);
  }
}

ModalAnswer MenuSession::finish(int chosenMenu, int chosenItem) {
  close();
  forgetClicks(tb_);
  *menuOut_ = chosenMenu;
  *itemOut_ = chosenItem;
  return modalDone(chosenMenu);
}

ModalAnswer MenuSession::answerKey(const std::string& k) {
  if (key::isExtended(k)) {
    int scan = key::scanOf(k);
    switch (scan) {
      case key::kUp:
        highlight(step(item_ == 0 ? 1 : item_, -1));
        break;
      case key::kDown:
        highlight(step(item_ == 0 ? items_ : item_, 1));
        break;
      case key::kHome:
        highlight(firstSelectable());
        break;
      case key::kEnd:
        highlight(lastSelectable());
        break;
      case key::kLeft:
        open((menu_ + count_ - 1) % count_, 1);
        break;
      case key::kRight:
        open((menu_ + 1) % count_, 1);
        break;
      default: {
        int target = menuOfAltKey(scan);
        if (target >= 0 && target != menu_) open(target, 1);
      }
    }
  } else if (k.size() == 1) {
    unsigned char c = static_cast<unsigned char>(k[0]);
    if (c == key::kEsc) return finish(kMenuEscaped, item_);
    if (c == key::kEnter) {
      if (selectable(item_)) return finish(menu_, item_);
    } else if (c > 32 && c < 127 && items_ > 0) {
      for (int n = 1; n <= items_; ++n) {
        int i = (item_ - 1 + n) % items_ + 1;
        const std::string& t = textOf(menus_, i, menu_);
        if (selectable(i) && upper(t[0]) == upper(static_cast<char>(c))) {
          highlight(i);
          break;
        }
      }
    }
  }
  return kModalGoesOn;
}

ModalAnswer MenuSession::answer(const ModalEvent& event) {
  if (event.isKey()) return answerKey(event.key);
  int row = event.y / 8 + 1;
  int column = event.x / 8 + 1;
  if (event.isRelease(0)) {
    // Let go on the bar: the menu under the pointer; on an item: that item; elsewhere
    // outside the box: no choice.
    if (row == 1) {
      int target = menuUnderBarPixel(menus_, event.x);
      if (target != menu_) open(target, 1);
    } else if (insideBox(row, column)) {
      int i = itemAtCell(row, column);
      if (selectable(i)) return finish(menu_, i);
    } else {
      return finish(kMenuEscaped, item_);
    }
  } else if (event.isMove()) {
    // The pointer over the bar opens the menu under it, over an item highlights it.
    if (row == 1) {
      int target = menuUnderBarPixel(menus_, event.x);
      if (target != menu_) open(target, 1);
    } else {
      int i = itemAtCell(row, column);
      if (i > 0) highlight(i);
    }
  }
  return kModalGoesOn;
}

int MenuSession::run(int& menu, int& item) {
  menuOut_ = &menu;
  itemOut_ = &item;
  open(menu >= 0 && menu < count_ ? menu : 0, item);
  // The menu chooses where the left button comes up and follows the pointer; the presses,
  // the right button's too, are forgotten when it closes.
  ModalRules rules;
  rules.takesReleases = true;
  rules.takesMoves = true;
  rules.takesRightButton = false;
  return runModal(tb_, *this, rules);
}

}  // namespace

int menuCount(const MenuTable& menus) {
  int n = 0;
  while (n < 7 && !textOf(menus, 0, n).empty()) ++n;
  return n;
}

// Counting stops at the first empty text, so a gap in the table hides the items after it.
int itemCount(const MenuTable& menus, int m) {
  int n = 0;
  while (n + 1 < kMenuRows && !textOf(menus, n + 1, m).empty()) ++n;
  return n;
}

// Each title is followed by two spaces: "Make entries" takes columns 2 to 13, so the next title
// starts in column 16.
int titleColumn(const MenuTable& menus, int m) {
  int col = 2;
  for (int c = 0; c < m; ++c) col += static_cast<int>(textOf(menus, 0, c).size()) + 2;
  return col;
}

// The built-in table has titles but no items, so its menus open as empty boxes. The result may
// refer to the argument, which must therefore outlive it.
const MenuTable& barMenus(const MenuTable& loaded) {
  static const MenuTable standard = [] {
    MenuTable t;
    const char* titles[] = {"Make entries", "Edit", "Search", "Utilities",
                            "Reports",      "eXit", "Help"};
    for (size_t m = 0; m < std::size(titles); ++m) t.text[0][m] = titles[m];
    return t;
  }();
  return menuCount(loaded) > 0 ? loaded : standard;
}

int menuUnderBarPixel(const MenuTable& menus, int x) {
  int count = menuCount(menus);
  for (int m = 0; m + 1 < count; ++m) {
    // The column after the title's last letter is the title's too.
    int end = titleColumn(menus, m) + static_cast<int>(textOf(menus, 0, m).size());
    // "Make entries" ends in column 13, so end is 14 and pixels 0 to 111 belong to it; pixel 112,
    // in the second space, belongs to the next menu.
    if (x < end * 8) return m;
  }
  return std::max(0, count - 1);
}

Rect menuBox(const MenuTable& menus, int m) {
  int longest = 0;
  int items = itemCount(menus, m);
  for (int i = 1; i <= items; ++i) {
    longest = std::max(longest, static_cast<int>(textOf(menus, i, m).size()));
  }
  // One space on each side of the longest text. At the limit of 76 the box still fits between
  // columns 1 and 78.
  int inner = std::min(longest + 2, 76);
  int left = std::max(1, titleColumn(menus, m) - 1);
  int right = left + inner + 1;
  // Keep the box and its shadow on the screen.
  if (right > 78) {
    // The box moves left and keeps its width: with left 49 and inner 32, right would be 82, so it
    // becomes 78 and left 45.
    right = 78;
    left = std::max(1, right - inner - 1);
  }
  return Rect{2, left, 2 + items + 1, right};
}

// menu and item are read as the starting place and overwritten with the result; the returned value
// is the same as the new menu.
int pullDownMenu(Toolbox& tb, const MenuTable& menus, int& menu, int& item,
                 const ScreenConfig& config) {
  MenuSession session(tb, menus, config);
  return session.run(menu, item);
}

}  // namespace vlm
