// The report format designer, end to end: VLM in a pseudo-terminal on the sample catalog
// opens the designer from the Reports menu, places two items with the keyboard and the
// mouse, saves, and the format file is read back from the disk; then a new format is named
// through the Reports menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

int16_t int16At(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                              (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

struct Item {
  int width, row, column;
  bool operator==(const Item&) const = default;
};

Item item(const std::string& fmt, int i) {
  size_t at = static_cast<size_t>((i - 1) * 12);
  return {int16At(fmt, at + 2), int16At(fmt, at + 4), int16At(fmt, at + 6)};
}

class VlmReportDesigner : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.copySupport()); }

  ScratchDir dir;
  std::unique_ptr<TerminalSession> session;
};

TEST_F(VlmReportDesigner, TwoItemsPlacedAndSavedThenANewFormatNamed) {
  session = std::make_unique<TerminalSession>(programIn(dir));
  TerminalSession& s = *session;
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(3, 1, "TITLE")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();
  const std::string shipped = dir.read("STANDARD.FMT");

  s.sendKeys(keys::alt('r'));
  std::optional<Cell> at = s.waitForMenuItem("Design report format");
  ASSERT_TRUE(at) << s.screenDump();
  s.sendSgrClick(at->row, at->column);

  // The shipped STANDARD format on the designer's screen.
  ASSERT_TRUE(s.waitForText(1, 10, " SET REPORT FORMAT ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(2, 1, "TITLE*************************")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(25, 15, " F6 - RPRT LENGTH [  3 ] ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(25, 42, " F7 - FORMAT [ STANDARD ] ")) << s.screenDump();

  // A fresh start: clear, one row per entry, TITLE 20 wide at column 1 by the keyboard,
  // then YEAR at column 25 by the mouse.
  s.sendKeys(keys::kF8);
  s.sendKeys(keys::kF6);
  s.sendKeys("1");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(25, 15, " F6 - RPRT LENGTH [  1 ] ")) << s.screenDump();
  s.sendKeys(keys::kF4);
  s.sendKeys("20");
  ASSERT_TRUE(s.waitForText(24, 6, "TITLE          20")) << s.screenDump();
  s.sendKeys(keys::kF3);
  ASSERT_TRUE(s.waitForText(2, 1, "TITLE*************** ")) << s.screenDump();
  s.sendKeys(keys::kF2);
  ASSERT_TRUE(s.waitForText(24, 6, "YEAR            4")) << s.screenDump();
  s.sendSgrClick(2, 25);
  ASSERT_TRUE(s.waitForText(1, 71, " COL  25 ")) << s.screenDump();
  s.pump(400);             // presses within 4 ticks of a click are dropped
  s.sendSgrClick(24, 30);  // " F3 - SET "
  ASSERT_TRUE(s.waitForText(2, 25, "YEAR")) << s.screenDump();
  s.pump(400);
  s.sendKeys(keys::kF5);

  ASSERT_TRUE(s.waitUntil([&] { return dir.read("STANDARD.FMT") != shipped; })) << s.screenDump();
  std::string fmt = dir.read("STANDARD.FMT");
  ASSERT_EQ(fmt.size(), 276u);
  EXPECT_EQ(item(fmt, 1), (Item{20, 1, 1}));
  EXPECT_EQ(item(fmt, 2), (Item{4, 1, 25}));
  for (int i = 3; i <= 22; ++i) EXPECT_EQ(item(fmt, i).row, 0) << i;
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(int16At(fmt, static_cast<size_t>((r - 1) * 12 + 8)), 1);
  EXPECT_EQ(int16At(fmt, 22 * 12 + 2), 0) << "titles off";

  // The designer starts again from the file; F10 goes back to the main screen.
  ASSERT_TRUE(s.waitForText(2, 25, "YEAR")) << s.screenDump();
  s.sendKeys(keys::kF10);
  ASSERT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();

  // The Reports menu's format choice names a new format: it is stored in the catalog,
  // loaded (its file made empty), and the menu opens again showing it.
  s.sendKeys(keys::alt('r'));
  at = s.waitForMenuItem("Report Format [STANDARD]");
  ASSERT_TRUE(at) << s.screenDump();
  s.sendSgrClick(at->row, at->column);
  ASSERT_TRUE(s.waitForTextAnywhere("Push ESC to exit or to enter new format name."))
      << s.screenDump();
  s.pump(400);  // the list settles for 4 ticks
  s.sendKeys(keys::kEsc);
  ASSERT_TRUE(s.waitForText(20, 7, "Enter new report format name (ESC to exit): "))
      << s.screenDump();
  s.sendKeys("WIDE");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForMenuItem("Report Format [WIDE]")) << s.screenDump();
  EXPECT_TRUE(dir.exists("WIDE.FMT"));
  EXPECT_EQ(dir.read("WIDE.FMT"), "");
  std::string set = dir.read("CATALOG.SET");
  ASSERT_GE(set.size(), 22u * 16);
  EXPECT_EQ(set.substr(21 * 16, 14), "WIDE          ");
  EXPECT_EQ(set[21 * 16 + 14], 2);
  s.terminate();
}

}  // namespace
}  // namespace vlm::e2e
