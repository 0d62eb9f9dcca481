#include "frame/toolbox/input_wait.h"

#include "frame/toolbox/toolbox.h"

namespace vlm {

void forgetClicks(Toolbox& tb) {
  auto& mouse = tb.console().mouse;
  for (int b = 0; b < 3; ++b) {
    mouse.presses(b);
    mouse.releases(b);
  }
}

void waitForRelease(Toolbox& tb) {
  if (tb.mousePresent()) {
    auto& console = tb.console();
    while (console.mouse.status().buttons != 0) console.waitInput(-1);
  }
  forgetClicks(tb);
}

std::string waitKeyOrClick(Toolbox& tb, int* button, int* x, int* y) {
  auto& console = tb.console();
  for (;;) {
    if (console.keyWaiting()) return console.readKey();
    if (tb.mousePresent()) {
      for (int b = 0; b < 2; ++b) {
        platform::PressCount press = console.mouse.presses(b);
        if (press.count > 0) {
          if (button) *button = b;
          if (x) *x = press.x;
          if (y) *y = press.y;
          waitForRelease(tb);
          return {};
        }
      }
    }
    console.waitInput(-1);
  }
}

}  // namespace vlm
