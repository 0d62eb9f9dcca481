/*
 * Drives the lock indicators on a headless screen: each step sets the keyboard flags, lets the
 * indicators catch up and reads row 25 back. The record of what is shown lives in the fixture, so
 * later steps in a test depend on the earlier ones.
 */
#include "frame/fields/lock_indicators.h"

#include <gtest/gtest.h>

#include "frame/toolbox/toolbox.h"
#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

class LockIndicatorsTest : public ::testing::Test {
 protected:
  void show(uint8_t flags) {
    rig.console.keyboard.shiftFlags = flags;
    showLockIndicators(tb, shown);
  }
  platform::HeadlessPlatform rig;
  Toolbox tb{rig.platform};
  LockIndicators shown;
};

TEST_F(LockIndicatorsTest, ShowsEachLockAsItChanges) {
  struct Step {
    uint8_t flags;
    const char* caps;
    int capsAttr;
    const char* num;
    int numAttr;
  } steps[] = {
      {platform::kCapsLock, " CAP ", 112, "     ", 7},
      {platform::kCapsLock | platform::kNumLock, " CAP ", 112, " NUM ", 112},
      {platform::kNumLock | platform::kLeftShift, "     ", 7, " NUM ", 112},
      {0, "     ", 7, "     ", 7},
  };
  // Attribute 0x17 differs from the 7 of a switched-off indicator, so blanks that were drawn can
  // be told from cleared ones.
  rig.console.video.clear(0x17);
  for (const auto& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.flags));
    show(s.flags);
    // In the first step NUM stays off and is not drawn, so its cells still carry the cleared
    // attribute and are not checked.
    if (std::string(s.num) != "     " || s.flags == 0) {
      EXPECT_EQ(rig.console.textAt(25, 75, 5), s.num);
      EXPECT_EQ(rig.console.attrAt(25, 75), s.numAttr);
    }
    EXPECT_EQ(rig.console.textAt(25, 69, 5), s.caps);
    EXPECT_EQ(rig.console.attrAt(25, 69), s.capsAttr);
  }
}

TEST_F(LockIndicatorsTest, DrawsOnlyWhatChangedAndKeepsTheCursor) {
  show(0);
  EXPECT_EQ(rig.console.textAt(25, 69, 12), std::string(12, ' ')) << "both start as off";
  show(platform::kCapsLock);
  rig.console.video.at(25, 70).ch = 'x';  // something else drew over it since
  tb.locate(4, 33);
  // Right Shift changes the flags but neither lock bit.
  show(platform::kCapsLock | platform::kRightShift);
  EXPECT_EQ(rig.console.textAt(25, 69, 5), " xAP ") << "no change, no redraw";
  show(platform::kCapsLock | platform::kNumLock);
  EXPECT_EQ(rig.console.textAt(25, 69, 5), " xAP ") << "only the changed indicator is redrawn";
  EXPECT_EQ(rig.console.textAt(25, 75, 5), " NUM ");
  EXPECT_EQ(tb.cursorRow(), 4);
  EXPECT_EQ(tb.cursorColumn(), 33);
}

}  // namespace
}  // namespace vlm
