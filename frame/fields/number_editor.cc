// The numeric field editor.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "frame/fields/editing_keys.h"
#include "frame/fields/field_input.h"
#include "frame/fields/fields.h"
#include "frame/fields/number_text.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"

namespace vlm {

// The largest magnitude a single stored on disk (MBF) can hold: 2^127 * (1 - 2^-24).
constexpr double kLargestSingle = std::numeric_limits<float>::max() / 2;

std::string numberFieldText(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  auto single = static_cast<float>(value);
  if (decimals <= 0) {
    if (single == 0) return "";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, single, std::chars_format::fixed);
    return std::string(buf, r.ptr);
  }
  std::string t;
  if (single != 0) {
    char buf[80];
    int n =
        std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals, 20), static_cast<double>(single));
    t.assign(buf, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
  } else {
    t = "." + std::string(static_cast<size_t>(std::min(decimals, 20)), '0');
  }
  // Like the plain number form: no 0 before the point.
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  return t;
}

double numberFromField(std::string_view text) {
  double v = readLeadingNumber(text);
  v = std::clamp(v, -kLargestSingle, kLargestSingle);
  return static_cast<double>(static_cast<float>(v));
}

namespace {

class NumberField : public ModalField {
 public:
  NumberField(Toolbox& tb, int width, int decimals, int attribute)
      : place_(tb), width_(width), decimals_(decimals), attribute_(attribute) {
    pointPos_ = decimals_ > 0 ? width_ - decimals_ : width_ + 1;
    entryPos_ = decimals_ > 0 ? pointPos_ - 1 : width_;
  }

  void start(double value) {
    std::string t = numberFieldText(value, decimals_);
    if (static_cast<int>(t.size()) > width_) t.resize(static_cast<size_t>(width_));
    work_ = std::string(static_cast<size_t>(width_) - t.size(), ' ') + t;
    entry_ = true;
    cur_ = entryPos_;
    redraw();
  }

  bool pastEnd() const override { return cur_ > width_; }
  void placeCursor() const override { place_.locate(cur_); }
  const std::string& text() const { return work_; }
  // ALT-C emptied the field: its value is 0 even when the text looks as it came.
  bool cleared() const { return cleared_; }

  // The number editor takes no clicks.
  int leftButton(int, int) override { return kFieldGoesOn; }

  int extendedKey(int scan) override {
    switch (editKeyOf(scan)) {
      case EditKey::kLeft:
        left();
        break;
      case EditKey::kRight:
        right();
        break;
      case EditKey::kDelete:
        blank();  // the digits keep their places
        break;
      default:
        break;  // Home, End, the word moves and Ins do nothing in a number
    }
    if (scan == key::altScan('C')) {
      start(0);
      cleared_ = true;
    }
    return kFieldGoesOn;
  }

  int character(unsigned char c) override {
    if (c == key::kBackspace) {
      left();
    } else if (c >= '0' && c <= '9') {
      digit(static_cast<char>(c));
    } else if (c == '-') {
      minus();
    } else if (c == '.') {
      point();
    } else if (c == ' ') {
      space();
    }
    return kFieldGoesOn;
  }

  void left() {
    entry_ = false;
    int q = cur_ - 1;
    if (q >= 1 && at(q) == '.') --q;
    if (q < 1 || leadingBlank(q)) return;
    cur_ = q;
  }

  void right() {
    entry_ = false;
    stepRight();
  }

  void blank() { set(cur_, ' '); }

  void point() {
    if (decimals_ <= 0 || !entry_) return;
    cur_ = pointPos_ + 1;
    entry_ = false;
  }

  void space() {
    if (cur_ == 1 || at(cur_ - 1) == ' ') set(cur_, ' ');
  }

  // A minus sign goes first or right after a blank, and only once.
  void minus() {
    if (work_.find('-') != std::string::npos) return;
    // Entered from the right, what is under the cursor now ends up left of the sign.
    int left = entry_ ? cur_ : cur_ - 1;
    if (left >= 1 && at(left) != ' ') return;
    digit('-');
  }

  void digit(char c) {
    if (entry_) {
      // Calculator entry: what stands left of the cursor moves one place left.
      for (int i = 1; i < cur_; ++i) work_[static_cast<size_t>(i - 1)] = at(i + 1);
      set(cur_, c);
      return;
    }
    set(cur_, c);
    stepRight();
  }

 private:
  char at(int p) const { return work_[static_cast<size_t>(p - 1)]; }
  void set(int p, char c) {
    work_[static_cast<size_t>(p - 1)] = c;
    redraw();
  }
  // A blank with nothing but blanks left of it.
  bool leadingBlank(int p) const {
    for (int i = 1; i <= p; ++i) {
      if (at(i) != ' ') return false;
    }
    return true;
  }
  // The point is never a place to type on: moving right steps over it.
  void stepRight() {
    ++cur_;
    if (cur_ <= width_ && at(cur_) == '.') ++cur_;
  }
  void redraw() { place_.draw(work_, attribute_); }

  FieldPlace place_;
  const int width_;
  const int decimals_;
  const int attribute_;
  int pointPos_;
  int entryPos_;
  std::string work_;
  int cur_ = 1;
  bool entry_ = true;
  bool cleared_ = false;
};

}  // namespace

struct NumberFieldEditor::Parts {
  Parts(Toolbox& tb, double value, int width, int decimals, int attribute, LockIndicators& locks)
      : toolbox(tb), field(tb, width, decimals, attribute), screen(tb, locks, field) {
    field.start(value);
    untouched = field.text();
  }
  Toolbox& toolbox;
  NumberField field;
  FieldScreen screen;
  std::string untouched;
};

NumberFieldEditor::NumberFieldEditor(Toolbox& tb, double value, int width, int decimals,
                                     int attribute, LockIndicators& locks)
    : given_(value) {
  if (width < 1) return;
  // Room for at least one digit before the point.
  if (decimals > width - 2) decimals = width - 2;
  if (decimals < 0) decimals = 0;
  parts_ = std::make_unique<Parts>(tb, value, width, decimals, attribute, locks);
  tb.showCursor(true);
  tb.setCursorShape(false);
  showPointerOnce(tb);
}

NumberFieldEditor::~NumberFieldEditor() = default;

ModalAnswer NumberFieldEditor::ready() {
  return parts_ ? parts_->screen.ready() : modalDone(kFieldDone);
}

ModalAnswer NumberFieldEditor::answer(const ModalEvent& event) {
  return parts_ ? parts_->screen.answer(event) : modalDone(kFieldDone);
}

int NumberFieldEditor::run() {
  if (!parts_) return kFieldDone;  // nothing to wait for
  return runModal(parts_->toolbox, *this, fieldRules());
}

double NumberFieldEditor::finish() {
  if (!parts_) return given_;
  parts_->toolbox.showCursor(false);
  const NumberField& f = parts_->field;
  return f.cleared() || f.text() != parts_->untouched ? numberFromField(f.text()) : given_;
}

void editNumber(Toolbox& tb, double& value, int width, int decimals, int& exitCode, int attribute,
                LockIndicators* locks) {
  LockIndicators fresh;
  NumberFieldEditor field(tb, value, width, decimals, attribute, locks ? *locks : fresh);
  exitCode = field.run();
  value = field.finish();
}

}  // namespace vlm
