// From an empty folder to a first entry: VLM in a pseudo-terminal sets up a new catalog
// format through the Utilities menu, saves it, and takes an entry in the new format.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class VlmFormatSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vlm-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    // The files that ship beside the program; no catalog at all.
    for (const auto& f : fs::directory_iterator(fs::path(VLM_SOURCE_ROOT) / "support")) {
      // The sample catalog (CATALOG.* and its CATALO01.NDX) stays behind.
      if (f.path().filename().string().rfind("CATALO", 0) == 0) continue;
      fs::copy_file(f.path(), dir / f.path().filename());
    }
  }
  void TearDown() override {
    session.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The first row (2..24) whose text holds `text`, 0 when none does.
  int rowWith(const std::string& text) {
    for (int r = 2; r <= 24; ++r) {
      if (session->rowText(r).find(text) != std::string::npos) return r;
    }
    return 0;
  }

  // The cell of a menu item's text: the text right after a box side and a space.
  bool itemCell(const std::string& text, int* row, int* column) {
    const std::string side = "\u2502 ";
    for (int r = 2; r <= 24; ++r) {
      for (int c = 1; c + 2 <= 80; ++c) {
        if (session->textAt(r, c, 2) == side &&
            session->textAt(r, c + 2, static_cast<int>(text.size())) == text) {
          *row = r;
          *column = c + 2;
          return true;
        }
      }
    }
    return false;
  }

  fs::path dir;
  std::unique_ptr<TerminalSession> session;
};

TEST_F(VlmFormatSetup, NewFormatSavedThenAFirstEntryTyped) {
  SessionOptions o;
  o.program = binary("VLM");
  o.workDir = dir.string();
  session = std::make_unique<TerminalSession>(o);
  TerminalSession& s = *session;
  ASSERT_TRUE(s.started()) << s.error();
  // A catalog without a format: the main screen points to the set-up.
  ASSERT_TRUE(s.waitForTextAnywhere("Push ALT-U and select SETUP NEW CAT. FORMAT"))
      << s.screenDump();
  s.sendKeys(keys::alt('u'));
  // The item inside the drop-down box (the no-format notice holds the same words).
  int row = 0, column = 0;
  ASSERT_TRUE(s.waitUntil([&] { return itemCell("SETUP NEW CAT", &row, &column); }))
      << s.screenDump();
  s.sendSgrClick(row, column);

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
  ASSERT_TRUE(s.waitUntil([&] { return rowWith("No format set up") == 0; })) << s.screenDump();
  ASSERT_TRUE(s.waitUntil([&] {
    return readFile(dir / "CATALOG.SET").size() >= 32u &&
           readFile(dir / "CATALOG.DAT").size() >= 48u;
  }));
  std::string set = readFile(dir / "CATALOG.SET");
  EXPECT_EQ(set.substr(0, 14), "TITLE         ");
  EXPECT_EQ(set.substr(16, 14), "YEAR          ");
  std::string dat = readFile(dir / "CATALOG.DAT");
  EXPECT_EQ(static_cast<uint8_t>(dat[4]), 20);
  EXPECT_EQ(static_cast<uint8_t>(dat[6]), 4);
  EXPECT_EQ(static_cast<uint8_t>(dat[46]), 54) << "20 + 4 + 17 is below the least of 54";

  // The first entry: typed into the form and saved with F5.
  s.sendKeys("Casablanca");
  s.sendKeys(keys::kEnter);
  s.sendKeys("1942");
  s.sendKeys(keys::kF5);
  ASSERT_TRUE(s.waitUntil([&] {
    std::string d = readFile(dir / "CATALOG.DAT");
    return d.size() >= 108 && d.substr(58, 10) == "Casablanca";
  })) << s.screenDump();
  dat = readFile(dir / "CATALOG.DAT");
  // Entry count 1 and status 2 as MBF singles; the lines padded with spaces.
  EXPECT_EQ(dat.substr(0, 4), std::string("\0\0\0\x81", 4));
  EXPECT_EQ(dat.substr(54, 4), std::string("\0\0\0\x82", 4));
  EXPECT_EQ(dat.substr(58, 24), "Casablanca          1942");
  s.terminate();
}

}  // namespace
}  // namespace vlm::e2e
