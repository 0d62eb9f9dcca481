/*
 * Checks that the scripted console counts its own ticks, keeps typed keys queued across waits and
 * passes clicks to the mouse driver.
 */
#include "platform/headless/headless_console.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace vlm::platform {
namespace {

TEST(HeadlessConsole, WaitTicksCostsNoTimeAndKeepsInputQueued) {
  HeadlessConsole c;
  c.type("ab");
  c.waitTicks(75);
  EXPECT_GE(c.ticks(), 75u);
  EXPECT_EQ(c.readKey(), "a");
  EXPECT_EQ(c.readKey(), "b");
  c.waitTicks(0);
  c.waitTicks(-3);
}

TEST(HeadlessConsole, PausesMoveTheClockBeforeTheNextItem) {
  HeadlessConsole c;
  c.pause(10).key("x");
  // Four of the ten scripted ticks pass here, so waitKey() has six left to run through.
  EXPECT_FALSE(c.waitInput(4));
  EXPECT_EQ(c.ticks(), 4u);
  EXPECT_EQ(c.waitKey(), "x");
  EXPECT_EQ(c.ticks(), 10u);
}

TEST(HeadlessConsole, ClicksCountPressesAtPixels) {
  HeadlessConsole c;
  c.clickCell(25, 76);
  c.pump(0);
  c.pump(0);
  PressCount p = c.mouse.presses(0);
  EXPECT_EQ(p.count, 1);
  // Column 76 gives x = 75 * 8 = 600, and row 25 gives y = 24 * 8 = 192.
  EXPECT_EQ(p.x, 600);
  EXPECT_EQ(p.y, 192);
  // The query above set the count back to 0.
  EXPECT_EQ(c.mouse.presses(0).count, 0);
}

TEST(HeadlessConsole, WaitingForeverOnAnEmptyScriptEndsTheRun) {
  HeadlessConsole c;
  EXPECT_THROW(c.waitKey(), ScriptExhausted);
}

}  // namespace
}  // namespace vlm::platform
