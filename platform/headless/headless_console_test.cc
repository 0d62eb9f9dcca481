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

// A scripted function key goes through the table programmed when it is delivered, as a
// key from the terminal does: a screen that programs its keys after the script was written
// gets what it programmed.
TEST(HeadlessConsole, FunctionKeysArriveAsTheTableInForceMakesThem) {
  HeadlessConsole c;
  c.key(key::extended(key::kF7)).key(key::extended(key::kF7)).key(key::extended(key::kF10));
  FunctionKeyTable t{};
  t[6] = "\xAF";
  t[9] = "\x1B";
  c.keyboard.program(t);
  EXPECT_EQ(c.waitKey(), "\xAF");
  c.keyboard.resetProgramming();
  EXPECT_EQ(c.waitKey(), key::extended(key::kF7));
  c.keyboard.program(t);
  EXPECT_EQ(c.waitKey(), "\x1B");
}

// A click is a press and then a release, one item each.
TEST(HeadlessConsole, ClicksArePressAndReleaseAtPixels) {
  HeadlessConsole c;
  c.clickCell(25, 76);
  c.pump(0);
  EXPECT_EQ(c.mouse.status().buttons, 1) << "pressed";
  c.pump(0);
  EXPECT_EQ(c.mouse.status().buttons, 0) << "released";
  PressCount p = c.mouse.presses(0);
  EXPECT_EQ(p.count, 1);
  EXPECT_EQ(p.x, 600);
  EXPECT_EQ(p.y, 192);
  EXPECT_EQ(c.mouse.presses(0).count, 0);
  PressCount r = c.mouse.releases(0);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.x, 600);
}

TEST(HeadlessConsole, WaitingForeverOnAnEmptyScriptEndsTheRun) {
  HeadlessConsole c;
  EXPECT_THROW(c.waitKey(), ScriptExhausted);
}

}  // namespace
}  // namespace vlm::platform
