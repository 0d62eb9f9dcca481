/*
 * Waits for keys and clicks on top of the modal loop, and clears stale mouse counts.
 * waitForRelease lets the buttons come up before it clears, so the release that ends the wait is
 * dropped too.
 */
#include "frame/toolbox/input_wait.h"

#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"

namespace vlm {

void forgetClicks(Toolbox& tb) {
  auto& mouse = tb.console().mouse;
  for (int b = 0; b < 3; ++b) {
    // The results are ignored on purpose: asking for a count is what resets it.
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
  ModalEvent event = waitModalEvent(tb);
  if (event.isKey()) return event.key;
  if (button) *button = event.button;
  if (x) *x = event.x;
  if (y) *y = event.y;
  return {};
}

std::string waitForKey(Toolbox& tb) {
  ModalRules keysOnly;
  // takeButton then returns before it reads a count, which leaves clicks for the next screen.
  keysOnly.takesPresses = false;
  return waitModalEvent(tb, keysOnly).key;
}

bool escapeTyped(Toolbox& tb) {
  platform::Console& console = tb.console();
  while (console.keyWaiting()) {
    if (console.readKey() == std::string(1, key::kEsc)) return true;
  }
  return false;
}

}  // namespace vlm
