/*
 * Turns one key press or mouse press into a yes, no or right-button answer. askYesNo wraps the
 * question in a screen object and hands it to runModal; the integer that comes back is the YesNo
 * value said() put in.
 */
#include "frame/toolbox/yes_no_question.h"

#include <algorithm>

#include "frame/toolbox/modal_driver.h"

namespace vlm {

namespace {

bool among(const std::vector<int>& columns, int column) {
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

class QuestionScreen : public ModalScreen {
 public:
  explicit QuestionScreen(const YesNoQuestion& q) : q_(q) {}

  ModalAnswer answer(const ModalEvent& e) override {
    if (e.isKey()) {
      bool yes = e.key == "Y" || e.key == "y" || (q_.enterIsYes && e.key == "\r");
      return said(yes ? YesNo::kYes : YesNo::kNo);
    }
    if (e.isPress(1)) return said(YesNo::kRightButton);
    // Mouse positions count eight units to a character cell, from 0: x = 72 to 79 gives 72 / 8 + 1
    // = column 10.
    int row = e.y / 8 + 1;
    int column = e.x / 8 + 1;
    if (row == q_.row && among(q_.yesColumns, column)) return said(YesNo::kYes);
    if (q_.noColumns.empty() || (row == q_.row && among(q_.noColumns, column))) {
      return said(YesNo::kNo);
    }
    return kModalGoesOn;
  }

 private:
  static ModalAnswer said(YesNo a) { return modalDone(static_cast<int>(a)); }
  const YesNoQuestion& q_;
};

}  // namespace

YesNo askYesNo(Toolbox& tb, const YesNoQuestion& question) {
  QuestionScreen screen(question);
  ModalRules rules;
  rules.rightButtonFirst = true;
  rules.releaseBeforeAnswer = false;
  rules.takesPresses = question.takesClicks;
  return static_cast<YesNo>(runModal(tb, screen, rules));
}

}  // namespace vlm
