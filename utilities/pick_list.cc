#include "utilities/pick_list.h"

#include <algorithm>

#include "frame/toolbox/modal_driver.h"
#include "platform/keys.h"

namespace vlm::utilities {

namespace {

constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kTrack = static_cast<char>(178);

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// An entry of 0 counts as not set and gives the fallback.
int attributeOr(const ScreenConfig& config, int entry, int fallback) {
  int a = config.entry[static_cast<size_t>(entry)];
  return a == 0 ? fallback : a;
}

class PickList : public ModalScreen {
 public:
  PickList(Toolbox& tb, const std::vector<std::string>& items, int width, int lowestRow,
           const ScreenConfig& config)
      : tb_(tb), items_(items), width_(std::max(width, 1)) {
    count_ = lastUsed(items, static_cast<int>(items.size()) - 1);
    top_ = tb.cursorRow();
    left_ = tb.cursorColumn();
    // With lowestRow 22 and the cursor on row 7 there is room for 13 rows, so 30 items show 13 and
    // 3 items show 3. The inner max keeps the upper limit from falling below 1 for an empty list.
    rows_ = std::clamp(lowestRow - top_ - 2, 1, std::max(count_, 1));
    scrolls_ = count_ > rows_;
    frameAttr_ = attributeOr(config, 3, 7);
    itemAttr_ = attributeOr(config, 4, 7);
    highlightAttr_ = attributeOr(config, 6, 112);
  }

  int run(int& selection);

  // The list shown with the cursor on the current item, before each look at the input.
  ModalAnswer ready() override;
  ModalAnswer answer(const ModalEvent& event) override;

 private:
  ModalAnswer key(const std::string& k);
  ModalAnswer leftPress(const ModalEvent& press);
  int right() const { return left_ + width_ + 3; }
  int bottom() const { return top_ + rows_ + 1; }
  Rect frame() const { return Rect{top_, left_, bottom(), right()}; }

  void drawFrame();
  void drawItems();
  // Makes item n current, scrolling the view just enough to show it.
  void moveTo(int n);
  void step(int delta);
  void page(int delta);
  void findLetter(char c);
  // The row of the frame a pixel position falls on, and whether it is an item or an arrow.
  enum class Spot { kNone, kItem, kUp, kDown };
  Spot spotAt(int x, int y, int* item) const;
  // Repeats a scroll step while the left button stays down.
  void holdScroll(int delta);

  Toolbox& tb_;
  const std::vector<std::string>& items_;
  int width_;
  int count_ = 0;
  int top_ = 1, left_ = 1, rows_ = 1;
  bool scrolls_ = false;
  int frameAttr_ = 7, itemAttr_ = 7, highlightAttr_ = 112;
  int current_ = 1;
  int first_ = 1;  // item shown on the first item row
  // The item of the last single click and when it came: a second click on it soon after
  // chooses it.
  int lastClickItem_ = 0;
  uint32_t lastClickTick_ = 0;
};

void PickList::drawFrame() {
  std::string bar(static_cast<size_t>(width_ + 2), static_cast<char>(205));
  tb_.printAtPos(top_, left_, std::string(1, static_cast<char>(201)) + bar + static_cast<char>(187),
                 frameAttr_);
  tb_.printAtPos(bottom(), left_,
                 std::string(1, static_cast<char>(200)) + bar + static_cast<char>(188), frameAttr_);
  for (int r = 1; r <= rows_; ++r) {
    char side = static_cast<char>(186);
    if (scrolls_) side = r == 1 ? kUpArrow : (r == rows_ ? kDownArrow : kTrack);
    tb_.printAtPos(top_ + r, left_, std::string(1, static_cast<char>(186)), frameAttr_);
    tb_.printAtPos(top_ + r, right(), std::string(1, side), frameAttr_);
  }
}

void PickList::drawItems() {
  for (int r = 1; r <= rows_; ++r) {
    int n = first_ + r - 1;
    std::string text;
    if (n >= 1 && n <= count_) text = items_[static_cast<size_t>(n)];
    // Cuts long names and pads short ones to the full inner width, so a redraw after scrolling
    // leaves nothing of the previous name.
    text.resize(static_cast<size_t>(width_ + 1), ' ');
    tb_.printAtPos(top_ + r, left_ + 1, " " + text, n == current_ ? highlightAttr_ : itemAttr_);
  }
}

// Needs at least one item, since clamp requires 1 <= count_; run() returns early otherwise. With
// 13 rows and first_ at 1, moving to item 30 sets first_ to 18.
void PickList::moveTo(int n) {
  current_ = std::clamp(n, 1, count_);
  if (current_ < first_) first_ = current_;
  if (current_ > first_ + rows_ - 1) first_ = current_ - rows_ + 1;
}

void PickList::step(int delta) {
  int n = current_ + delta;
  if (!scrolls_) {
    // A list that fits in its frame wraps around at both ends.
    if (n < 1) n = count_;
    if (n > count_) n = 1;
  }
  moveTo(n);
}

// Moves the view and keeps the highlight on the same row. From item 30 in view 18..30, a page up
// gives view 5..17 and item 17; the next stops at view 1..13 and item 13.
void PickList::page(int delta) {
  int place = current_ - first_;
  first_ = std::clamp(first_ + delta * rows_, 1, std::max(count_ - rows_ + 1, 1));
  current_ = std::min(first_ + place, count_);
}

void PickList::findLetter(char c) {
  for (int i = 1; i <= count_; ++i) {
    // Starts with the item after the current one and comes back to the current one last: from item
    // 30 of 30, i = 5 gives item 5.
    int n = (current_ - 1 + i) % count_ + 1;
    const std::string& item = items_[static_cast<size_t>(n)];
    if (!item.empty() && upper(item[0]) == upper(c)) {
      moveTo(n);
      return;
    }
  }
}

PickList::Spot PickList::spotAt(int x, int y, int* item) const {
  int row = y / 8 + 1;
  int col = x / 8 + 1;
  if (row <= top_ || row >= bottom()) return Spot::kNone;
  int r = row - top_;
  if (col > left_ && col < right()) {
    int n = first_ + r - 1;
    if (n > count_) return Spot::kNone;
    *item = n;
    return Spot::kItem;
  }
  if (col == right() && scrolls_) {
    // The up arrow and the upper half of the track scroll up, the rest scrolls down.
    if (r == 1) return Spot::kUp;
    if (r == rows_) return Spot::kDown;
    return r <= rows_ / 2 ? Spot::kUp : Spot::kDown;
  }
  return Spot::kNone;
}

void PickList::holdScroll(int delta) {
  step(delta);
  drawItems();
  uint32_t due = tb_.ticks() + kFirstRepeatTicks;
  for (;;) {
    // The button is read before the time, so a release at the very tick of a repeat prevents that
    // repeat.
    if ((tb_.mouseState().buttons & 1) == 0) return;
    uint32_t now = tb_.ticks();
    // The signed difference stays right when the tick counter wraps past its maximum.
    if (static_cast<int32_t>(due - now) <= 0) {
      step(delta);
      drawItems();
      due = now + kNextRepeatTicks;
      continue;
    }
    // Keys typed meanwhile stay queued for the list.
    tb_.waitTicks(static_cast<int>(due - now));
  }
}

int PickList::run(int& selection) {
  if (count_ == 0) return kPickEscaped;
  ScreenBuffer saved = tb_.saveRectangle(frame());
  tb_.showPointer();

  current_ = (selection < 1 || selection > count_) ? 1 : selection;
  first_ = 1;
  moveTo(current_);
  drawFrame();

  ModalRules rules;
  rules.rightButtonFirst = true;
  rules.releaseBeforeAnswer = false;
  int result = runModal(tb_, *this, rules);

  tb_.hidePointer();
  tb_.restoreRectangle(frame(), saved);
  selection = current_;
  return result;
}

ModalAnswer PickList::ready() {
  drawItems();
  tb_.locate(top_ + 1 + current_ - first_, left_ + 2);
  return kModalGoesOn;
}

ModalAnswer PickList::answer(const ModalEvent& event) {
  if (event.isKey()) return key(event.key);
  if (event.isPress(1)) return modalDone(kPickEscaped);
  return leftPress(event);
}

ModalAnswer PickList::key(const std::string& k) {
  int scan = key::scanOf(k);
  if (scan == key::kUp) {
    step(-1);
  } else if (scan == key::kDown) {
    step(1);
  } else if (scan == key::kPgUp) {
    page(-1);
  } else if (scan == key::kPgDn) {
    page(1);
  } else if (scan == key::kHome) {
    moveTo(1);
  } else if (scan == key::kEnd) {
    moveTo(count_);
  } else if (k.size() == 1) {
    char c = k[0];
    if (c == key::kEnter) return modalDone(kPickChosen);
    if (c == key::kEsc) return modalDone(kPickEscaped);
    if (c >= '!' && c <= 'z') findLetter(c);
  }
  return kModalGoesOn;
}

// A double click on an item, or a second click on it soon after the first, chooses it; the
// arrows and the track scroll while the button stays down.
ModalAnswer PickList::leftPress(const ModalEvent& press) {
  int item = 0;
  switch (spotAt(press.x, press.y, &item)) {
    case Spot::kItem: {
      uint32_t now = tb_.ticks();
      bool again = item == lastClickItem_ && now - lastClickTick_ <= kDoubleClickTicks;
      current_ = item;
      if (press.count > 1 || again) return modalDone(kPickChosen);
      lastClickItem_ = item;
      lastClickTick_ = now;
      break;
    }
    case Spot::kUp:
      lastClickItem_ = 0;
      holdScroll(-1);
      break;
    case Spot::kDown:
      lastClickItem_ = 0;
      holdScroll(1);
      break;
    case Spot::kNone:
      break;
  }
  return kModalGoesOn;
}

}  // namespace

int pickList(Toolbox& tb, const std::vector<std::string>& items, int& selection, int width,
             int lowestRow, const ScreenConfig& config) {
  PickList list(tb, items, width, lowestRow, config);
  return list.run(selection);
}

}  // namespace vlm::utilities
