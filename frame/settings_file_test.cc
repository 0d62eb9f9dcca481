/*
 * Checks the settings file byte by byte against a headless platform: first a file that did not
 * exist, then one built by hand, read through both views and written back.
 */
#include "frame/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

TEST(SettingsFile, IsCreatedWhenMissingAndRecordsBeyondItsEndReadZero) {
  platform::HeadlessPlatform rig;
  SettingsFile s;
  s.open(rig.files);
  EXPECT_TRUE(rig.fileExists("PELLMONT.SET"));
  EXPECT_EQ(rig.readFile("PELLMONT.SET"), "");
  s.read(kBeepRecord);
  EXPECT_EQ(s.word(1), 0);
  s.read(kCatalogNameRecord);
  EXPECT_EQ(s.catalogNameField(), std::string(40, '\0'));
  EXPECT_EQ(s.catalogNameFlag(), 0);
  EXPECT_EQ(rig.readFile("PELLMONT.SET"), "") << "reading does not extend the file";
}

TEST(SettingsFile, ViewsSitAtTheirOffsets) {
  platform::HeadlessPlatform rig;
  // Record n starts at 42 * (n - 1), so record 29 starts at 1176 and the name flag of record 2 at
  // 42 + 40 = 82.
  std::string bytes(42 * 29, '\0');
  bytes[2] = 4;                    // record 1, word 2 = 4
  bytes[42 * 28] = 1;              // record 29, word 1 = 1
  bytes.replace(42, 6, "VIDEOS");  // record 2
  bytes[42 + 40] = 2;
  rig.writeFile("PELLMONT.SET", bytes);
  SettingsFile s;
  s.open(rig.files);
  EXPECT_EQ(s.readColourCode(), 4);
  s.read(kBeepRecord);
  EXPECT_EQ(s.word(1), 1);
  s.read(kCatalogNameRecord);
  EXPECT_EQ(s.catalogNameField(), "VIDEOS" + std::string(34, '\0'));
  EXPECT_EQ(s.catalogNameFlag(), 2);

  s.setCatalogNameField("A:\\COLL\\VIDEOS");
  s.write(kCatalogNameRecord);
  // As a little-endian 16-bit word, -2 is FE FF, expected in bytes 2 and 3.
  s.writeColourCode(-2);
  std::string after = rig.readFile("PELLMONT.SET");
  // The name has 14 characters, so 26 spaces fill the 40.
  EXPECT_EQ(after.substr(42, 42),
            "A:\\COLL\\VIDEOS" + std::string(26, ' ') + "\x02" + std::string(1, '\0'))
      << "the name is space padded, the flag kept";
  EXPECT_EQ(after.substr(0, 4), std::string("\0\0\xFE\xFF", 4));
  EXPECT_EQ(after.size(), bytes.size());
}

}  // namespace
}  // namespace vlm
