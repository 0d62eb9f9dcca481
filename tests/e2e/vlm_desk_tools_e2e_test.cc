// VLM in a pseudo-terminal with the sample catalog: the calculator from Ctrl-C leaves the
// main screen as it was, and the eXit menu's floppy backup saves the catalog to drive A
// through the real archiver and recovers it from there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

// Fixture that starts VLM over a fresh copy of the support files for each test. A fatal failure in
// SetUp keeps the test body from running, so the tests use session without checking it for null.
class VlmDeskTools : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.copySupport());
    SessionOptions o = programIn(dir);
    // The variable has to be in the options before the session is made from them. The folder
    // stands in for drive A, so a:GOBACKUP.LZH turns up as FLOPPY/GOBACKUP.LZH.
    o.env["VLM_DRIVE_A"] = dir.makeFolder("FLOPPY");
    session = std::make_unique<TerminalSession>(o);
    ASSERT_TRUE(session->started()) << session->error();
    ASSERT_TRUE(keyBarShown(8000)) << session->screenDump();
    // The calculator test compares whole screen dumps, so drawing must have come to rest before a
    // test takes its first one.
    ASSERT_TRUE(session->settle());
  }
  // The last label of the key bar serves as the sign that the main screen is up; the start gets 8
  // seconds instead of the default 3.
  bool keyBarShown(int ms = 3000) { return session->waitForText(25, 73, "10 Esc", ms); }

  // eXit, item 4, past the first window, the work letter and the drive letter.
  void startBackupUtility(const char* work) {
    // A failed ASSERT in this helper returns from the helper only; the calling test goes on and
    // fails at its own next wait.
    TerminalSession& s = *session;
    s.sendKeys(keys::alt('x'));
    ASSERT_TRUE(s.waitForText(6, 50, " Backup to floppy")) << s.screenDump();
    s.sendSgrClick(6, 52);
    ASSERT_TRUE(s.waitForText(7, 10, "This function provides")) << s.screenDump();
    s.sendKeys("x");
    ASSERT_TRUE(s.waitForText(7, 20, "CATALOG BACKUP AND RECOVERY UTILITY")) << s.screenDump();
    s.sendKeys(work);
    ASSERT_TRUE(s.waitForText(12, 13, "A - floppy drive A")) << s.screenDump();
    s.sendKeys("a");
  }

  // Declared before session, so it is destroyed after it: the program's session ends before its
  // folder object goes.
  ScratchDir dir;
  std::unique_ptr<TerminalSession> session;
};

TEST_F(VlmDeskTools, CalculatorFromCtrlC) {
  TerminalSession& s = *session;
  std::string before = s.screenDump();
  s.sendKeys(keys::ctrl('c'));
  ASSERT_TRUE(s.waitForText(5, 54, "\u2561 Calculator \u255e")) << s.screenDump();
  s.sendKeys("5+3\r");
  ASSERT_TRUE(s.waitForText(10, 53, "=          8.00")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(7, 54, "          5.00")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(9, 53, "+          3.00")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(22, 51, "\u2561(A)nother / (Q)uit\u255e")) << s.screenDump();
  s.sendKeys("q");
  // Polled, because the screen under the calculator may come back in several pieces.
  EXPECT_TRUE(s.waitUntil([&] { return s.screenDump() == before; })) << s.screenDump() << "\n"
                                                                     << before;
}

// F7 in the calculator the main screen opened turns printing on (the main screen's keys
// are programmed while it runs) and the tape goes to the printer.
TEST_F(VlmDeskTools, CalculatorPrintsItsTapeAfterF7) {
  // SetUp's session was started without VLM_PRINTER, so it is ended here and a second one started
  // over the same folder.
  session.reset();
  SessionOptions o = programIn(dir);
  o.env["VLM_PRINTER"] = dir.pathOf("PRINTED.TXT");
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc", 8000)) << s.screenDump();
  s.sendKeys(keys::ctrl('c'));
  ASSERT_TRUE(s.waitForText(5, 54, "\u2561 Calculator \u255e")) << s.screenDump();
  s.sendKeys(keys::kF7);
  ASSERT_TRUE(s.waitForText(22, 52, "\u2550\u2550\u2550\u2550\u2550\u2561 Print \u255e"))
      << s.screenDump();
  s.sendKeys("5+3\r");
  ASSERT_TRUE(s.waitForText(22, 51, "\u2561(A)nother / (Q)uit\u255e")) << s.screenDump();
  s.sendKeys("q");
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
  // The result line of 5+3 is looked for in the file; polling allows for a tape written after the
  // main screen is back.
  EXPECT_TRUE(s.waitUntil([&] {
    return dir.read("PRINTED.TXT").find("8.00\r\n") != std::string::npos;
  })) << dir.read("PRINTED.TXT");
}

TEST_F(VlmDeskTools, BackupAndRecoveryThroughTheArchiver) {
  TerminalSession& s = *session;
  startBackupUtility("b");
  ASSERT_TRUE(s.waitForText(8, 5, "Backup done: 5 files saved in a:GOBACKUP.LZH."))
      << s.screenDump();
  s.sendKeys("x");
  ASSERT_TRUE(keyBarShown()) << s.screenDump();
  EXPECT_EQ(dir.read("BU.BAT"),
            "DEL a:GOBACKUP.LZH\r\nLHA A a:GOBACKUP CATALOG.SET\r\n"
            "LHA A a:GOBACKUP CATALOG.MEM\r\nLHA A a:GOBACKUP CATALOG.DAT\r\n"
            "LHA A a:GOBACKUP CATALOG.MCR\r\nLHA A a:GOBACKUP STANDARD.FMT\r\nEXIT\r\n");
  ASSERT_TRUE(dir.exists("FLOPPY/GOBACKUP.LZH"));

  std::string entries = dir.read("CATALOG.DAT");
  // Spoiling the file makes a recovery that restores nothing show up: the entries read above must
  // return, and "spoilt" must move to CATALOG.DA~.
  ASSERT_TRUE(dir.write("CATALOG.DAT", "spoilt"));
  startBackupUtility("r");
  ASSERT_TRUE(s.waitForText(8, 5, "Recovery done: 5 files restored from a:GOBACKUP.LZH."))
      << s.screenDump();
  EXPECT_TRUE(s.waitForText(9, 5, "The files it replaced are kept as CATALOG.SE~, CATALOG.ME~,"))
      << s.screenDump();
  s.sendKeys("x");
  ASSERT_TRUE(keyBarShown()) << s.screenDump();
  EXPECT_EQ(dir.read("CATALOG.DAT"), entries);
  EXPECT_EQ(dir.read("CATALOG.DA~"), "spoilt");
  s.sendKeys(keys::alt('x'));
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

}  // namespace
}  // namespace vlm::e2e
