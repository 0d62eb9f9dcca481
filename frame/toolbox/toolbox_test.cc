#include "frame/toolbox/toolbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/print_retry.h"
#include "platform/fault.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"

namespace vlm {
namespace {

class ToolboxTest : public ::testing::Test {
 protected:
  platform::HeadlessPlatform rig;
  // Built from rig.platform, so rig has to stay declared above it: members are constructed in
  // order of declaration and destroyed in reverse.
  Toolbox tb{rig.platform};
  std::string text(int row, int col, int n) { return rig.console.textAt(row, col, n); }
  int attr(int row, int col) { return rig.console.attrAt(row, col); }
};

TEST_F(ToolboxTest, PrintAtWritesAtTheCursorWithoutMovingIt) {
  // Three cells are left in the row from column 78, so ABC fills columns 78 to 80 and DE lands in
  // columns 1 and 2 of row 4.
  tb.locate(3, 78);
  tb.printAt("ABCDE", 0x1E);
  EXPECT_EQ(text(3, 78, 3), "ABC");
  EXPECT_EQ(text(4, 1, 2), "DE") << "video memory runs on into the next row";
  EXPECT_EQ(attr(4, 2), 0x1E);
  EXPECT_EQ(tb.cursorRow(), 3);
  EXPECT_EQ(tb.cursorColumn(), 78);
  tb.locate(25, 79);
  tb.printAt("XYZ", 7);  // past the last cell: dropped, no crash
  EXPECT_EQ(text(25, 79, 2), "XY");
}

TEST_F(ToolboxTest, AttributeKeepWritesOnlyCharacters) {
  // Lays down a known colour first, so that a write that touched the attribute byte would show in
  // the checks below.
  tb.clearRectangle({1, 1, 2, 10}, 0x47);
  tb.locate(1, 1);
  tb.printAt("hi", kKeepAttribute);
  EXPECT_EQ(text(1, 1, 2), "hi");
  EXPECT_EQ(attr(1, 1), 0x47);
  tb.clearRectangle({1, 1, 2, 10}, kKeepAttribute);
  EXPECT_EQ(text(1, 1, 2), "  ");
  EXPECT_EQ(attr(1, 2), 0x47) << "clear with 255 blanks the characters and keeps the colours";
}

TEST_F(ToolboxTest, DrawBoxStyles) {
  // Styles 1 to 4 pick a line set, while 65 is taken as the character to draw with, 'A', for all
  // six parts of the frame.
  struct Case {
    int style;
    std::string corners;  // tl, tr, bl, br, h, v
  } cases[] = {
      {1, "\xDA\xBF\xC0\xD9\xC4\xB3"},
      {2, "\xC9\xBB\xC8\xBC\xCD\xBA"},
      {3, "\xD5\xB8\xD4\xBE\xCD\xB3"},
      {4, "\xD6\xB7\xD3\xBD\xC4\xBA"},
      {65, "AAAAAA"},
  };
  for (const auto& c : cases) {
    tb.clearRectangle({1, 1, 25, 80}, 7);
    tb.drawBox({2, 3, 5, 9}, c.style, 0x74);
    // Samples one cell for each part in the order of Case::corners: the four corners, then the top
    // edge at column 5 and the left edge at row 4.
    std::string got = text(2, 3, 1) + text(2, 9, 1) + text(5, 3, 1) + text(5, 9, 1) +
                      text(2, 5, 1) + text(4, 3, 1);
    EXPECT_EQ(got, c.corners) << "style " << c.style;
    EXPECT_EQ(text(3, 4, 5), "     ") << "the inside is left alone";
    EXPECT_EQ(attr(5, 9), 0x74);
  }
}

TEST_F(ToolboxTest, WindowsOpenedAtLevelZeroCloseBackToTheOriginalScreen) {
  // Gives each row its own letter and attribute (row 1 is 'b' in 1, row 25 is 'z' in 25), so a row
  // restored to the wrong place or in the wrong colour fails the comparison at the end.
  for (int r = 1; r <= 25; ++r) {
    tb.locate(r, 1);
    tb.printAt(std::string(80, static_cast<char>('a' + r % 26)), r);
  }
  auto before = rig.console.video.cells();
  // Level 0 means the next level when opening and the topmost one when closing, so three opens
  // reach level 3 and three closes return to 0. A close needs no rectangle or attribute.
  tb.window(0, 1, {2, 2, 10, 40}, 116);
  tb.window(0, 1, {5, 5, 20, 60}, 116);
  tb.window(0, 1, {1, 1, 25, 80}, 0);
  EXPECT_EQ(tb.windowLevel(), 3);
  EXPECT_EQ(text(12, 30, 3), "   ");
  tb.window(0, 0, {}, 0);
  tb.window(0, 0, {}, 0);
  tb.window(0, 0, {}, 0);
  EXPECT_EQ(tb.windowLevel(), 0);
  EXPECT_EQ(rig.console.video.cells(), before);
}

TEST_F(ToolboxTest, WindowOpenClearsAndFramesLevelsOutsideRangeDoNothing) {
  tb.clearRectangle({1, 1, 25, 80}, 0x1F);
  tb.window(0, 1, {7, 3, 14, 77}, 116);
  EXPECT_EQ(text(7, 3, 1), "\xC9");
  EXPECT_EQ(attr(7, 3), 116);
  EXPECT_EQ(attr(8, 4), 7) << "the inside is cleared in attribute 7";
  tb.window(0, 1, {7, 3, 14, 77}, 0);
  EXPECT_EQ(text(7, 3, 1), " ") << "attribute 0: no frame";
  // Neither 11 nor -1 is an accepted level: both calls return with the level still at 2.
  tb.window(11, 1, {1, 1, 5, 5}, 116);
  EXPECT_EQ(tb.windowLevel(), 2);
  tb.window(-1, 0, {}, 0);
  EXPECT_EQ(tb.windowLevel(), 2);
}

TEST_F(ToolboxTest, PopupHasAShadowAndClosesWithTwoLevels) {
  tb.clearRectangle({1, 1, 25, 80}, 0x1F);
  // One openPopup takes two window levels and one closePopup gives both back, after which the
  // shadow cell has its old 0x1F again.
  tb.openPopup(kMessageRect);
  EXPECT_EQ(tb.windowLevel(), 2);
  EXPECT_EQ(attr(15, 79), 7) << "shadow one row lower and two columns right";
  EXPECT_EQ(attr(7, 3), kPopupAttribute);
  tb.closePopup();
  EXPECT_EQ(tb.windowLevel(), 0);
  EXPECT_EQ(attr(15, 79), 0x1F);
}

TEST_F(ToolboxTest, ScrollUpMovesLinesAndBlanksTheBottom) {
  for (int r = 1; r <= 4; ++r) tb.printAtPos(r, 1, std::string(1, static_cast<char>('0' + r)), 7);
  tb.scrollUp({1, 1, 4, 1}, 1);
  EXPECT_EQ(text(1, 1, 1) + text(2, 1, 1) + text(3, 1, 1) + text(4, 1, 1), "234 ");
  // Scrolling by more lines than the rectangle's four blanks it instead of reading rows from below
  // it.
  tb.scrollUp({1, 1, 4, 1}, 9);
  EXPECT_EQ(text(1, 1, 1), " ");
}

TEST_F(ToolboxTest, PrintLinesCutsAndPadsEachElement) {
  std::string lines[] = {"abcdef", "xy", ""};
  tb.locate(2, 5);
  // Takes 3 elements from character 2 on, 4 wide: "abcdef" gives "bcde", "xy" gives "y" and three
  // blanks, and the empty one still blanks its four cells.
  tb.printLines(lines, 3, 2, 4, 7);
  EXPECT_EQ(text(2, 5, 5), "bcde ");
  EXPECT_EQ(text(3, 5, 4), "y   ");
  EXPECT_EQ(text(4, 5, 4), "    ");
}

TEST(Attributes, MakeAndSplit) {
  // The background sits in the high four bits and the foreground in the low four: 1 * 16 + 15 is
  // 0x1F. Foreground 20 is 16 + 4, so it sets the blink bit: 0x80 + 4 * 16 + 4 is 0xC4. Background
  // 9 loses its fourth bit and becomes 1.
  EXPECT_EQ(Toolbox::makeAttribute(15, 1), 0x1F);
  EXPECT_EQ(Toolbox::makeAttribute(20, 4), 0xC4) << "foreground 16+ blinks";
  EXPECT_EQ(Toolbox::makeAttribute(7, 9), 0x17) << "background is three bits";
  int f = 0, b = 0;
  Toolbox::splitAttribute(0xC4, &f, &b);
  EXPECT_EQ(f, 20);
  EXPECT_EQ(b, 4);
  // Both edges count: rows 7 to 14 are 8 and columns 3 to 77 are 75.
  EXPECT_EQ(Toolbox::cellCount({7, 3, 14, 77}), 8 * 75);
}

TEST(FileNames, ValidDosSpecifications) {
  // The part after the last colon or backslash must not be empty or start with a dot, and may hold
  // one dot at most. A dot in a folder part is refused too, as in A.B\C.
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"C:\\DATA\\VIDEOS.MCR", true},
      {"VIDEOS.MCR", true},
      {"A:X", true},
      {"..\\X", false},  // a dot right after the start
      {"VIDEO TAPES.MCR", false},
      {"A.B.MCR", false},
      {"C:", false},
      {"\\DATA\\", false},
      {"", false},
      {"Z:X", false},
      {"y:X", true},
      {"AB:C", false},
      {".MCR", false},
      {"C:.X", false},
      {"\\.X", false},
      {"A\\\\B", false},
      {"A.B\\C", false},
      {"A*B", false},
      {"A?B", false},
      {"A\tB", false},
      {"A|B", false},
      {"DIR\\NAME", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isValidFileName(c.name), c.valid ? -1 : 0) << c.name;
  }
}

TEST(TextArrays, LastUsedInsertDelete) {
  // Elements count from 1 and element 0 is left alone, which lets lastUsed return 0 when nothing
  // is used.
  std::vector<std::string> a = {"", "one", "two", "", "four", ""};
  EXPECT_EQ(lastUsed(a, 5), 4);
  EXPECT_EQ(lastUsed(a, 3), 2);
  EXPECT_EQ(lastUsed(std::vector<std::string>(4), 3), 0);
  // Elements 2 to 4 move up one and the old element 5 drops off the end; deleteElement then moves
  // 2 to 5 down over element 1 and leaves the last one empty.
  insertElement(a, 2, 5);
  EXPECT_EQ(a, (std::vector<std::string>{"", "one", "", "two", "", "four"}));
  deleteElement(a, 1, 5);
  EXPECT_EQ(a, (std::vector<std::string>{"", "", "two", "", "four", ""}));
  std::string s = "Ab9z";
  upperCase(s);
  EXPECT_EQ(s, "AB9Z");
  lowerCase(s);
  EXPECT_EQ(s, "ab9z");
}

TEST_F(ToolboxTest, WaitTicksAndKeys) {
  uint32_t t0 = tb.ticks();
  tb.waitTicks(0);
  EXPECT_EQ(tb.ticks(), t0);
  tb.waitTicks(18);
  EXPECT_EQ(tb.ticks(), t0 + 18);
  // An extended key is reported as its negated code, so 72 comes back as -72 and cannot be
  // confused with a character.
  rig.console.key("A").extended(72);
  EXPECT_EQ(tb.peekKey(), 'A');
  EXPECT_EQ(tb.peekKey(), 'A') << "the key stays in the buffer";
  rig.console.readKey();
  EXPECT_EQ(tb.peekKey(), -72);
}

TEST_F(ToolboxTest, MouseDoesNothingWithoutADriver) {
  rig.console.mouse.installed = false;
  EXPECT_EQ(tb.probeMouse(), 0);
  rig.console.clickCell(5, 5);
  // Starts at 9 to prove that the call writes a 0 rather than leaving the caller's value alone.
  int x = 9, y = 9;
  EXPECT_EQ(tb.buttonPresses(0, &x, &y), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(tb.mouseState().buttons, 0);
}

TEST_F(ToolboxTest, FileHelpers) {
  rig.writeFile("ONE.DAT", "12345");
  rig.writeFile("TWO.DAT", "1");
  EXPECT_EQ(tb.fileExists("*.DAT"), -1);
  EXPECT_EQ(tb.fileExists("*.SET"), 0);
  EXPECT_EQ(tb.fileExists(std::string(65, 'A')), 0) << "over 64 characters matches nothing";
  EXPECT_EQ(tb.countFiles("*.DAT"), 2);
  auto names = tb.listFiles("*.DAT");
  ASSERT_EQ(names.size(), 2u);
  // Listed names have a fixed width of 12, though ONE.DAT is only 7 characters long.
  EXPECT_EQ(names[0].size(), 12u);
  EXPECT_EQ(tb.fileSize("ONE.DAT"), 5);
  EXPECT_EQ(tb.fileSize("NONE.DAT"), -1);
  EXPECT_EQ(tb.deleteFile("NONE.DAT").kind, platform::StatusKind::kNotFound);
  EXPECT_TRUE(tb.renameFile("ONE.DAT", "THREE.DAT").ok());
  EXPECT_TRUE(tb.deleteFile("THREE.DAT").ok());
}

// Printing with the out-of-paper retry needs only a toolbox, a printer and a problem
// report: no program state (the manual printer prints this way).
TEST(PrintRetry, RepeatsTheOutputAfterEachReportAndStopsWhenTheUserEnds) {
  platform::HeadlessPlatform rig;
  Toolbox tb(rig.platform);
  std::vector<int> codes;
  // Returning true asks for another try. The one failed print and the one failed job end bring the
  // first two reports, and the third, for paper, returns false and ends the printing.
  PrintRetry p{tb, rig.printer, [&](int code) {
                 codes.push_back(code);
                 return codes.size() < 3;
               }};
  rig.printer.failuresLeft = 1;
  EXPECT_TRUE(printWithRetry(p, "PAGE\f"));
  rig.printer.jobFailuresLeft = 1;
  EXPECT_TRUE(endJobWithRetry(p));
  // A failed try leaves nothing behind, so the repeated page is in the job once.
  EXPECT_EQ(rig.printer.printedJobs, std::vector<std::string>{"PAGE\f"});
  rig.printer.outOfPaper = true;
  EXPECT_FALSE(printWithRetry(p, "x")) << "the third report ends it";
  EXPECT_EQ(codes, (std::vector<int>{27, 27, 27}));
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

TEST(ProgrammedKeys, TheKeysBeforeComeBackHoweverTheScreenEnds) {
  platform::KeyboardBuffer keyboard;
  keyboard.program(mainScreenKeys());
  try {
    // Lives only inside the try block, so the fault destroys it during unwinding, before the
    // handler runs, and that puts the main screen's keys back.
    ProgrammedKeys keys(keyboard, ownFunctionKeys());
    keyboard.push(key::extended(key::kF1));
    EXPECT_EQ(keyboard.pop(), key::extended(key::kF1)) << "F1 its own key inside";
    platform::raiseFault(platform::kDiskNotReady);
  } catch (const platform::Fault&) {
  }
  keyboard.push(key::extended(key::kF1));
  keyboard.push(key::extended(key::kF10));
  EXPECT_EQ(keyboard.pop(), std::string(1, static_cast<char>(kMainF1)));
  EXPECT_EQ(keyboard.pop(), std::string(1, key::kEsc));
}

}  // namespace
}  // namespace vlm
