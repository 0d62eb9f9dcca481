// Mouse presses as the utility screens take them: one look at the driver's press count per
// poll, without asking the device again, so that each poll sees the presses in the order
// they came.
#ifndef VLM_FRAME_TOOLBOX_MOUSE_INPUT_H_
#define VLM_FRAME_TOOLBOX_MOUSE_INPUT_H_

#include <string>

#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/toolbox.h"

namespace vlm {

// Presses of a button (0 left, 1 right) since the last call and where the last one was, in
// pixels; 0 without a mouse.
inline int takePresses(Toolbox& tb, int button, int* x = nullptr, int* y = nullptr) {
  if (!tb.mousePresent()) return 0;
  platform::PressCount p = tb.console().mouse.presses(button);
  if (x) *x = p.x;
  if (y) *y = p.y;
  return p.count;
}

// One thing the user did: a key, or a press of the left (0) or right (1) button on a cell.
struct UserInput {
  std::string key;  // empty for a press
  int button = -1;
  int row = 0;  // the cell of a left press
  int column = 0;
};

// How the utility screens take the user's input: a key first, then a right press, then a
// left one, a press handed on once its release came too (waitForRelease).
inline ModalRules keyOrPressRules() {
  ModalRules rules;
  rules.rightButtonFirst = true;
  return rules;
}

// What the driver handed on, as the utility screens take it.
inline UserInput userInputOf(const ModalEvent& event) {
  if (event.isKey()) return UserInput{event.key};
  if (event.button == 1) return UserInput{"", 1};
  return UserInput{"", 0, event.y / 8 + 1, event.x / 8 + 1};
}

// Blocks until the user does something, taken by those rules.
inline UserInput waitKeyOrPress(Toolbox& tb) {
  return userInputOf(waitModalEvent(tb, keyOrPressRules()));
}

// A left press right on the cell (row, column).
inline bool pressedOn(const UserInput& in, int row, int column) {
  return in.key.empty() && in.button == 0 && in.row == row && in.column == column;
}

}  // namespace vlm

#endif  // VLM_FRAME_TOOLBOX_MOUSE_INPUT_H_
