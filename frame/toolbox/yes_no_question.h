// The yes/no questions ("... (Y/N)? "): the answer is a key, or a click on the question's
// letters, taken by the modal driver.
#ifndef VLM_FRAME_TOOLBOX_YES_NO_QUESTION_H_
#define VLM_FRAME_TOOLBOX_YES_NO_QUESTION_H_

#include <vector>

namespace vlm {

class Toolbox;

// How a question takes its answer. A "Y" or "y" answers yes, and any other key no.
struct YesNoQuestion {
  bool enterIsYes = false;  // ENTER answers yes too (the question shows "Yes" already)
  bool takesClicks = true;  // false: keys only, and clicks stay for the screen after it
  // The cells a left click answers on: on row `row`, a click on one of yesColumns answers
  // yes; one on noColumns answers no. With noColumns empty every other left click answers
  // no; else the other clicks are passed over.
  int row = 0;
  std::vector<int> yesColumns;
  std::vector<int> noColumns;
};

enum class YesNo { kNo, kYes, kRightButton };

// Blocks until the question is answered. The right button answers kRightButton (most
// questions take it as no). A click that answers takes its release with it.
YesNo askYesNo(Toolbox& tb, const YesNoQuestion& question);

}  // namespace vlm

#endif  // VLM_FRAME_TOOLBOX_YES_NO_QUESTION_H_
