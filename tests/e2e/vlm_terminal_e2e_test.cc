// VLM on the terminals users have: one that cannot address the cursor is refused with a
// word on which TERM works, a monochrome terminal shows every marker of the form, and
// Ctrl-ENTER arrives as itself where the terminal can report it; a character the catalog
// cannot hold is refused with a word, and what is typed after it is kept.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

TEST(VlmTerminal, ATerminalWithoutCursorAddressingIsRefusedWithTheTermThatWorks) {
  // Each program that takes the terminal refuses it under its own name.
  for (const char* program : {"VLM", "VLMMAN", "VLMSETUP"}) {
    ScratchDir dir;
    ASSERT_TRUE(dir.copySupport());
    SessionOptions o = programIn(dir, program);
    o.env["TERM"] = "dumb";
    TerminalSession s(o);
    ASSERT_TRUE(s.started()) << s.error();
    std::optional<int> status = s.waitForExit();
    ASSERT_TRUE(status.has_value()) << program;
    EXPECT_EQ(*status, 1) << program;
    const std::string& out = s.rawOutput();
    EXPECT_NE(out.find(std::string(program) + ": This terminal (TERM=dumb) cannot run VLM"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("TERM=xterm-256color"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no cursor addressing sent: " << out;
    // The catalog was not touched: the program never started.
    EXPECT_FALSE(dir.exists("PELLMONT.SET")) << program;
  }
}

TEST(VlmTerminal, MonochromeShowsTheFieldMarkersOfEveryColourSetting) {
  ScratchDir dir;
  ASSERT_TRUE(dir.copySupport());
  SessionOptions o = programIn(dir);
  o.env["NO_COLOR"] = "1";
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(3, 1, "TITLE")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
  // Colour setting 2 draws the markers in yellow on brown: on a monochrome screen both are
  // the same grey, yet the markers must not turn into hidden text.
  s.sendKeys(keys::ctrl('a'));
  ASSERT_TRUE(s.waitForText(23, 15, "Push a number to select one of the above: "))
      << s.screenDump();
  ASSERT_TRUE(s.settle());
  size_t mark = s.rawOutput().size();
  s.sendKeys("2");
  ASSERT_TRUE(s.waitForText(3, 1, "TITLE")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
  ASSERT_TRUE(s.settle());
  EXPECT_EQ(s.textAt(3, 15, 1), "\u263c") << "the index marker\n" << s.screenDump();
  EXPECT_TRUE(s.cellAttr(3, 15).bold);
  std::string drawn = s.rawOutput().substr(mark);
  ASSERT_NE(drawn.find("\u263c"), std::string::npos) << "the form was drawn again";
  for (const char* hidden : {";8m", ";8;"}) {
    EXPECT_EQ(drawn.find(hidden), std::string::npos) << "hidden text (SGR 8) was sent";
  }
  s.sendKeys(keys::alt('x'));
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

TEST(VlmTerminal, CtrlEnterTotalsWhenTheTerminalReportsItAndEnterStillMovesOn) {
  ScratchDir dir;
  ASSERT_TRUE(dir.copySupport());
  TerminalSession s(programIn(dir));
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(3, 1, "TITLE")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
  // Asked at the start: xterm's modifyOtherKeys level 1 and the kitty keyboard flag 1.
  const std::string on = "\x1b[>4;1m\x1b[>1u";
  const std::string off = "\x1b[<u\x1b[>4m";
  EXPECT_NE(s.rawOutput().find(on), std::string::npos);
  ASSERT_TRUE(s.waitUntil([&] { return s.cursor().row == 3; })) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_TRUE(s.waitUntil([&] { return s.cursor().row == 4; })) << "ENTER goes to line 2";
  // Ctrl-ENTER as an xterm with modifyOtherKeys sends it adds up the MINUTES line.
  s.sendKeys("\x1b[27;5;13~");
  EXPECT_TRUE(s.waitForText(24, 30, "  TOTALS COMPLETE   ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(7, 69, "  4,110.00 ")) << s.screenDump();
  s.sendKeys(keys::alt('x'));
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
  // Put back on the way out.
  EXPECT_GT(s.rawOutput().rfind(off), s.rawOutput().rfind(on));
}

TEST(VlmTerminal, TypedCharactersWithoutACodePageFormAreRefusedAndTheRestIsKept) {
  ScratchDir dir;
  ASSERT_TRUE(dir.copySupport());
  TerminalSession s(programIn(dir));
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(3, 1, "TITLE")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
  ASSERT_TRUE(s.settle());
  size_t mark = s.rawOutput().size();
  // Four characters the catalog cannot hold, then a blank and one it can.
  s.sendKeys("\xe6\x97\xa5\xe6\x9c\xac\xe3\x81\xae\xe6\x9c\xac \xc3\xb1");
  // The whole word fits on the status row: nothing of it is cut at the right edge.
  const std::string word = " Not typed: U+65E5 and 3 more have no form in code page 437 ";
  EXPECT_TRUE(s.waitForText(25, 1, word + std::string(80 - word.size(), ' '))) << s.screenDump();
  EXPECT_TRUE(s.waitForText(3, 16, " \u00f1")) << s.screenDump();
  EXPECT_EQ(s.rawOutput().find('\a', mark), std::string::npos) << "the beep is off";
  s.sendKeys(keys::kF5);
  const std::string title = std::string(" \xa4") + std::string(28, ' ');
  EXPECT_TRUE(s.waitUntil([&] {
    std::string d = dir.read("CATALOG.DAT");
    constexpr size_t kRecordLength = 209;
    return d.size() >= 42 * kRecordLength && d.substr(41 * kRecordLength + 4, 30) == title;
  })) << "entry 41 holds the blank and the n with tilde";
  // The status row is the program's again once the word has been read.
  EXPECT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();

  // With the beep on (Ctrl-A, F1), a refusal beeps too.
  s.sendKeys(keys::ctrl('a'));
  ASSERT_TRUE(s.waitForText(23, 15, "Push a number to select one of the above: "))
      << s.screenDump();
  s.sendKeys(keys::kF1);
  ASSERT_TRUE(s.waitForText(25, 1, "F1 - TOGGLE BEEP [ ON  ]")) << s.screenDump();
  s.sendKeys(keys::kEsc);
  ASSERT_TRUE(s.waitForText(3, 1, "TITLE")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
  ASSERT_TRUE(s.settle());
  mark = s.rawOutput().size();
  s.sendKeys("\xe2\x82\xac");
  EXPECT_TRUE(s.waitForText(25, 1, " Not typed: U+20AC has no form")) << s.screenDump();
  EXPECT_TRUE(s.waitUntil([&] { return s.rawOutput().find('\a', mark) != std::string::npos; }))
      << "the beep is on";
  s.terminate();
}

}  // namespace
}  // namespace vlm::e2e
