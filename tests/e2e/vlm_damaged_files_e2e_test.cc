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

// Without its help file VLM has no menu texts: it says that the file is missing and where
// it looked, again after every key until the file is back, and then starts with its menus.
TEST(VlmDamagedFiles, AMissingHelpFileIsSaidUntilItIsBack) {
  ScratchDir dir;
  SessionOptions o = programIn(dir);
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  const std::string said = "The help file PELLMONT.HLP is missing. It was looked for in:";
  ASSERT_TRUE(s.waitForText(22, 2, said)) << s.screenDump();
  EXPECT_EQ(s.screenDump().find("Error code"), std::string::npos) << s.screenDump();
  s.sendKeys(" ");
  EXPECT_FALSE(s.waitForText(25, 73, "10 Esc", 2000)) << "no main screen without menus\n"
                                                      << s.screenDump();
  ASSERT_TRUE(s.waitForText(22, 2, said)) << "said again\n" << s.screenDump();

  ASSERT_TRUE(dir.copySupportFile("PELLMONT.HLP"));
  s.sendKeys(" ");
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
  s.sendKeys(keys::alt('x'));
  ASSERT_TRUE(s.waitForText(3, 50, " Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

TEST(VlmDamagedFiles, EscAtTheNoticeOfAMissingHelpFileEndsTheProgram) {
  ScratchDir dir;
  SessionOptions o = programIn(dir);
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(22, 2, "The help file PELLMONT.HLP is missing.")) << s.screenDump();
  s.sendKeys(keys::kEsc);
  EXPECT_EQ(s.waitForExit(), 1) << "the program could not start\n" << s.screenDump();
}

}  // namespace
}  // namespace vlm::e2e
