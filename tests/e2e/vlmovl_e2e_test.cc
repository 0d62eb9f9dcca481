// The picture viewer as a user starts it: a PCX file on its command line, the prompt on
// row 25, a key to leave; with VLM_GRAPHICS the picture also lands in a PPM file.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

std::string thirdPartyPcx(const std::string& name) {
  return std::string(VLM_TEST_DATA) + "/pcx/" + name;
}

TEST(VlmOvl, ShowsThePictureWaitsForAKeyAndWritesThePpm) {
  ScratchDir dir;
  ASSERT_TRUE(dir.copyIn(thirdPartyPcx("vga16_640x480_np.pcx"), "SUNSET.PCX"));
  SessionOptions o;
  o.program = binary("VLMOVL");
  o.args = {"SUNSET"};  // no extension: ".PCX" is added
  o.workDir = dir.path();
  o.env["VLM_GRAPHICS"] = dir.pathOf("SCREEN.PPM");
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForTextAnywhere("Push any key...")) << s.screenDump();
  EXPECT_TRUE(s.running()) << "the viewer waits for a key";
  s.sendKeys(" ");
  ASSERT_TRUE(s.waitForExit().has_value());
  std::string ppm = dir.read("SCREEN.PPM");
  ASSERT_GE(ppm.size(), 15u);
  EXPECT_EQ(ppm.substr(0, 2), "P6");
  EXPECT_NE(ppm.find("640 480"), std::string::npos);
}

TEST(VlmOvl, AMissingFileStillShowsThePromptAndEnds) {
  ScratchDir dir;
  SessionOptions o;
  o.program = binary("VLMOVL");
  o.args = {"NOSUCH.PCX"};
  o.workDir = dir.path();
  o.env["VLM_GRAPHICS"] = dir.pathOf("SCREEN.PPM");
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForTextAnywhere("Push any key")) << s.screenDump();
  s.sendKeys(" ");
  EXPECT_TRUE(s.waitForExit().has_value());
}

}  // namespace
}  // namespace vlm::e2e
