// The text field editor.
#include <algorithm>
#include <string>

#include "frame/fields/field_input.h"
#include "frame/fields/fields.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"

namespace vlm {

namespace {

class TextField {
 public:
  TextField(Toolbox& tb, const std::string& given, int maxLength, int attribute)
      : tb_(tb), place_(tb), given_(given), max_(maxLength), attribute_(attribute) {
    startOver();
  }

  // The text as given, in overwrite mode, the cursor on the first position.
  void startOver() {
    work_ = given_;
    work_.resize(static_cast<size_t>(max_), ' ');
    length_ = static_cast<int>(given_.size());
    p_ = 1;
    setInsert(false);
    redraw();
  }

  void clear() {
    work_.assign(static_cast<size_t>(max_), ' ');
    length_ = 0;
    p_ = 1;
    redraw();
  }

  int position() const { return p_; }
  bool pastEnd() const { return p_ > max_; }
  void placeCursor() const { place_.locate(p_); }

  void home() { p_ = 1; }
  void end() { p_ = length_ + 1; }
  void right() { ++p_; }
  void left() { --p_; }

  void toggleInsert() {
    if (insert_) {
      setInsert(false);
    } else if (p_ <= length_ && length_ < max_) {
      setInsert(true);
    }
  }

  void del() {
    if (p_ > length_) return;
    work_.erase(static_cast<size_t>(p_ - 1), 1);
    work_.push_back(' ');
    --length_;
    redraw();
  }

  void eraseToEnd() {
    if (p_ > length_) return;
    std::fill(work_.begin() + (p_ - 1), work_.end(), ' ');
    length_ = p_ - 1;
    redraw();
  }

  void wordLeft() {
    int q = p_ - 1;
    while (q >= 1 && at(q) == ' ') --q;
    while (q >= 1 && at(q) != ' ') --q;
    p_ = q + 1;
  }

  void wordRight() {
    if (p_ > length_) return;
    while (p_ <= length_ && at(p_) != ' ') ++p_;
    while (p_ <= length_ && at(p_) == ' ') ++p_;
    p_ = std::min(p_, std::max(length_, 1));
  }

  // Puts a character at the cursor; true when that finishes the field.
  bool type(char c) {
    if (insert_) {
      work_.insert(static_cast<size_t>(p_ - 1), 1, c);
      work_.resize(static_cast<size_t>(max_));
      // Typed past the end of the text (End, Right), the text reaches the new character.
      length_ = std::max(length_ + 1, p_);
      ++p_;
      redraw();
      return length_ >= max_;
    }
    work_[static_cast<size_t>(p_ - 1)] = c;
    length_ = std::max(length_, p_);
    ++p_;
    redraw();
    return length_ == max_ && p_ > max_;
  }

  std::string finish() {
    setInsert(false);
    tb_.showCursor(false);
    return work_.substr(0, static_cast<size_t>(length_));
  }

 private:
  char at(int p) const { return work_[static_cast<size_t>(p - 1)]; }
  void setInsert(bool on) {
    insert_ = on;
    tb_.setCursorShape(on);
  }
  void redraw() { place_.draw(work_, attribute_); }

  Toolbox& tb_;
  FieldPlace place_;
  const std::string given_;
  const int max_;
  const int attribute_;
  std::string work_;
  int length_ = 0;
  int p_ = 1;
  bool insert_ = false;
};

}  // namespace

void editText(Toolbox& tb, std::string& text, int maxLength, bool upperCase, int& digitsOnly,
              int& exitCode, int& attribute, LockIndicators* locks) {
  exitCode = kFieldDone;
  if (static_cast<int>(text.size()) > maxLength) return;
  LockIndicators fresh;
  LockIndicators& shown = locks ? *locks : fresh;
  const bool digits = digitsOnly != 0;

  TextField field(tb, text, maxLength, attribute);
  tb.showCursor(true);
  showPointerOnce(tb);
  for (;;) {
    gatherInput(tb);
    showLockIndicators(tb, shown);
    if (field.pastEnd()) {
      exitCode = kFieldDone;
      break;
    }
    field.placeCursor();
    FieldEvent ev = pollField(tb);
    if (ev.kind == FieldEvent::kNothing) {
      waitForInput(tb);
      continue;
    }
    if (ev.kind == FieldEvent::kLeftButton) {
      exitCode = kFieldMouse;
      digitsOnly = ev.x;
      attribute = ev.y;
      break;
    }
    if (ev.kind == FieldEvent::kRightButton) {
      exitCode = kFieldCancelled;
      break;
    }

    if (key::isExtended(ev.key)) {
      int scan = key::scanOf(ev.key);
      if (scan == key::kShiftTab || scan == key::kUp) {
        exitCode = kFieldBack;
        break;
      }
      if (scan == key::kDown) {
        exitCode = kFieldDone;
        break;
      }
      if (scan == key::kLeft && field.position() == 1) {
        exitCode = kFieldBack;
        break;
      }
      switch (scan) {
        case key::kHome:
          field.home();
          break;
        case key::kEnd:
          field.end();
          break;
        case key::kLeft:
          field.left();
          break;
        case key::kRight:
          field.right();
          break;
        case key::kIns:
          field.toggleInsert();
          break;
        case key::kDel:
          field.del();
          break;
        case key::kCtrlLeft:
          field.wordLeft();
          break;
        case key::kCtrlRight:
          field.wordRight();
          break;
        case key::kCtrlEnd:
          field.eraseToEnd();
          break;
        default:
          if (scan == key::altScan('C')) field.clear();
          if (scan == key::altScan('R')) field.startOver();
          break;
      }
      continue;
    }

    // A programmed key may deliver several characters; each counts as typed.
    bool done = false;
    for (char ch : ev.key) {
      auto c = static_cast<unsigned char>(ch);
      if (c == key::kBackspace) {
        if (field.position() > 1) {
          field.left();
          field.del();
        }
      } else if (c == key::kTab || c == key::kEnter) {
        exitCode = kFieldDone;
        done = true;
      } else if (c == key::kEsc) {
        exitCode = kFieldCancelled;
        done = true;
      } else if (c >= 32) {
        if (upperCase && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
        if (digits && (c < '0' || c > '9')) {
          tb.console().playTune(kRefusalTune);
        } else if (field.type(static_cast<char>(c))) {
          exitCode = kFieldDone;
          done = true;
        }
      }
      if (done) break;
    }
    if (done) break;
  }
  text = field.finish();
}

}  // namespace vlm
