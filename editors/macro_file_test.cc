/*
 * Checks the macro file's byte layout and the key tables against a headless platform. Loading is
 * tested with handmade records, including damaged and missing ones, and writing is tested both on
 * the raw bytes and by loading them back. Each file test has its own platform, so no file passes
 * from one to another.
 */
#include "editors/macro_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/keys.h"

namespace vlm {
namespace {

// The flag is split low byte first, so 514 becomes the bytes 02 02.
std::string macroRecord(const std::string& text, int flag) {
  std::string r = text;
  r.resize(kMacroLength, ' ');
  r += static_cast<char>(flag & 0xFF);
  r += static_cast<char>((flag >> 8) & 0xFF);
  return r;
}

TEST(LoadMacros, MissingFileIsCreatedEmptyAndEveryMacroIsBlank) {
  platform::HeadlessPlatform rig;
  MacroTable table;
  // A leftover text shows that loading clears the table even when there is no record to read.
  table.text[3] = "stale";
  ASSERT_TRUE(loadMacros(rig.files, "CATALOG.MCR", &table).ok());
  EXPECT_TRUE(rig.fileExists("CATALOG.MCR"));
  EXPECT_EQ(rig.readFile("CATALOG.MCR").size(), 0u);
  for (const auto& t : table.text) EXPECT_EQ(t, std::string(kMacroLength, ' '));
}

TEST(LoadMacros, OnlyFlagTwoDefinesAMacro) {
  platform::HeadlessPlatform rig;
  std::string bytes = macroRecord("VHS", 2) +        // ALT-1: defined
                      macroRecord("Betamax", 1) +    // ALT-2: flag 1, not defined
                      macroRecord("Laserdisc", 0) +  // ALT-3: flag 0
                      macroRecord("Drama", 514);     // ALT-4: 0x0202 is not 2
  // Only 40 bytes of the fifth record exist, so its flag at offsets 68 and 69 lies past the end,
  // and the text that is there must be ignored.
  bytes += macroRecord("Comedy", 2).substr(0, 40);   // ALT-5: cut short by the end
  rig.writeFile("CATALOG.MCR", bytes);
  MacroTable table;
  ASSERT_TRUE(loadMacros(rig.files, "CATALOG.MCR", &table).ok());
  EXPECT_EQ(table.text[0], "VHS" + std::string(65, ' '));
  EXPECT_EQ(table.text[1], std::string(68, ' '));
  EXPECT_EQ(table.text[2], std::string(68, ' '));
  EXPECT_EQ(table.text[3], std::string(68, ' '));
  EXPECT_EQ(table.text[4], std::string(68, ' ')) << "a partial record reads its flag as 0";
  for (const auto& t : table.text) EXPECT_EQ(t.size(), static_cast<size_t>(kMacroLength));
}

TEST(LoadMacros, LastRecordIsAltZ) {
  platform::HeadlessPlatform rig;
  std::string bytes;
  // Numbering the texts ties each record to its table index: "M30" must land at index 29, so a
  // shift by one would show.
  for (int n = 1; n <= kMacroCount; ++n) bytes += macroRecord("M" + std::to_string(n), 2);
  rig.writeFile("CATALOG.MCR", bytes);
  MacroTable table;
  // The lower-case name must find the file written in upper case, as DOS names ignore case.
  ASSERT_TRUE(loadMacros(rig.files, "catalog.mcr", &table).ok());
  EXPECT_EQ(table.text[29].substr(0, 3), "M30");
  EXPECT_EQ(kMacroKeyNames[29], "ALT-Z");
  // 44 is the PC keyboard's scan code for Z, written out here as a check independent of altScan().
  EXPECT_EQ(macroIndexOfScan(44), 29);
}

TEST(WriteMacros, EveryRecordIsWrittenDefinedAndReadsBack) {
  platform::HeadlessPlatform rig;
  MacroTable table;
  table.text[0] = "VHS";
  // Twelve characters too many: without the cut they would run over the flag and into the next
  // record.
  table.text[29] = std::string(80, 'z');  // cut to 68
  ASSERT_TRUE(writeMacros(rig.files, "CATALOG.MCR", table).ok());
  std::string bytes = rig.readFile("CATALOG.MCR");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kMacroCount * kMacroRecordLength));
  EXPECT_EQ(bytes.substr(0, 70), macroRecord("VHS", 2));
  EXPECT_EQ(bytes.substr(70, 70), macroRecord("", 2)) << "blank macros are defined too";
  MacroTable back;
  ASSERT_TRUE(loadMacros(rig.files, "CATALOG.MCR", &back).ok());
  EXPECT_EQ(back.text[29], std::string(68, 'z'));
  EXPECT_EQ(back.text[0], "VHS" + std::string(65, ' '));
}

TEST(MacroKeys, ScanCodesMatchTheKeyNames) {
  for (int i = 0; i < kMacroCount; ++i) {
    // The last character of the name, such as the G of "ALT-G", is the key itself.
    std::string_view name = kMacroKeyNames[static_cast<size_t>(i)];
    int scan = key::altScan(name.back());
    EXPECT_EQ(kMacroScanCodes[static_cast<size_t>(i)], scan) << name;
    EXPECT_EQ(macroIndexOfScan(scan), i) << name;
  }
  // These letters open menus, so a macro bound to one of them would clash with its menu.
  for (char menuLetter : std::string("EMRSUX")) {
    EXPECT_EQ(macroIndexOfScan(key::altScan(menuLetter)), -1) << menuLetter;
  }
}

}  // namespace
}  // namespace vlm
