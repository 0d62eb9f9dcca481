#include "editors/memo_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/toolbox/toolbox.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"

namespace vlm {
namespace {

const std::string kEsc(1, key::kEsc);

std::string ch(int code) { return std::string(1, static_cast<char>(code)); }

class MemoEditorTest : public ::testing::Test {
 protected:
  MemoEditorTest() : tb(rig.platform) {
    tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
    for (int row = 1; row <= 25; ++row) tb.printAtPos(row, 1, std::string(80, '#'), 7);
  }
  // Runs the editor until ESC, or until the script runs out (the screen then shows the
  // editor as it was at that moment). True when the editor returned.
  bool edit(MemoTextLines& lines, bool beepOn = true) {
    try {
      editMemoText(tb, lines, beepOn);
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }
  std::string text(int row, int col, int n) const { return rig.console.textAt(row, col, n); }
  int attr(int row, int col) const { return rig.console.attrAt(row, col); }

  platform::HeadlessPlatform rig;
  Toolbox tb;
};

TEST_F(MemoEditorTest, TheWindowHasItsFrameRulerAndExitLabel) {
  MemoTextLines lines{};
  lines[1] = "First line";
  lines[20] = "Last line";
  ASSERT_FALSE(edit(lines));
  EXPECT_EQ(text(2, 3, 1), ch(218));
  EXPECT_EQ(text(23, 78, 1), ch(217));
  EXPECT_EQ(text(12, 3, 1), ch(179));
  EXPECT_EQ(text(23, 33, 16), "[  ESC - EXIT  ]");
  // The ruler: column 1 marked 16, 5 a cross, 10 the digit 1, 65 marked 17.
  EXPECT_EQ(text(2, 4, 1), ch(16));
  EXPECT_EQ(text(2, 5, 1), ch(194));
  EXPECT_EQ(text(2, 8, 1), ch(197));
  EXPECT_EQ(text(2, 13, 1), "1");
  EXPECT_EQ(text(2, 68, 1), ch(17));
  EXPECT_EQ(text(2, 73, 1), "7");
  EXPECT_EQ(attr(2, 20), 112);
  EXPECT_EQ(text(3, 4, 12), "First line  ");
  EXPECT_EQ(text(22, 4, 9), "Last line");
  EXPECT_EQ(attr(3, 4), 7);
  EXPECT_EQ(tb.cursorRow(), 3);
  EXPECT_EQ(tb.cursorColumn(), 4);
  EXPECT_EQ(text(1, 1, 3), "###") << "outside the frame nothing changes";
  EXPECT_EQ(text(24, 3, 3), "###");
}

TEST_F(MemoEditorTest, TheRulerScrollsWithTheText) {
  std::string r = memoRuler(11);
  ASSERT_EQ(r.size(), 74u);
  EXPECT_EQ(r.substr(0, 10), ch(194) + ch(194) + ch(194) + ch(194) + ch(197) + ch(194) + ch(194) +
                                 ch(194) + ch(194) + "2");
  EXPECT_EQ(r[54], static_cast<char>(17)) << "column 65";
}

TEST_F(MemoEditorTest, TypingShowsAndEscGivesTheLinesBackAndRestoresTheScreen) {
  rig.console.type("Hi there").key(key::extended(key::kIns)).key(key::extended(key::kHome));
  rig.console.type(">> ").key(kEsc);
  MemoTextLines lines{};
  ASSERT_TRUE(edit(lines));
  EXPECT_EQ(lines[1], ">> Hi there");
  EXPECT_EQ(text(2, 3, 10), "##########");
  EXPECT_EQ(text(3, 4, 10), "##########");
  EXPECT_EQ(text(23, 33, 5), "#####");

  rig.console.type("!").key(key::extended(key::kF10));
  ASSERT_TRUE(edit(lines)) << "F10 leaves as ESC does";
  EXPECT_EQ(lines[1], "!> Hi there");
}

TEST_F(MemoEditorTest, HelpBoxEscStaysInTheEditorOtherKeysAreHandled) {
  // The main screen programs F1; the editor still gets F1 itself.
  platform::FunctionKeyTable programmed;
  programmed[0] = ch(169);
  rig.console.keyboard.program(programmed);
  rig.console.key(key::extended(key::kF1));
  MemoTextLines lines{};
  ASSERT_FALSE(edit(lines));
  EXPECT_EQ(text(2, 22, 1), ch(201));
  EXPECT_EQ(text(2, 47, 8), ch(181) + " Help " + ch(198));
  EXPECT_EQ(text(3, 22, 57),
            ch(186) + " Home/End        - Move cursor to start/end of line    " + ch(186));
  EXPECT_EQ(text(10, 36, 27), " Press Escape to exit help ");
  EXPECT_EQ(text(10, 78, 1), ch(188));
  EXPECT_EQ(attr(5, 30), 79);
  EXPECT_EQ(attr(5, 79), 8) << "the shadow";
  EXPECT_EQ(attr(11, 24), 8);
  EXPECT_EQ(attr(11, 23), 7);

  for (int i = 0; i < 9; ++i) EXPECT_EQ(memoHelpLines()[i].size(), 57u) << "help line " << i;

  // ESC closes the box and is used up; a key after it is typed; F1 again, then a key
  // that closes the box and is typed too.
  rig.console.keyboard.program(programmed);
  rig.console.key(key::extended(key::kF1)).key(kEsc).type("a");
  rig.console.key(key::extended(key::kF1)).type("b").key(kEsc);
  MemoTextLines again{};
  ASSERT_TRUE(edit(again));
  EXPECT_EQ(again[1], "ab");
  EXPECT_EQ(programmed, rig.console.keyboard.programming()) << "put back afterwards";
}

TEST_F(MemoEditorTest, ARefusedKeyBeepsAndCtrlYTakesTheLineOut) {
  MemoTextLines lines{};
  for (int n = 1; n <= 20; ++n) lines[static_cast<size_t>(n)] = "L" + std::to_string(n) + ch(255);
  rig.console.key(key::extended(key::kIns)).key("\r");  // insert mode ENTER: line 20 holds text
  rig.console.key(ch(25)).key(kEsc);                    // Ctrl-Y on line 1
  ASSERT_TRUE(edit(lines));
  EXPECT_EQ(rig.console.beeps, 1);
  EXPECT_EQ(lines[1], "L2" + ch(255));
  EXPECT_EQ(lines[19], "L20" + ch(255));
  EXPECT_EQ(lines[20], "");

  rig.console.key(ch(14)).key(kEsc);  // Ctrl-N: now line 20 is free
  ASSERT_TRUE(edit(lines, false));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "L2" + ch(255));
  rig.console.key(ch(14)).key(kEsc);  // refused again, without a beep: the beep is off
  ASSERT_TRUE(edit(lines, false));
  EXPECT_EQ(rig.console.beeps, 1);
  EXPECT_EQ(lines[20], "L20" + ch(255));

  // ALT-L and ALT-I do what Ctrl-Y and Ctrl-N do.
  rig.console.key(key::extended(key::kDown)).key(key::alt('l'));
  rig.console.key(key::alt('i')).type("new").key(kEsc);
  ASSERT_TRUE(edit(lines));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "new");
  EXPECT_EQ(lines[3], "L3" + ch(255));
}

}  // namespace
}  // namespace vlm
