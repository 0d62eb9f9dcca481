/*
 * Runs the number editor against a scripted headless console. Keys and clicks are queued first,
 * the editor then consumes them in one call, and the tests compare the returned value, the exit
 * code and the characters left on screen. A call that still wants input when the script is empty
 * ends in ScriptExhausted, which one test uses to look at the waiting field. The conversion from
 * value to field text is also tested by itself.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "frame/fields/fields.h"
#include "frame/fields/number_text.h"
#include "frame/toolbox/toolbox.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"

namespace vlm {
namespace {

using Keys = std::vector<std::string>;

std::string ext(int scan) { return key::extended(scan); }
const std::string kEnter(1, key::kEnter);
const std::string kEsc(1, key::kEsc);
const std::string kTab(1, key::kTab);
const std::string kBack(1, key::kBackspace);
const std::string kLeft = ext(key::kLeft);
const std::string kRight = ext(key::kRight);

class EditNumberTest : public ::testing::Test {
 protected:
  EditNumberTest() { tb.setMousePresent(true); }

  // Queues the keys before the call, since the editor returns only when the field ends. Row 6,
  // column 20 becomes the field's first position. An empty key list suits tests that have filled
  // the script themselves.
  double run(double value, int width, int decimals, const Keys& keys, int* exitCode) {
    for (const auto& k : keys) rig.console.key(k);
    tb.locate(6, 20);
    editNumber(tb, value, width, decimals, *exitCode, 0x1E, &locks);
    return value;
  }

  platform::HeadlessPlatform rig;
  Toolbox tb{rig.platform};
  LockIndicators locks;
};

TEST_F(EditNumberTest, Entry) {
  // Where a case names no ENTER, its last key must end the field by itself. In "left and right
  // step over the point" the field starts as "  12.50"; "." goes to the 5, Left skips the point
  // back to the 2, 7 replaces it and steps over the point again, and 3 replaces the 5, giving
  // 17.30.
  struct Case {
    const char* name;
    double value;
    int width, decimals;
    Keys keys;
    double want;
    std::string shown;
    int exitCode;
  } cases[] = {
      {"digits enter from the right", 0, 7, 0, {"1", "2", "3", kEnter}, 123, "    123", 0},
      {"unchanged", 456, 7, 0, {kEnter}, 456, "    456", 0},
      {"digits push the old ones left", 45, 5, 0, {"6", kTab}, 456, "  456", 0},
      {"minus first", 0, 6, 0, {"-", "5", kEnter}, -5, "    -5", 0},
      {"minus after a digit is refused", 0, 6, 0, {"5", "-", "3", kEnter}, 53, "    53", 0},
      {"only one minus", 0, 6, 0, {"-", "-", "5", kEnter}, -5, "    -5", 0},
      {"negative value shown", -42, 6, 0, {kEnter}, -42, "   -42", 0},
      {"decimals shown with their places", 12.5, 7, 2, {kEnter}, 12.5, "  12.50", 0},
      {"zero with decimals", 0, 7, 2, {kEnter}, 0, "    .00", 0},
      {"digits then the point then decimals",
       0,
       7,
       2,
       {"1", "2", ".", "5", kEnter},
       12.5,
       "  12.50",
       0},
      {"left and right step over the point",
       12.5,
       7,
       2,
       {".", kLeft, "7", "3", kEnter},
       17.3,
       "  17.30",
       0},
      {"left ends entry mode: a digit replaces",
       123,
       7,
       0,
       {kLeft, "9", kEnter},
       193,
       "    193",
       0},
      {"backspace moves left like Left", 123, 5, 0, {kBack, "9", kEnter}, 193, "  193", 0},
      {"left never onto a leading blank",
       123,
       7,
       0,
       {kLeft, kLeft, kLeft, kLeft, "9", kEnter},
       923,
       "    923",
       0},
      {"point out of entry mode is ignored", 12, 7, 2, {kLeft, ".", "3", kEnter}, 32, "  32.00", 0},
      {"point without decimals is ignored", 0, 5, 0, {"1", ".", "2", kEnter}, 12, "   12", 0},
      {"space after a blank blanks", 12, 4, 0, {kLeft, " ", kEnter}, 2, "   2", 0},
      {"space after a digit is refused", 12, 4, 0, {" ", kEnter}, 12, "  12", 0},
      {"del blanks the cursor position", 123, 5, 0, {ext(key::kDel), kEnter}, 12, "  12 ", 0},
      {"alt-c clears to 0", 123, 5, 0, {key::alt('C'), "4", kEnter}, 4, "    4", 0},
      {"alt-c then nothing gives 0", 123, 5, 0, {key::alt('C'), kEnter}, 0, "     ", 0},
      {"letters are ignored", 0, 5, 0, {"A", "7", "x", kEnter}, 7, "    7", 0},
      {"right past the end finishes", 5, 3, 0, {kRight}, 5, "  5", 0},
      {"typing past the end finishes", 12, 4, 0, {kLeft, "3", "4"}, 34, "  34", 0},
      {"up goes back", 7, 3, 0, {"8", ext(key::kUp)}, 78, " 78", 1},
      {"shift-tab goes back", 7, 3, 0, {ext(key::kShiftTab)}, 7, "  7", 1},
      {"down goes forward", 7, 3, 0, {ext(key::kDown)}, 7, "  7", 0},
      {"esc cancels", 7, 3, 0, {kEsc}, 7, "  7", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int exitCode = -1;
    double got = run(c.value, c.width, c.decimals, c.keys, &exitCode);
    // The editor rounds to a single, so 17.3 comes back as the nearest float and the expected
    // value has to be rounded alike.
    EXPECT_EQ(got, static_cast<double>(static_cast<float>(c.want)));
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(rig.console.textAt(6, 20, c.width), c.shown);
    EXPECT_TRUE(rig.console.scriptEmpty());
    EXPECT_FALSE(rig.console.video.cursor.visible);
  }
}

TEST_F(EditNumberTest, MouseButtons) {
  int exitCode = -1;
  // The typed 4 comes back although the field was cancelled: the value follows the edit, and only
  // the exit code tells the caller about the cancel.
  rig.console.clickCell(10, 10).type("4").clickCell(10, 10, 2);
  EXPECT_EQ(run(0, 5, 0, {}, &exitCode), 4) << "the left button is not an exit here";
  EXPECT_EQ(exitCode, 2) << "the right button cancels";
}

TEST_F(EditNumberTest, ValuesThatDoNotFit) {
  int exitCode = -1;
  // The field can show only the first five characters, "10000"; reading those back would lose the
  // value, so it is kept when the text has not changed.
  double big = static_cast<float>(1e20);
  EXPECT_EQ(run(big, 5, 0, {kEnter}, &exitCode), big)
      << "a value too wide for its field survives an unchanged field";

  // Forty-five nines are far above the range of a float, about 3.4E38, so the clamp has to come
  // before the rounding.
  Keys nines(45, "9");
  nines.push_back(kEnter);
  double clamped = run(0, 45, 0, nines, &exitCode);
  EXPECT_EQ(clamped, static_cast<double>(std::numeric_limits<float>::max() / 2))
      << "an absurd number is held to the largest stored single";

  EXPECT_EQ(run(3, 0, 0, {}, &exitCode), 3) << "a field of no width ends at once";
  EXPECT_EQ(exitCode, 0);
}

TEST_F(EditNumberTest, KeepsTheLockIndicators) {
  rig.console.shiftFlags(platform::kNumLock);
  tb.locate(6, 20);
  double value = 0;
  int exitCode = -1;
  EXPECT_THROW(editNumber(tb, value, 5, 0, exitCode, 7, &locks), platform::ScriptExhausted);
  EXPECT_EQ(rig.console.textAt(25, 75, 5), " NUM ");
  EXPECT_EQ(rig.console.video.cursor.row, 6);
  // Position 5 of a field that starts in column 20: 20 + 5 - 1 = 24.
  EXPECT_EQ(rig.console.video.cursor.column, 24) << "entry mode: on the last position";
}

// 2.5 without decimals keeps its fraction, as places are rounded only when decimals are asked for,
// and 1e7 must come out as plain digits, not with an exponent.
TEST(NumberFieldText, Forms) {
  struct Case {
    double value;
    int decimals;
    std::string want;
  } cases[] = {
      {0, 0, ""},           {0, 2, ".00"},
      {123, 0, "123"},      {-5, 0, "-5"},
      {2.5, 0, "2.5"},      {1e7, 0, "10000000"},
      {12.5, 2, "12.50"},   {0.5, 2, ".50"},
      {-0.5, 2, "-.50"},    {static_cast<float>(0.1), 2, ".10"},
      {1.0 / 3, 3, ".333"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberFieldText(c.value, c.decimals), c.want) << c.value << " " << c.decimals;
  }
}

}  // namespace
}  // namespace vlm
