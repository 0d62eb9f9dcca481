// The text field editor.
#include <algorithm>
#include <string>

#include "frame/fields/editing_keys.h"
#include "frame/fields/field_input.h"
#include "frame/fields/fields.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"

namespace vlm {

namespace {

// Holds the text in work_, which stays max_ characters long and is padded with blanks; length_
// says how much of it is text. The cursor p_ counts from 1 and may reach max_ + 1, which means
// past the end. A blank within length_ is text, one beyond it is padding.
class TextField : public ModalField {
 public:
  TextField(Toolbox& tb, const std::string& given, int maxLength, int attribute, bool upperCase,
            bool digitsOnly)
      : tb_(tb),
        place_(tb),
        given_(given),
        max_(maxLength),
        attribute_(attribute),
        upperCase_(upperCase),
        digitsOnly_(digitsOnly) {
    startOver();
  }

  // The text as given, in overwrite mode, the cursor on the first position.
  void startOver() {
    work_ = given_;
    // Pads only, because TextFieldEditor makes no field for a text longer than max_.
    work_.resize(static_cast<size_t>(max_), ' ');
    length_ = static_cast<int>(given_.size());
    p_ = 1;
    setInsert(false);
    redraw();
  }

  // Unlike startOver(), leaves insert mode as it is.
  void clear() {
    work_.assign(static_cast<size_t>(max_), ' ');
    length_ = 0;
    p_ = 1;
    redraw();
  }

  bool pastEnd() const override { return p_ > max_; }
  void placeCursor() const override { place_.locate(p_); }

  int leftButton(int x, int y) override {
    pressX_ = x;
    pressY_ = y;
    return kFieldMouse;
  }

  int extendedKey(int scan) override {
    switch (editKeyOf(scan)) {
      case EditKey::kHome:
        p_ = 1;
        break;
      case EditKey::kEnd:
        // One past the last character. In a full field that is max_ + 1, so End there finishes the
        // field: with 8 of 8 characters p_ becomes 9 and the next ready() reports it done.
        p_ = length_ + 1;
        break;
      case EditKey::kLeft:
        if (p_ == 1) return kFieldBack;
        --p_;
        break;
      case EditKey::kRight:
        // Not held back at the end of the text: the cursor may go on over the padding, and the
        // step past max_ ends the field.
        ++p_;
        break;
      case EditKey::kInsert:
        toggleInsert();
        break;
      case EditKey::kDelete:
        del();
        break;
      case EditKey::kWordLeft:
        wordLeft();
        break;
      case EditKey::kWordRight:
        wordRight();
        break;
      // FieldScreen answers these two itself before it asks the field.
      case EditKey::kUp:
      case EditKey::kDown:
        break;
      case EditKey::kNone:
        if (scan == key::kCtrlEnd) eraseToEnd();
        if (scan == key::altScan('C')) clear();
        if (scan == key::altScan('R')) startOver();
        break;
    }
    return kFieldGoesOn;
  }

  int character(unsigned char c) override {
    if (c == key::kBackspace) {
      // Beyond the end of the text del() changes nothing, so there Backspace only moves the cursor
      // left.
      if (p_ > 1) {
        --p_;
        del();
      }
      return kFieldGoesOn;
    }
    if (c < 32) return kFieldGoesOn;
    if (upperCase_ && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    if (digitsOnly_ && (c < '0' || c > '9')) {
      tb_.console().playTune(kRefusalTune);
      return kFieldGoesOn;
    }
    return type(static_cast<char>(c)) ? kFieldDone : kFieldGoesOn;
  }

  // Cuts off the padding but keeps blanks that count as text. Insert mode is ended first so that
  // the cursor shape goes back with it.
  std::string finish() {
    setInsert(false);
    tb_.showCursor(false);
    return work_.substr(0, static_cast<size_t>(length_));
  }

  Toolbox& toolbox() const { return tb_; }
  int pressX() const { return pressX_; }
  int pressY() const { return pressY_; }

 private:
  void toggleInsert() {
    if (insert_) {
      setInsert(false);
    } else if (p_ <= length_ && length_ < max_) {
      setInsert(true);
    }
  }

  void del() {
    if (p_ > length_) return;
    // Erasing one character and adding a blank at the end keeps work_ at max_ characters, so the
    // redraw also wipes the cell the text gave up.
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

  // Skips blanks, then the word before them. In "AB CD", position 5 goes to 4, the start of "CD",
  // and position 4 goes to 1. On position 1 neither loop runs and the cursor stays.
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
    // With no further word the loops stop at length_ + 1, and the cursor is put back on the last
    // character. In "AB CD", position 1 goes to 4, and position 4 goes to 5 instead of 6, so a
    // word move cannot finish a full field.
    p_ = std::min(p_, std::max(length_, 1));
  }

  // Puts a character at the cursor; true when that finishes the field.
  bool type(char c) {
    if (insert_) {
      work_.insert(static_cast<size_t>(p_ - 1), 1, c);
      // Drops the character pushed out at the right. That is a padding blank, because insert mode
      // starts only while length_ is below max_ and the field ends once they are equal.
      work_.resize(static_cast<size_t>(max_));
      // Typed past the end of the text (End, Right), the text reaches the new character.
      length_ = std::max(length_ + 1, p_);
      ++p_;
      redraw();
      // A full field ends wherever the cursor is: the eighth character of 8 finishes it even when
      // inserted at position 3.
      return length_ >= max_;
    }
    // Needs p_ to be at most max_; answerCharacters and ready() keep to that by stopping once
    // pastEnd() is true.
    work_[static_cast<size_t>(p_ - 1)] = c;
    length_ = std::max(length_, p_);
    ++p_;
    redraw();
    // Overwriting ends the field only on its last position. In a full field of 8, a character
    // typed on position 3 goes on, one on position 8 moves p_ to 9 and finishes.
    return length_ == max_ && p_ > max_;
  }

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
  const bool upperCase_;
  const bool digitsOnly_;
  std::string work_;
  int length_ = 0;
  int p_ = 1;
  bool insert_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
};

}  // namespace

// The field must stay declared before the screen, which keeps a reference to it.
struct TextFieldEditor::Parts {
  Parts(Toolbox& tb, const std::string& text, int maxLength, int attribute, LockIndicators& locks,
        bool upperCase, bool digitsOnly)
      : field(tb, text, maxLength, attribute, upperCase, digitsOnly), screen(tb, locks, field) {}
  TextField field;
  FieldScreen screen;
};

TextFieldEditor::TextFieldEditor(Toolbox& tb, const std::string& text, int maxLength, int attribute,
                                 LockIndicators& locks, bool upperCase, bool digitsOnly) {
  // An empty text with maxLength 0 passes this test and gets a field, which the first ready() ends
  // because position 1 is already past its end.
  if (static_cast<int>(text.size()) > maxLength) {
    tooLong_ = text;
    return;
  }
  parts_ = std::make_unique<Parts>(tb, text, maxLength, attribute, locks, upperCase, digitsOnly);
  tb.showCursor(true);
  showPointerOnce(tb);
}

TextFieldEditor::~TextFieldEditor() = default;

ModalAnswer TextFieldEditor::ready() {
  return parts_ ? parts_->screen.ready() : modalDone(kFieldDone);
}

ModalAnswer TextFieldEditor::answer(const ModalEvent& event) {
  return parts_ ? parts_->screen.answer(event) : modalDone(kFieldDone);
}

int TextFieldEditor::run() {
  if (!parts_) return kFieldDone;  // nothing to wait for
  return runModal(parts_->field.toolbox(), *this, fieldRules());
}

std::string TextFieldEditor::finish() { return parts_ ? parts_->field.finish() : tooLong_; }

int TextFieldEditor::pressX() const { return parts_ ? parts_->field.pressX() : 0; }
int TextFieldEditor::pressY() const { return parts_ ? parts_->field.pressY() : 0; }

void editText(Toolbox& tb, std::string& text, int maxLength, bool upperCase, int& digitsOnly,
              int& exitCode, int& attribute, LockIndicators* locks) {
  // Declared before the editor, which refers to it until it is destroyed.
  LockIndicators fresh;
  TextFieldEditor field(tb, text, maxLength, attribute, locks ? *locks : fresh, upperCase,
                        digitsOnly != 0);
  exitCode = field.run();
  if (exitCode == kFieldMouse) {
    digitsOnly = field.pressX();
    attribute = field.pressY();
  }
  text = field.finish();
}

}  // namespace vlm
