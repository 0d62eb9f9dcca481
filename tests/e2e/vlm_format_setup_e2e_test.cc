// From an empty folder to a first entry: VLM in a pseudo-terminal sets up a new catalog
// format through the Utilities menu, saves it, and takes an entry in the new format.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

class VlmFormatSetup : public ::testing::Test {
 protected:
  // The files that ship beside the program; no catalog at all.
  void SetUp() override { ASSERT_TRUE(dir.copySupport(Support::kWithoutSampleCatalog)); }

  ScratchDir dir;
  std::unique_ptr<TerminalSession> session;
};

TEST_F(VlmFormatSetup, NewFormatSavedThenAFirstEntryTyped) {
  session = std::make_unique<TerminalSession>(programIn(dir));
  TerminalSession& s = *session;
  ASSERT_TRUE(s.started()) << s.error();
  // A catalog without a format: the main screen points to the set-up.
  ASSERT_TRUE(s.waitForTextAnywhere("Push ALT-U and select SETUP NEW CAT. FORMAT"))
      << s.screenDump();
  s.sendKeys(keys::alt('u'));
  // The item inside the drop-down box (the no-format notice holds the same words).
  std::optional<Cell> item = s.waitForMenuItem("SETUP NEW CAT");
  ASSERT_TRUE(item) << s.screenDump();
  s.sendSgrClick(item->row, item->column);

  ASSERT_TRUE(s.waitForTextAnywhere(" SETUP CATALOG FORMAT ")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(3, 1, "LINE 1")) << s.screenDump();
  // Line 1 becomes TITLE, 20 characters; line 2 YEAR, 4 characters, a value line.
  s.sendKeys("TITLE");
  s.sendKeys(keys::kEnter);
  s.sendKeys("YEAR");
  s.sendKeys(keys::kEnter);
  s.sendKeys(keys::kF2);
  ASSERT_TRUE(s.waitForText(25, 7, "[ LENGTHS  ]")) << s.screenDump();
  s.sendKeys(keys::kUp);
  s.sendKeys(keys::kUp);
  s.sendKeys("20");
  s.sendKeys(keys::kEnter);
  s.sendKeys("4");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(4, 16, " 4")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(3, 16, "20")) << s.screenDump();
  s.sendKeys(keys::kF5);

  // Back on the main screen, with the new format on the form.
  ASSERT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();
  ASSERT_TRUE(s.waitForTextAnywhere("TITLE")) << s.screenDump();
  ASSERT_TRUE(s.waitUntil([&] { return s.rowWith("No format set up") == 0; })) << s.screenDump();
  ASSERT_TRUE(s.waitUntil([&] {
    return dir.read("CATALOG.SET").size() >= 32u && dir.read("CATALOG.DAT").size() >= 48u;
  }));
  std::string set = dir.read("CATALOG.SET");
  EXPECT_EQ(set.substr(0, 14), "TITLE         ");
  EXPECT_EQ(set.substr(16, 14), "YEAR          ");
  std::string dat = dir.read("CATALOG.DAT");
  EXPECT_EQ(static_cast<uint8_t>(dat[4]), 20);
  EXPECT_EQ(static_cast<uint8_t>(dat[6]), 4);
  EXPECT_EQ(static_cast<uint8_t>(dat[46]), 54) << "20 + 4 + 17 is below the least of 54";

  // The first entry: typed into the form and saved with F5.
  s.sendKeys("Casablanca");
  s.sendKeys(keys::kEnter);
  s.sendKeys("1942");
  s.sendKeys(keys::kF5);
  ASSERT_TRUE(s.waitUntil([&] {
    std::string d = dir.read("CATALOG.DAT");
    return d.size() >= 108 && d.substr(58, 10) == "Casablanca";
  })) << s.screenDump();
  dat = dir.read("CATALOG.DAT");
  // Entry count 1 and status 2 as MBF singles; the lines padded with spaces.
  EXPECT_EQ(dat.substr(0, 4), std::string("\0\0\0\x81", 4));
  EXPECT_EQ(dat.substr(54, 4), std::string("\0\0\0\x82", 4));
  EXPECT_EQ(dat.substr(58, 24), "Casablanca          1942");
  s.terminate();
}

}  // namespace
}  // namespace vlm::e2e
