// Entries on the sample catalog, end to end: VLM in a pseudo-terminal takes a new entry,
// saves it, finds it again with F1, saves it edited, deletes and undeletes it; after each
// step the entries file is read back from the disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

constexpr int kRecordLength = 209;  // the sample catalog's entries file
constexpr int kSampleEntries = 40;
const std::string kStatusActive("\0\0\0\x82", 4);
const std::string kStatusDeleted("\0\0\x10\x84", 4);

class VlmEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.copySupport());
    session = std::make_unique<TerminalSession>(programIn(dir));
    ASSERT_TRUE(session->started()) << session->error();
    ASSERT_TRUE(session->waitForText(3, 1, "TITLE")) << session->screenDump();
    ASSERT_TRUE(session->waitForText(25, 73, "10 Esc")) << session->screenDump();
  }
  // Record n of the entries file (1 = the header), as it is on the disk.
  std::string record(int n) {
    std::string d = dir.read("CATALOG.DAT");
    size_t start = static_cast<size_t>(n - 1) * kRecordLength;
    if (d.size() < start + kRecordLength) return {};
    return d.substr(start, kRecordLength);
  }
  std::string title(int entry) {
    std::string r = record(entry + 1);
    return r.empty() ? r : r.substr(4, 30);
  }
  bool waitForTitle(int entry, const std::string& text) {
    return session->waitUntil([&] { return title(entry) == text; });
  }

  ScratchDir dir;
  std::unique_ptr<TerminalSession> session;
};

TEST_F(VlmEntries, TypeSaveFindEditDeleteAndUndelete) {
  TerminalSession& s = *session;
  EXPECT_TRUE(s.waitForText(1, 61, " ENTRY:        41")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(2, 61, "   Main Screen   "));

  // A new entry typed into the blank form and saved.
  s.sendKeys("Quartz Mountain Express");
  s.sendKeys(keys::kEnter);
  s.sendKeys("1997");
  s.sendKeys(keys::kEnter);
  s.sendKeys("Adventure");
  s.sendKeys(keys::kF5);
  std::string title41 = std::string("Quartz Mountain Express") + std::string(7, ' ');
  ASSERT_TRUE(waitForTitle(41, title41)) << s.screenDump();
  ASSERT_TRUE(s.waitForText(2, 61, "    Make Entries ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(1, 61, " ENTRY:        42"));
  // The header's count may be written after the entry itself.
  EXPECT_TRUE(s.waitUntil([&] { return record(1).substr(0, 4) == std::string("\0\0\x24\x86", 4); }))
      << "41 entries";
  EXPECT_EQ(record(42).substr(0, 4), kStatusActive);
  EXPECT_EQ(record(42).substr(34, 4), "1997");
  EXPECT_EQ(record(41).substr(4, 30).substr(0, 24), "The Long Way to Larkspur")
      << "the last sample entry is untouched";

  // F1 shows it again, in Edit mode.
  s.sendKeys(keys::kF1);
  ASSERT_TRUE(s.waitForText(3, 16, "Quartz Mountain Express")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(2, 61, "    Edit         "));
  EXPECT_TRUE(s.waitForText(1, 61, " ENTRY:        41"));
  EXPECT_TRUE(s.waitForText(25, 25, "4 Del ")) << "F4 is offered in Edit mode";

  // Edited: the title's first word typed over, the year changed, saved in place.
  s.sendKeys("Copper");
  s.sendKeys(keys::kDown);
  s.sendKeys(keys::kHome);
  s.sendKeys("1998");
  s.sendKeys(keys::kF5);
  ASSERT_TRUE(waitForTitle(41, std::string("Copper Mountain Express") + std::string(7, ' ')))
      << s.screenDump();
  EXPECT_TRUE(s.waitUntil([&] { return record(42).substr(34, 4) == "1998"; })) << record(42);
  EXPECT_EQ(record(1).substr(0, 4), std::string("\0\0\x24\x86", 4)) << "still 41 entries";
  EXPECT_TRUE(s.waitForText(3, 16, "Copper Mountain Express")) << s.screenDump();

  // F4 deletes it, F4 again brings it back.
  s.sendKeys(keys::kF4);
  ASSERT_TRUE(s.waitUntil([&] { return record(42).substr(0, 4) == kStatusDeleted; }))
      << s.screenDump();
  EXPECT_TRUE(s.waitForText(2, 6, " DELETED ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(3, 16, "Copper Mountain Express")) << "a deleted entry still shows";
  s.sendKeys(keys::kF4);
  ASSERT_TRUE(s.waitUntil([&] { return record(42).substr(0, 4) == kStatusActive; }))
      << s.screenDump();
  EXPECT_TRUE(s.waitUntil([&] { return s.textAt(2, 6, 9) != " DELETED "; })) << s.screenDump();
  EXPECT_EQ(title(41), std::string("Copper Mountain Express") + std::string(7, ' '));

  s.sendKeys(keys::kEsc);
  ASSERT_TRUE(s.waitForTextAnywhere(" Exit VLM")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
}

// The main screen drawn again while an entry is being edited (here after ESC at the
// go-to prompt) keeps that entry the current one: the edit is saved into it, not into a
// new entry behind the last.
TEST_F(VlmEntries, AnEditAfterTheScreenIsDrawnAgainIsSavedInPlace) {
  TerminalSession& s = *session;
  s.sendKeys(keys::alt('e'));
  ASSERT_TRUE(s.waitForTextAnywhere(" Go to entry number")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(10, 20, "ENTRY NUMBER TO EDIT: ")) << s.screenDump();
  s.sendKeys("5\r");
  ASSERT_TRUE(s.waitForText(1, 61, " ENTRY:         5")) << s.screenDump();
  s.sendKeys(keys::alt('e'));
  ASSERT_TRUE(s.waitForTextAnywhere(" Go to entry number")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(10, 20, "ENTRY NUMBER TO EDIT: ")) << s.screenDump();
  s.sendKeys(keys::kEsc);
  ASSERT_TRUE(s.waitUntil([&] { return s.textAt(10, 20, 22) != "ENTRY NUMBER TO EDIT: "; }))
      << s.screenDump();
  ASSERT_TRUE(s.waitForText(2, 61, "    Edit         ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(1, 61, " ENTRY:         5")) << s.screenDump();
  std::string before = title(5);
  s.sendKeys("ZZ");
  s.sendKeys(keys::kF5);
  EXPECT_TRUE(waitForTitle(5, "ZZ" + before.substr(2))) << s.screenDump();
  EXPECT_EQ(record(1).substr(0, 4), std::string("\0\0\x20\x86", 4)) << "still 40 entries";
}

TEST_F(VlmEntries, TheSampleCatalogOpensOnItsEntries) {
  TerminalSession& s = *session;
  s.sendKeys(keys::kF1);
  ASSERT_TRUE(s.waitForText(3, 16, "The Long Way to Larkspur")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(1, 61, " ENTRY:        40"));
  for (int i = 0; i < kSampleEntries + 2; ++i) s.sendKeys(keys::kF1);
  ASSERT_TRUE(s.waitForText(3, 16, "Harbour Lights at Midnight")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(24, 70, " SEE MEMO ")) << "entry 1 has a memo";
  EXPECT_TRUE(s.waitForText(1, 61, " ENTRY:         1"));
  s.terminate();
}

}  // namespace
}  // namespace vlm::e2e
