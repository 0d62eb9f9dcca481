/*
 * Discards the mouse clicks counted so far, or blocks until a key or one of the first two buttons
 * is pressed.
 */
#include "frame/input_wait.h"

#include "frame/toolbox/toolbox.h"

namespace vlm {

void forgetClicks(Toolbox& tb) {
  auto& mouse = tb.console().mouse;
  for (int b = 0; b < 3; ++b) {
    mouse.presses(b);
    mouse.releases(b);
  }
}

std::string waitKeyOrClick(Toolbox& tb, int* button) {
  auto& console = tb.console();
  for (;;) {
    // A waiting key wins over a click and leaves *button unwritten.
    if (console.keyWaiting()) return console.readKey();
    if (tb.mousePresent()) {
      for (int b = 0; b < 2; ++b) {
        if (console.mouse.presses(b).count > 0) {
          if (button) *button = b;
          return {};
        }
      }
    }
    console.waitInput(-1);
  }
}

}  // namespace vlm
