// The main screen of VLM in a pseudo-terminal, started in a folder that holds only the help
// file: the no-format notice, every menu opened by its ALT key and by a click on its title,
// walked with the arrow keys and closed with ESC, and the program left through eXit.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

namespace fs = std::filesystem;

struct MenuCase {
  char letter;
  int titleColumn;
  const char* firstItem;
  const char* lastItem;  // reached with Up from the first item
};

class VlmMainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.copySupportFile("PELLMONT.HLP"));
    session = std::make_unique<TerminalSession>(programIn(dir));
    ASSERT_TRUE(session->started()) << session->error();
    ASSERT_TRUE(session->waitForText(13, 20, " Push ALT-U and select SETUP NEW CAT. FORMAT "))
        << session->screenDump();
  }
  bool keyBarShown() { return session->waitForText(25, 73, "10 Esc"); }

  // The highlight bar of an open menu, told by its background against a plain item's.
  struct Bar {
    TerminalSession* s;
    int column;
    Colour lit;
    int last;  // the row of the last item
    bool on(int row) const { return s->cellAttr(row, column).background == lit; }
    // The first row after `from` and before `to` the bar stands on, 0 when none.
    int below(int from, int to) const {
      for (int r = from + 1; r < to; ++r) {
        if (on(r)) return r;
      }
      return 0;
    }
  };
  // Waits for the whole box and the bar on item 1, as the menu opens.
  Bar barOf(const MenuCase& m);
  // The row of a menu's item, 0 when it is not shown.
  int rowOf(const std::string& item, int titleColumn) {
    for (int r = 3; r <= 24; ++r) {
      if (session->textAt(r, titleColumn + 1, static_cast<int>(item.size())) == item) return r;
    }
    return 0;
  }

  ScratchDir dir;
  std::unique_ptr<TerminalSession> session;
};

const MenuCase kMenus[] = {
    {'m', 2, "Save entry (F5)", "Start a new entry"},
    {'e', 16, "Go to entry number", "Save entry"},
    {'s', 22, "List by entry numbers", "Continue"},
    {'u', 30, "Copy a catalog", "Choose another catalog"},
    {'r', 41, "Send To [ MONITOR  ]", "Report Format [STANDARD]"},
    {'x', 50, "Exit VLM", "Run Utility"},
    {'h', 56, "Making entries", "Keys and mouse"},
};

VlmMainScreen::Bar VlmMainScreen::barOf(const MenuCase& m) {
  TerminalSession& s = *session;
  int column = m.titleColumn + 2;
  int last = 0;
  // The box is drawn from the top: once its last item is there, all of it is.
  EXPECT_TRUE(s.waitUntil([&] {
    last = rowOf(m.lastItem, m.titleColumn);
    return last > 4 && !(s.cellAttr(3, column).background == s.cellAttr(last, column).background);
  })) << m.letter
      << ": item 1 highlighted\n"
      << s.screenDump();
  return Bar{&s, column, s.cellAttr(3, column).background, last};
}

TEST_F(VlmMainScreen, NoFormatNoticeAndKeyBar) {
  TerminalSession& s = *session;
  // The screen comes in pieces: each row is waited for, not read at once.
  EXPECT_TRUE(s.waitForText(12, 20, " No format set up for this catalog name.    "))
      << s.screenDump();
  EXPECT_TRUE(s.waitForText(1, 2, "Make entries  Edit  Search  Utilities  Reports  eXit  Help"));
  EXPECT_TRUE(s.waitForText(2, 61, "   Main Screen   "));
  EXPECT_TRUE(s.waitForText(2, 32, "\u2561 CATALOG \u255e")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(
      25, 1, "        2 Fwrd                  5 Save          7 Clr           ^P PRT  10 Esc  "))
      << "an empty catalog: entry 1 of 0\n"
      << s.screenDump();
  s.sendKeys(keys::alt('x'));
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

TEST_F(VlmMainScreen, DosShellStartsOnAClearedScreenUnderItsBanner) {
  // VLM started from a terminal that shows something already.
  session.reset();
  SessionOptions o;
  o.program = "/bin/sh";
  o.args = {"-c", "printf 'OLD SCREEN TEXT\\n'; exec \"$0\"", binary("VLM")};
  o.workDir = dir.path();
  o.env = {{"SHELL", "/bin/sh"}, {"PS1", "$ "}};
  session = std::make_unique<TerminalSession>(o);
  TerminalSession& s = *session;
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(keyBarShown()) << s.screenDump();
  s.sendKeys(keys::alt('x'));
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kDown);
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(1, 1, "Type EXIT to return to VLM.")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(3, 1, "$")) << s.screenDump();
  EXPECT_EQ(s.rowText(2).find_first_not_of(' '), std::string::npos) << s.screenDump();
  EXPECT_EQ(s.screenDump().find("OLD SCREEN TEXT"), std::string::npos) << s.screenDump();
  // The word the banner asks for, in capitals, ends the shell.
  s.sendKeys("EXIT\r");
  EXPECT_TRUE(keyBarShown()) << s.screenDump();
}

TEST_F(VlmMainScreen, ExitInCapitalsLeavesBash) {
  if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash on this machine";
  session.reset();
  SessionOptions o = programIn(dir);
  o.env = {{"SHELL", "/bin/bash"}, {"HOME", dir.path()}};
  session = std::make_unique<TerminalSession>(o);
  TerminalSession& s = *session;
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(keyBarShown()) << s.screenDump();
  s.sendKeys(keys::alt('x'));
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kDown);
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(1, 1, "Type EXIT to return to VLM.")) << s.screenDump();
  s.sendKeys("EXIT\r");
  EXPECT_TRUE(keyBarShown()) << s.screenDump();
}

// A help file cut short after its marker line: VLM says the support files are missing and
// ends, instead of running with empty menus that nothing could leave.
TEST(VlmSupportFiles, AHelpFileCutAfterItsMarkerEndsTheProgram) {
  ScratchDir dir;
  ASSERT_TRUE(dir.copySupportFile("PELLMONT.HLP"));
  std::string help = dir.read("PELLMONT.HLP");
  const size_t marker = help.find("4172,");
  ASSERT_NE(marker, std::string::npos);
  ASSERT_TRUE(dir.write("PELLMONT.HLP", help.substr(0, help.find("\r\n", marker) + 2)));
  TerminalSession s(programIn(dir));
  ASSERT_TRUE(s.started()) << s.error();
  EXPECT_TRUE(s.waitForText(20, 30, " Can't find required support files. ")) << s.screenDump();
  EXPECT_EQ(s.waitForExit(), 1) << s.screenDump();
}

TEST_F(VlmMainScreen, EveryMenuByAltKeyWalkedAndClosed) {
  TerminalSession& s = *session;
  for (const MenuCase& m : kMenus) {
    s.sendKeys(keys::alt(m.letter));
    ASSERT_TRUE(s.waitForText(3, m.titleColumn, std::string(" ") + m.firstItem)) << m.letter << "\n"
                                                                                 << s.screenDump();
    // Row 25 comes after row 3 in the program's output: wait for it rather than look once.
    EXPECT_TRUE(s.waitUntil([&] {
      return s.textAt(25, 1, 80).find_first_not_of(' ') == std::string::npos;
    })) << "row 25 is cleared while the menu is open";
    Bar bar = barOf(m);
    const int last = bar.last;
    ASSERT_GT(last, 4) << m.letter;
    // Each move is waited for before the next key: the bar stands on one item at a time.
    s.sendKeys(keys::kUp);  // wraps to the last item
    EXPECT_TRUE(s.waitUntil([&] { return bar.on(last) && !bar.on(3); })) << m.letter << ": Up";
    s.sendKeys(keys::kDown);  // wraps to item 1
    EXPECT_TRUE(s.waitUntil([&] { return bar.on(3) && !bar.on(last); })) << m.letter << ": Down";
    s.sendKeys(keys::kDown);  // to item 2, past a separator line if one follows item 1
    int second = 0;
    EXPECT_TRUE(s.waitUntil([&] { return !bar.on(3) && (second = bar.below(3, last)) > 0; }))
        << m.letter << ": Down\n"
        << s.screenDump();
    s.sendKeys(keys::kUp);
    EXPECT_TRUE(s.waitUntil([&] { return bar.on(3) && !bar.on(second); })) << m.letter << ": Up";
    s.sendKeys(keys::kEsc);
    ASSERT_TRUE(keyBarShown()) << m.letter << "\n" << s.screenDump();
    EXPECT_TRUE(s.waitForText(3, m.titleColumn + 1, "     ")) << "the box is gone";
  }
  s.sendKeys(keys::kF10);  // as ESC: the eXit menu
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

TEST_F(VlmMainScreen, EveryMenuByClickThenNeighboursByArrows) {
  TerminalSession& s = *session;
  for (const MenuCase& m : kMenus) {
    s.sendSgrClick(1, m.titleColumn + 1);
    ASSERT_TRUE(s.waitForText(3, m.titleColumn, std::string(" ") + m.firstItem)) << m.letter << "\n"
                                                                                 << s.screenDump();
    // The release is read before the next key: the menu that stays open moves its bar.
    Bar bar = barOf(m);
    s.sendKeys(keys::kDown);
    EXPECT_TRUE(s.waitUntil([&] { return !bar.on(3) && bar.below(3, bar.last + 1) > 0; }))
        << m.letter << ": the menu stays open after the click\n"
        << s.screenDump();
    EXPECT_TRUE(s.waitForText(3, m.titleColumn, std::string(" ") + m.firstItem));
    s.sendKeys(keys::kEsc);
    ASSERT_TRUE(keyBarShown()) << m.letter << "\n" << s.screenDump();
  }
  s.sendKeys(keys::alt('m'));
  ASSERT_TRUE(s.waitForText(3, 2, " Save entry (F5)")) << s.screenDump();
  s.sendKeys(keys::kRight);
  ASSERT_TRUE(s.waitForText(3, 16, " Go to entry number")) << s.screenDump();
  s.sendKeys(keys::kLeft);
  s.sendKeys(keys::kLeft);
  ASSERT_TRUE(s.waitForText(3, 56, " Making entries")) << s.screenDump();
  s.sendKeys(keys::kEsc);
  ASSERT_TRUE(keyBarShown()) << s.screenDump();
}

TEST_F(VlmMainScreen, ClickOnAnItemChoosesIt) {
  TerminalSession& s = *session;
  s.sendSgrClick(1, 57);  // Help
  ASSERT_TRUE(s.waitForText(3, 56, " Making entries")) << s.screenDump();
  s.sendSgrClick(3, 60);
  ASSERT_TRUE(s.waitForText(4, 8, "MAKING ENTRIES")) << s.screenDump();
  s.sendKeys("x");
  ASSERT_TRUE(keyBarShown()) << s.screenDump();
  // The key bar's "10 Esc" opens eXit; its first item ends the program.
  s.sendSgrClick(25, 76);
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendSgrClick(3, 52);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

}  // namespace
}  // namespace vlm::e2e
