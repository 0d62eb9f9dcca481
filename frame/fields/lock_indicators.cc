/*
 * Polls the keyboard's lock flags and repaints just the indicators that differ from the caller's
 * record, which is then updated so that the next poll can compare against it.
 */
#include "frame/fields/lock_indicators.h"

#include "frame/toolbox/toolbox.h"
#include "platform/keyboard.h"

namespace vlm {

namespace {

void showOne(Toolbox& tb, int column, const char* word, bool on) {
  tb.printAtPos(kLockRow, column, on ? word : "     ", on ? kLockOnAttribute : kLockOffAttribute);
}

}  // namespace

void showLockIndicators(Toolbox& tb, LockIndicators& shown) {
  int flags = tb.keyboardFlags();
  bool caps = (flags & platform::kCapsLock) != 0;
  bool num = (flags & platform::kNumLock) != 0;
  // Without a change, neither the screen nor the cursor is touched.
  if (caps == shown.capsShown && num == shown.numShown) return;
  int row = tb.cursorRow();
  int column = tb.cursorColumn();
  if (caps != shown.capsShown) showOne(tb, kCapsColumn, " CAP ", caps);
  if (num != shown.numShown) showOne(tb, kNumColumn, " NUM ", num);
  shown.capsShown = caps;
  shown.numShown = num;
  tb.locate(row, column);
}

}  // namespace vlm
