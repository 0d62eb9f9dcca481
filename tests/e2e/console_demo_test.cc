// The terminal console end to end: console_demo in a pseudo-terminal, read through a
// terminal emulator.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

// What the console asks of the terminal so that Ctrl-ENTER is told from Ctrl-J
// (modifyOtherKeys level 1, kitty keyboard flag 1), and how it puts that back.
constexpr const char* kKeyModesOn = "\x1b[>4;1m\x1b[>1u";
constexpr const char* kKeyModesOff = "\x1b[<u\x1b[>4m";

// A running console_demo with its first screen drawn.
class ConsoleDemo : public ::testing::Test {
 protected:
  void start(std::map<std::string, std::string> env = {}, std::vector<std::string> args = {},
             int rows = 25, int columns = 80) {
    SessionOptions o;
    o.program = binary("console_demo");
    o.env = std::move(env);
    o.args = std::move(args);
    o.rows = rows;
    o.columns = columns;
    session = std::make_unique<TerminalSession>(o);
    ASSERT_TRUE(session->started()) << session->error();
  }
  void startDrawn(std::map<std::string, std::string> env = {}, std::vector<std::string> args = {}) {
    start(std::move(env), std::move(args));
    ASSERT_TRUE(session->waitForText(1, 2, "Console demo")) << session->screenDump();
    ASSERT_TRUE(session->waitForText(25, 2, "q Quit")) << session->screenDump();
    // The cursor is placed after every cell of a frame: once it stands where the demo puts
    // it, the whole first screen is in.
    ASSERT_TRUE(session->waitUntil([&] {
      CursorState c = session->cursor();
      return c.row == 20 && c.column == 10 && c.visible;
    })) << session->screenDump();
  }
  // Sends a key and waits for the demo to show it as key number n.
  bool keyShows(const std::string& bytes, const std::string& hex) {
    ++keys;
    session->sendKeys(bytes);
    return session->waitForText(11, 1, "Key " + std::to_string(keys) + ": " + hex + " ");
  }
  std::unique_ptr<TerminalSession> session;
  int keys = 0;
};

TEST_F(ConsoleDemo, DrawsCodePageBoxAndStatusLine) {
  startDrawn();
  TerminalSession& s = *session;
  EXPECT_EQ(s.textAt(3, 2, 20), "┌──────────────────┐");
  EXPECT_EQ(s.textAt(4, 2, 13), "│ CP437 ░▒▓█ ");
  EXPECT_EQ(s.textAt(4, 21, 1), "│");
  EXPECT_EQ(s.textAt(5, 4, 3), "☺♥⌂");
  EXPECT_EQ(s.textAt(6, 2, 20), "└──────────────────┘");
  EXPECT_EQ(s.textAt(8, 2, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(s.textAt(10, 1, 9), "Adapter 7");
  // The status line runs the whole width in black on grey.
  EXPECT_EQ(s.cellAttr(25, 80).background, Colour::indexed(7));
  EXPECT_EQ(s.cellAttr(25, 80).foreground, Colour::indexed(0));
}

TEST_F(ConsoleDemo, ShowsDosColoursInAnsiOrder) {
  startDrawn();
  TerminalSession& s = *session;
  // DOS blue, green, cyan, red, magenta, brown, grey -> ANSI 4, 2, 6, 1, 5, 3, 7.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(s.cellAttr(8, 2 + i).foreground, Colour::indexed(ansi[i])) << "fore " << i;
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(s.cellAttr(9, 2 + i).background, Colour::indexed(ansi[i])) << "back " << i;
  }
  EXPECT_TRUE(s.cellAttr(9, 12).blink);
  EXPECT_FALSE(s.cellAttr(9, 11).blink);
}

TEST_F(ConsoleDemo, TrueColourShowsTheVgaPalette) {
  startDrawn({{"COLORTERM", "truecolor"}});
  TerminalSession& s = *session;
  EXPECT_EQ(s.cellAttr(1, 1).background, Colour::rgb(0, 0, 0xAA));
  EXPECT_EQ(s.cellAttr(1, 2).foreground, Colour::rgb(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(s.cellAttr(8, 2 + 6).foreground, Colour::rgb(0xAA, 0x55, 0x00));  // brown
  EXPECT_EQ(s.cellAttr(8, 2 + 8).foreground, Colour::rgb(0x55, 0x55, 0x55));  // dark grey
  EXPECT_EQ(s.cellAttr(9, 2 + 4).background, Colour::rgb(0xAA, 0, 0));
}

TEST_F(ConsoleDemo, MonochromeIsAdapterSixInGreyAttributes) {
  startDrawn({{"VLM_MONO", "1"}});
  TerminalSession& s = *session;
  EXPECT_EQ(s.textAt(10, 1, 9), "Adapter 6");
  EXPECT_EQ(s.cellAttr(8, 2 + 7).foreground, Colour{});  // grey: the terminal's own
  EXPECT_TRUE(s.cellAttr(8, 2 + 15).bold);               // intense
  EXPECT_TRUE(s.cellAttr(8, 2 + 1).underline);           // blue is underlined
  EXPECT_TRUE(s.cellAttr(25, 10).reverse);               // black on grey
  EXPECT_TRUE(s.cellAttr(9, 12).blink);
}

TEST_F(ConsoleDemo, ATerminalThatCannotAddressTheCursorIsRefused) {
  for (const char* term : {"dumb", ""}) {
    start({{"TERM", term}});
    TerminalSession& s = *session;
    std::optional<int> status = s.waitForExit();
    ASSERT_TRUE(status.has_value()) << term;
    EXPECT_NE(*status, 0) << term;
    const std::string& out = s.rawOutput();
    EXPECT_NE(out.find("cannot run VLM"), std::string::npos) << term << ": " << out;
    EXPECT_NE(out.find("TERM=xterm-256color"), std::string::npos) << term << ": " << out;
    // Nothing was sent that such a terminal would show as garbage.
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << term << ": " << out;
  }
}

TEST_F(ConsoleDemo, EchoesTheKeyTextOfEachKey) {
  startDrawn();
  struct Case {
    const char* name;
    std::string bytes;
    std::string hex;
  };
  const std::vector<Case> cases = {
      {"letter", "a", "61"},
      {"enter", keys::kEnter, "0D"},
      {"ctrl-j", "\n", "0A"},
      {"ctrl-enter modifyOtherKeys", "\x1b[27;5;13~", "0A"},
      {"ctrl-enter kitty", "\x1b[13;5u", "0A"},
      {"esc kitty", "\x1b[27u", "1B"},
      {"backspace", keys::kBackspace, "08"},
      {"ctrl-c", keys::ctrl('c'), "03"},
      {"e acute", "\xc3\xa9", "82"},
      {"F1", keys::kF1, "00 3B"},
      {"F10", keys::kF10, "00 44"},
      {"shift-F1", "\x1b[1;2P", "00 54"},
      {"alt-F3", keys::kAltF3, "00 6A"},
      {"home csi", "\x1b[H", "00 47"},
      {"home ss3", "\x1bOH", "00 47"},
      {"home vt220", "\x1b[1~", "00 47"},
      {"home rxvt", "\x1b[7~", "00 47"},
      {"end ss3", "\x1bOF", "00 4F"},
      {"end vt220", "\x1b[4~", "00 4F"},
      {"ctrl-left", keys::kCtrlLeft, "00 73"},
      {"ctrl-pgdn", keys::kCtrlPgDn, "00 76"},
      {"del", keys::kDel, "00 53"},
      {"shift-tab", keys::kShiftTab, "00 0F"},
      {"alt-x", keys::alt('x'), "00 2D"},
      {"alt-1", keys::alt('1'), "00 78"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(keyShows(c.bytes, c.hex)) << c.name << "\n" << session->screenDump();
  }
}

TEST_F(ConsoleDemo, ACharacterWithoutACodePageFormIsRefusedOnTheStatusRow) {
  startDrawn();
  TerminalSession& s = *session;
  ASSERT_TRUE(s.settle());
  size_t mark = s.rawOutput().size();
  // A paste: two characters code page 437 lacks, then one it has.
  ASSERT_TRUE(keyShows("\xe6\x97\xa5\xe2\x82\xac\xc3\xa9", "82")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(25, 1, " Not typed: U+65E5 and 1 more have no form in code page 437"))
      << s.screenDump();
  EXPECT_NE(s.rawOutput().find('\a', mark), std::string::npos) << "the bell rang";
  // The next key is the next key; the status row comes back when the word has been read.
  EXPECT_TRUE(keyShows("a", "61"));
  EXPECT_TRUE(s.waitForText(25, 2, "q Quit", 10000)) << s.screenDump();
}

TEST_F(ConsoleDemo, LoneEscArrivesAfterItsTimeout) {
  startDrawn();
  auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(keyShows(keys::kEsc, "1B")) << session->screenDump();
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent)
          .count();
  EXPECT_GE(ms, 200);  // it waited to see whether a sequence follows
  // It came without a further key; a loaded machine may be late to run the program.
  EXPECT_LT(ms, 5000);
  // ESC and a letter together are one ALT key, not ESC and then the letter.
  ASSERT_TRUE(keyShows("\x1bk", "00 25")) << session->screenDump();
  EXPECT_TRUE(keyShows("z", "7A"));
}

TEST_F(ConsoleDemo, SgrClickReportsPixels) {
  startDrawn();
  TerminalSession& s = *session;
  s.sendSgrClick(5, 10);
  EXPECT_TRUE(s.waitForText(13, 1, "Click left x=72 y=32 ")) << s.screenDump();
  s.sendSgrClick(25, 80, 2);
  EXPECT_TRUE(s.waitForText(13, 1, "Click right x=632 y=192 ")) << s.screenDump();
  s.sendSgrClick(1, 1, 1);
  EXPECT_TRUE(s.waitForText(13, 1, "Click middle x=0 y=0 ")) << s.screenDump();
  s.sendSgrMove(12, 41);
  EXPECT_TRUE(s.waitForText(14, 1, "Mouse x=320 y=88 buttons=0 ")) << s.screenDump();
  s.sendSgrPress(3, 3);
  s.sendSgrMove(3, 4, 0);
  EXPECT_TRUE(s.waitForText(14, 1, "Mouse x=24 y=16 buttons=1 ")) << s.screenDump();
  s.sendSgrRelease(3, 4);
  EXPECT_TRUE(s.waitForText(14, 1, "Mouse x=24 y=16 buttons=0 ")) << s.screenDump();
}

TEST_F(ConsoleDemo, PointerIsDrawnOverTheCellNotIntoIt) {
  startDrawn({}, {"--pointer"});
  TerminalSession& s = *session;
  CellAttr plain = s.cellAttr(8, 2 + 10);
  s.sendSgrMove(8, 2 + 10);
  // The default pointer turns the cell's colours around.
  ASSERT_TRUE(s.waitUntil([&] { return !(s.cellAttr(8, 12).foreground == plain.foreground); }))
      << s.screenDump();
  EXPECT_EQ(s.textAt(8, 12, 1), "K");
  s.sendSgrMove(20, 70);
  ASSERT_TRUE(s.waitUntil([&] { return s.cellAttr(8, 12).foreground == plain.foreground; }));
  EXPECT_EQ(s.textAt(8, 12, 1), "K");
}

TEST_F(ConsoleDemo, TerminalCursorStandsWhereTheScreenSays) {
  startDrawn();
  TerminalSession& s = *session;
  // The cursor is set after the cells: waited for, not read once.
  EXPECT_TRUE(s.waitUntil([&] {
    CursorState c = s.cursor();
    return c.row == 20 && c.column == 10 && c.visible && c.shape == CursorState::kUnderline;
  })) << s.cursor().row
      << "," << s.cursor().column << " visible " << s.cursor().visible << " shape "
      << s.cursor().shape;
  ASSERT_TRUE(keyShows("m", "6D"));
  ASSERT_TRUE(s.waitUntil([&] { return s.cursor().row == 22 && s.cursor().column == 40; }))
      << s.cursor().row << "," << s.cursor().column;
  ASSERT_TRUE(keyShows("b", "62"));
  EXPECT_TRUE(s.waitUntil([&] { return s.cursor().shape == CursorState::kBlock; }));
  EXPECT_EQ(s.cursor().row, 22);
  ASSERT_TRUE(keyShows("h", "68"));
  EXPECT_TRUE(s.waitUntil([&] { return !s.cursor().visible; }));
}

TEST_F(ConsoleDemo, SmallTerminalAsksToBeEnlarged) {
  start({}, {}, 20, 60);
  TerminalSession& s = *session;
  ASSERT_TRUE(s.waitForTextAnywhere("Please enlarge the terminal to at least 80 x 25"))
      << s.screenDump();
  EXPECT_EQ(s.screenDump().find("Console demo"), std::string::npos);
  s.resize(25, 80);
  ASSERT_TRUE(s.waitForText(1, 2, "Console demo")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(25, 2, "q Quit"));
  EXPECT_EQ(s.screenDump().find("Please enlarge"), std::string::npos);
  // Keys typed meanwhile still count.
  EXPECT_TRUE(keyShows("a", "61"));
  s.resize(25, 79);
  EXPECT_TRUE(s.waitForTextAnywhere("Please enlarge the terminal")) << s.screenDump();
  s.resize(30, 100);
  ASSERT_TRUE(s.waitForText(1, 2, "Console demo")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(11, 1, "Key 1: 61"));
}

TEST_F(ConsoleDemo, KeysTypedWhileTooSmallWaitForTheScreen) {
  start({}, {}, 20, 60);
  TerminalSession& s = *session;
  ASSERT_TRUE(s.waitForTextAnywhere("Please enlarge the terminal")) << s.screenDump();
  // "q" ends the demo: acted on unseen, the program would be gone before it is enlarged.
  s.sendKeys("q");
  EXPECT_FALSE(s.waitForExit(500).has_value()) << "a key was acted on behind the message";
  s.resize(25, 80);
  EXPECT_TRUE(s.waitForExit().has_value()) << s.screenDump();
}

TEST_F(ConsoleDemo, SuspendGivesTheTerminalBackAndResumeRepaints) {
  startDrawn();
  TerminalSession& s = *session;
  ASSERT_TRUE(s.settle());
  size_t mark = s.rawOutput().size();
  s.sendKeys("s");
  // Given away: mouse reports off, cursor shown, normal screen; the demo writes there.
  ASSERT_TRUE(
      s.waitUntil([&] { return s.rawOutput().find("outside", mark) != std::string::npos; }));
  std::string away = s.rawOutput().substr(mark);
  EXPECT_NE(away.find("\x1b[?1003l"), std::string::npos);
  EXPECT_LT(away.find(kKeyModesOff), away.find("outside")) << "keyboard modes reset first";
  EXPECT_NE(away.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(s.screenDump().find("outside"), std::string::npos) << s.screenDump();
  // Ctrl-C typed for the other program reaches us too, and must not end us.
  s.signal(SIGINT);
  ASSERT_TRUE(s.waitForText(11, 1, "Key 1: 73 ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(3, 2, "┌"));
  EXPECT_TRUE(s.waitForText(25, 2, "q Quit")) << s.screenDump();
  EXPECT_NE(s.rawOutput().find(kKeyModesOn, mark), std::string::npos) << "asked for again";
  keys = 1;
  EXPECT_TRUE(keyShows("a", "61"));
  EXPECT_TRUE(s.running());
}

TEST_F(ConsoleDemo, ExitRestoresTheTerminal) {
  struct Case {
    const char* name;
    std::string key;  // "" means SIGTERM, "hup" SIGHUP, "segv" a crash
    int status;
  };
  const std::vector<Case> cases = {
      {"quit key", "q", 0},
      {"exit code", "x", 3},
      {"sigterm", "", 128 + SIGTERM},
      {"sighup", "hup", 128 + SIGHUP},
      {"crash", "segv", 128 + SIGSEGV},
  };
  for (const Case& c : cases) {
    keys = 0;
    startDrawn();
    TerminalSession& s = *session;
    std::optional<int> status;
    if (c.key.empty()) {
      status = s.terminate();
    } else if (c.key == "hup") {
      s.signal(SIGHUP);
      status = s.waitForExit();
    } else if (c.key == "segv") {
      s.signal(SIGSEGV);
      status = s.waitForExit();
    } else {
      s.sendKeys(c.key);
      status = s.waitForExit();
    }
    EXPECT_EQ(status, c.status) << c.name;
    // Back on the normal screen, with the cursor shown and the mouse reports off.
    EXPECT_EQ(s.screenDump().find("Console demo"), std::string::npos) << c.name;
    EXPECT_TRUE(s.cursor().visible) << c.name;
    const std::string& out = s.rawOutput();
    EXPECT_NE(out.rfind("\x1b[?1003l"), std::string::npos) << c.name;
    EXPECT_GT(out.rfind("\x1b[?25h"), out.rfind("\x1b[?25l")) << c.name;
    // The keyboard modes asked for at the start are put back.
    size_t asked = out.rfind(kKeyModesOn);
    ASSERT_NE(asked, std::string::npos) << c.name;
    size_t reset = out.rfind(kKeyModesOff);
    EXPECT_TRUE(reset != std::string::npos && reset > asked) << c.name;
  }
}

TEST_F(ConsoleDemo, ClockCountsEighteenTicksASecond) {
  // The clock starts with the program: between these two moments, however slowly the
  // machine lets the program start and answer.
  auto before = std::chrono::steady_clock::now();
  startDrawn();
  TerminalSession& s = *session;
  s.pump(1100);
  ASSERT_TRUE(keyShows("t", "74"));
  ASSERT_TRUE(s.waitForText(15, 1, "Ticks "));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  int ticks = std::atoi(s.textAt(15, 7, 6).c_str());
  EXPECT_GE(ticks, 18);
  EXPECT_LE(ticks, static_cast<int>(seconds * 18.2) + 1) << seconds << " s";
}

TEST_F(ConsoleDemo, StopAndContinueGiveTheTerminalBackAndRepaint) {
  startDrawn();
  TerminalSession& s = *session;
  ASSERT_TRUE(s.settle());
  // Under a job-control shell SIGTSTP stops the program; here (no shell, an orphaned
  // process group) the stop itself is dropped, but the terminal is still given back and
  // taken again.
  size_t mark = s.rawOutput().size();
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.waitUntil([&] {
    std::string after = s.rawOutput().substr(mark);
    size_t left = after.find("\x1b[?1003l");
    return left != std::string::npos && after.find("Console demo", left) != std::string::npos;
  })) << s.screenDump();
  {
    std::string after = s.rawOutput().substr(mark);
    size_t reset = after.find(kKeyModesOff);
    ASSERT_NE(reset, std::string::npos) << "keyboard modes reset on the stop";
    EXPECT_NE(after.find(kKeyModesOn, reset), std::string::npos) << "and asked for again";
  }
  EXPECT_TRUE(keyShows("a", "61"));
  // Stopped by something else, the program repaints everything when continued.
  ASSERT_TRUE(s.settle());
  s.signal(SIGSTOP);
  s.pump(100);
  mark = s.rawOutput().size();
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitUntil([&] {
    return s.rawOutput().find("Console demo", mark) != std::string::npos;
  })) << "no repaint after SIGCONT";
  EXPECT_TRUE(s.waitForText(25, 2, "q Quit"));
  EXPECT_TRUE(keyShows("b", "62"));
  s.sendKeys("q");
  EXPECT_EQ(s.waitForExit(), 0);
}

TEST(TerminalSession, ReportsAProgramThatCannotStart) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  struct Case {
    const char* name;
    std::string program;
    std::string workDir;
  };
  const std::vector<Case> cases = {
      {"missing program", dir.pathOf("no-such-program"), ""},
      {"missing folder", binary("console_demo"), dir.pathOf("no-such-folder")},
  };
  for (const Case& c : cases) {
    SessionOptions o;
    o.program = c.program;
    o.workDir = c.workDir;
    TerminalSession s(o);
    EXPECT_FALSE(s.started()) << c.name;
    EXPECT_FALSE(s.error().empty()) << c.name;
  }
}

TEST(ScratchDir, HoldsFilesAndGoesAway) {
  std::string path;
  {
    ScratchDir dir;
    path = dir.path();
    EXPECT_TRUE(dir.write("A.DAT", std::string("x\0y", 3)));
    EXPECT_EQ(dir.read("A.DAT"), std::string("x\0y", 3));
    EXPECT_TRUE(dir.exists("A.DAT"));
    EXPECT_FALSE(dir.exists("B.DAT"));
    EXPECT_TRUE(dir.copyIn(dir.pathOf("A.DAT"), "B.DAT"));
    EXPECT_EQ(dir.read("B.DAT").size(), 3u);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ConsoleDemo, ClosedTerminalEndsTheProgram) {
  startDrawn();
  TerminalSession& s = *session;
  s.hangUp();
  std::optional<int> status = s.waitForExit();
  ASSERT_TRUE(status.has_value()) << "still running after its terminal went away";
  EXPECT_EQ(*status, 128 + SIGHUP);
}

}  // namespace
}  // namespace vlm::e2e
