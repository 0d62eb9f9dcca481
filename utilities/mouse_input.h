// Mouse presses as the utility screens take them: one look at the driver's press count per
// poll, without asking the device again, so that each poll sees the presses in the order
// they came.
#ifndef VLM_UTILITIES_MOUSE_INPUT_H_
#define VLM_UTILITIES_MOUSE_INPUT_H_

#include "frame/toolbox/toolbox.h"

namespace vlm::utilities {

// Presses of a button (0 left, 1 right) since the last call and where the last one was, in
// pixels; 0 without a mouse.
inline int takePresses(Toolbox& tb, int button, int* x = nullptr, int* y = nullptr) {
  if (!tb.mousePresent()) return 0;
  platform::PressCount p = tb.console().mouse.presses(button);
  if (x) *x = p.x;
  if (y) *y = p.y;
  return p.count;
}

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_MOUSE_INPUT_H_
