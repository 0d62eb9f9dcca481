// The picture viewer as a user starts it: a PCX file on its command line, the prompt on
// row 25, a key to leave; with VLM_GRAPHICS the picture also lands in a PPM file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// No picture to show: the prompt still comes, and its line says why; a key ends it.
TEST(VlmOvl, WithoutAPictureThePromptSaysWhyAndAKeyEnds) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"NOSUCH.PCX"}, "NOSUCH.PCX: file not found"},
      {{"NOTES.TXT"}, "NOTES.TXT: not a PCX picture"},
      {{}, "No filename for graphics image"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write("NOTES.TXT", std::string(300, 'x')));
    SessionOptions o = programIn(dir, "VLMOVL");
    o.args = c.args;
    o.env["VLM_GRAPHICS"] = dir.pathOf("SCREEN.PPM");
    TerminalSession s(o);
    ASSERT_TRUE(s.started()) << s.error();
    ASSERT_TRUE(s.waitForText(25, 1, " Push any key... ")) << c.said << "\n" << s.screenDump();
    EXPECT_TRUE(s.waitForText(25, 19, c.said)) << s.screenDump();
    EXPECT_TRUE(s.running()) << c.said << ": the viewer waits for a key";
    s.sendKeys(" ");
    EXPECT_TRUE(s.waitForExit().has_value()) << c.said;
  }
}

}  // namespace
}  // namespace vlm::e2e
