// VLM in a pseudo-terminal with its support files missing or damaged: it reports the
// trouble and never runs on in a state the user cannot leave.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

namespace fs = std::filesystem;

// Without its help file VLM has no menu texts: the problem report comes again after every
// key until the file is back, and then the program starts with its menus.
TEST(VlmDamagedFiles, AMissingHelpFileIsReportedUntilItIsBack) {
  ScratchDir dir;
  SessionOptions o = programIn(dir);
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(12, 7, "Error code:  53")) << s.screenDump();
  s.sendKeys(" ");
  EXPECT_FALSE(s.waitForText(25, 73, "10 Esc", 2000)) << "no main screen without menus\n"
                                                      << s.screenDump();
  ASSERT_TRUE(s.waitForText(12, 7, "Error code:  53")) << "reported again\n" << s.screenDump();

  ASSERT_TRUE(dir.copySupportFile("PELLMONT.HLP"));
  s.sendKeys(" ");
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
  s.sendKeys(keys::alt('x'));
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

TEST(VlmDamagedFiles, EscAtTheReportOfAMissingHelpFileEndsTheProgram) {
  ScratchDir dir;
  SessionOptions o = programIn(dir);
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(12, 7, "Error code:  53")) << s.screenDump();
  s.sendKeys(keys::kEsc);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

}  // namespace
}  // namespace vlm::e2e
