/*
 * Checks that programmed function keys enter the buffer as their text, and that ALT scan codes and
 * characters map both ways.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace vlm::platform {
namespace {

TEST(Keyboard, ProgrammedFunctionKeysDeliverTheirText) {
  KeyboardBuffer kb;
  FunctionKeyTable t{};
  t[0] = "\xA9";  // F1 -> 169
  t[9] = "\x1B";  // F10 -> ESC
  kb.program(t);
  kb.push(key::extended(key::kF1));
  kb.push(key::extended(key::kF2));
  kb.push(key::extended(key::kF10));
  EXPECT_EQ(kb.pop(), "\xA9");
  EXPECT_EQ(kb.pop(), key::extended(key::kF2));
  EXPECT_EQ(kb.pop(), "\x1B");
  EXPECT_TRUE(kb.empty());
}

TEST(Keys, AltScanCodesFollowTheKeyboardRows) {
  struct Case {
    char c;
    int scan;
  } cases[] = {{'Q', 16},  {'p', 25},  {'A', 30}, {'L', 38}, {'Z', 44}, {'M', 50},
               {'1', 120}, {'0', 129}, {'E', 18}, {'X', 45}, {'H', 35}, {'U', 22}};
  for (const auto& c : cases) {
    EXPECT_EQ(key::altScan(c.c), c.scan) << c.c;
    // altChar() gives upper case only: 'p' is 112, so 80, 'P', is expected back.
    EXPECT_EQ(key::altChar(c.scan), c.c >= 'a' ? c.c - 32 : c.c);
  }
  // 26 - 16 = 10 is the first blank after P in kScanLetters.
  EXPECT_EQ(key::altChar(26), 0) << "a gap in the rows is no letter";
}

}  // namespace
}  // namespace vlm::platform
