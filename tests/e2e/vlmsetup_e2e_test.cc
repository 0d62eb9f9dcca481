// The distribution end to end: `make dist`'s folder, VLMSETUP installing from it into a
// folder mapped as a drive, VLM starting there on the sample catalog; and VLMMAN printing
// a small manual to a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

namespace fs = std::filesystem;

TEST(VlmSetup, InstallsFromTheDistributionAndVlmStartsThere) {
  ScratchDir dir;
  std::string dist = dir.pathOf("dist");
  std::string build = fs::path(binary("VLM")).parent_path().parent_path().string();
  std::string make = std::string(VLM_SOURCE_ROOT) + "/tools/make-dist.sh '" + build + "' '" + dist +
                     "' > /dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  for (const char* f : {"VLMSETUP", "QZT01XP.BAT", "KIVORA", "VLM-DOC", "PELLMONT.HLP"}) {
    EXPECT_TRUE(fs::exists(dist + "/" + f)) << f;
  }
  fs::create_directories(dir.pathOf("disk"));

  SessionOptions o;
  o.program = dist + "/VLMSETUP";
  o.workDir = dist;
  o.env["VLM_DRIVE_E"] = dir.pathOf("disk");
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForTextAnywhere("Push any key (or ESC to exit)...")) << s.screenDump();
  s.sendKeys(" ");
  ASSERT_TRUE(s.waitForTextAnywhere("software on (A to E):")) << s.screenDump();
  s.sendKeys("e");
  ASSERT_TRUE(s.waitForTextAnywhere("Enter directory:")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForTextAnywhere("check for a CONFIG.SYS")) << s.screenDump();
  s.sendKeys("n");
  ASSERT_TRUE(s.waitForTextAnywhere("Is the above correct (Y/N)?")) << s.screenDump();
  s.sendKeys("y");
  ASSERT_TRUE(s.waitForTextAnywhere("INSTALLATION COMPLETE.")) << s.screenDump();
  s.sendKeys(" ");
  EXPECT_EQ(s.waitForExit(), 0);

  std::string target = dir.pathOf("disk/VLM");
  for (const char* f : {"VLM", "VLMOVL", "VLMMAN", "PELLMONT.HLP", "CATALOG.SET", "CATALOG.DAT",
                        "VLM.DOC", "ORDER.FRM"}) {
    EXPECT_TRUE(fs::exists(target + "/" + f)) << f;
  }

  SessionOptions v;
  v.program = target + "/VLM";
  v.workDir = target;
  TerminalSession vlm(v);
  ASSERT_TRUE(vlm.started()) << vlm.error();
  EXPECT_TRUE(vlm.waitForText(3, 1, "TITLE")) << vlm.screenDump();
}

TEST(VlmMan, EscAtThePromptPrintsNothingAndAKeyPrintsFormAndManual) {
  ScratchDir dir;
  ASSERT_TRUE(dir.write("ORDER.FRM", "Order form\r\n"));
  ASSERT_TRUE(dir.write("VLM.DOC", "Line one\r\nLine two\r\n"));
  SessionOptions o = programIn(dir, "VLMMAN");
  o.env["VLM_PRINTER"] = dir.pathOf("printed.txt");
  {
    TerminalSession s(o);
    ASSERT_TRUE(s.started()) << s.error();
    ASSERT_TRUE(s.waitForTextAnywhere("Push any key to print manual, ESC to exit:"))
        << s.screenDump();
    s.sendKeys(keys::kEsc);
    EXPECT_EQ(s.waitForExit(), 0);
    EXPECT_EQ(dir.read("printed.txt"), "");
  }
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForTextAnywhere("Push any key to print manual, ESC to exit:"));
  s.sendKeys(" ");
  ASSERT_TRUE(s.waitForText(25, 1, "Manual printing is complete.")) << s.screenDump();
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_EQ(dir.read("printed.txt"), "Order form\r\n\f\r\nLine one\r\nLine two\r\n");
}

}  // namespace
}  // namespace vlm::e2e
