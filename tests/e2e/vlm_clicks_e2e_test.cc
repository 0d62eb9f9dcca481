// VLM in a pseudo-terminal with the sample catalog: a click is a press and a release, and a
// screen that takes a click on its press takes the release with it. The Send To chooser
// closes on the press of a click on a choice and the Reports menu opens again under the
// pointer; the click's release must not choose the menu item it lands on.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

TEST(VlmClicks, AClickInTheSendToChooserIsNotTakenAgainByTheReportsMenu) {
  ScratchDir dir;
  ASSERT_TRUE(dir.copySupport());
  TerminalSession s(programIn(dir));
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc", 8000)) << s.screenDump();
  s.sendKeys(keys::alt('r'));

  struct Case {
    int row, column;    // the click in the chooser
    const char* label;  // what Send To shows afterwards
    // Under the pointer in the menu that opens again: "Delete a report format", the
    // designer, or outside the menu.
  } cases[] = {
      {10, 50, " LABELS   "},
      {9, 50, "QUICK VIEW"},
      {10, 12, "PRINTER -S"},
  };
  for (const Case& c : cases) {
    std::optional<Cell> at = s.waitForMenuItem("Send To [");
    ASSERT_TRUE(at) << c.label << "\n" << s.screenDump();
    s.sendSgrClick(at->row, at->column);
    ASSERT_TRUE(s.waitForTextAnywhere("Push TAB to change setting.")) << s.screenDump();
    s.sendSgrClick(c.row, c.column);
    std::string item = std::string("Send To [") + c.label + "]";
    ASSERT_TRUE(s.waitForMenuItem(item)) << c.label << "\n" << s.screenDump();
    s.settle(300);
    EXPECT_TRUE(s.findMenuItem(item)) << c.label << ": the menu stays open\n" << s.screenDump();
    EXPECT_FALSE(s.find("SET REPORT FORMAT")) << c.label << "\n" << s.screenDump();
    EXPECT_FALSE(s.find("Push TAB to change setting.")) << c.label << "\n" << s.screenDump();
  }
  s.sendKeys(keys::kEsc);
  EXPECT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
}

}  // namespace
}  // namespace vlm::e2e
