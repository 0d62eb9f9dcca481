/*
 * Builds the blocking and non-blocking waits on the backend's pump() and ticks(); keys already
 * queued are used before the device is asked.
 */
#include "platform/console.h"

namespace vlm::platform {

bool Console::keyWaiting() {
  if (keyboard.empty()) pump(0);
  return !keyboard.empty();
}

std::string Console::readKey() {
  if (keyboard.empty()) pump(0);
  return keyboard.pop();
}

std::string Console::waitKey() {
  while (keyboard.empty()) pump(-1);
  return keyboard.pop();
}

void Console::waitTicks(int n) {
  if (n <= 0) return;
  uint32_t start = ticks();
  uint32_t target = start + static_cast<uint32_t>(n);
  for (;;) {
    uint32_t now = ticks();
    // Unsigned subtraction survives a clock wrap: start 4294967295 and now 1 give 2. Input can end
    // pump() early, hence the loop.
    if (now - start >= static_cast<uint32_t>(n)) return;
    pump(static_cast<int>(target - now));
  }
}

bool Console::waitInput(int maxTicks) {
  if (!keyboard.empty()) return true;
  uint64_t before = mouse.changes();
  pump(maxTicks);
  return !keyboard.empty() || mouse.changes() != before;
}

}  // namespace vlm::platform
