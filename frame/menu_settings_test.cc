/*
 * Checks that the toggles change both the catalog description and the bytes on disk, and that the
 * menu texts follow the settings. The fixture reads the catalog before each test, because without
 * an open catalog the toggles would skip the file.
 */
#include "frame/menu_settings.h"

#include <gtest/gtest.h>

#include "frame/frame_test_rig.h"
#include "frame/menu_tree.h"
#include "frame/text/byte_fields.h"

namespace vlm {
namespace {

class MenuSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.app.catalogFiles.readCatalog(f.rig.path("CATALOG.SET"), f.rig.path("CATALOG.DAT"),
                                   f.app.catalog);
  }
  // The 16 bytes of a format record as the file holds them.
  std::string record(int n) {
    // Pending writes must reach the disk before the file is read back.
    f.app.catalogFiles.formatFile().flush();
    std::string bytes = f.rig.readFile("CATALOG.SET");
    // Padding with zeros keeps substr in range for a record past the end of the file. Record 43,
    // for example, starts at byte 672.
    bytes.resize(static_cast<size_t>(n) * 16, '\0');
    return bytes.substr(static_cast<size_t>(n - 1) * 16, 16);
  }
  testing::FrameRig f;
};

TEST_F(MenuSettingsTest, CaseFlagWritesRecord43) {
  toggleCaseFlag(f.app);
  EXPECT_EQ(record(43), std::string("Case Set      \x01\x00", 16));
  EXPECT_EQ(f.app.catalog.caseFlag, 1);
  toggleCaseFlag(f.app);
  EXPECT_EQ(record(43), std::string("Case Set      \x00\x00", 16));
}

TEST_F(MenuSettingsTest, ReportFlagsKeepEachOther) {
  f.app.catalog.columnHeadings = "ON";
  // The headings flag is set on disk too, since a toggle takes the other flag from the record and
  // not from memory.
  f.app.catalogFiles.readFormatRecord(kReportFlagsRecord);
  putInt16(f.app.catalogFiles.formatBuffer(), 0, 1);
  f.app.catalogFiles.writeFormatRecord(kReportFlagsRecord);
  f.app.catalogFiles.readFormatRecord(1);  // leave other bytes in the buffer

  toggleDashedLine(f.app);
  std::string r = record(kReportFlagsRecord);
  EXPECT_EQ(r.substr(0, 2), std::string("\x01\x00", 2)) << "column headings kept";
  EXPECT_EQ(r.substr(14, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(f.app.catalog.dashedLine, "ON");

  // Headings go off, while the dashed line flag written by the previous toggle must survive the
  // read and rewrite.
  toggleColumnHeadings(f.app);
  r = record(kReportFlagsRecord);
  EXPECT_EQ(r.substr(0, 2), std::string("\x00\x00", 2));
  EXPECT_EQ(r.substr(14, 2), std::string("\x01\x00", 2)) << "dashed line kept";
}

TEST_F(MenuSettingsTest, MenuTextsShowTheSettings) {
  installMenuSettingActions(f.app);
  f.app.catalog.caseFlag = 1;
  f.app.catalog.chainOn = true;
  // A length of 60 appears with a leading blank, as "[ 60]".
  f.app.catalog.pageLength = 60;
  f.app.catalog.dashedLine = "ON";
  f.app.catalog.lockTopLine = "NO SPACE";
  f.app.catalog.reportFormatName = "STANDARD";
  f.app.state.outputDestination = 4;
  MenuTable t = currentMenuTexts(f.app);
  EXPECT_EQ(t.text[10][kSearchMenu], "Case [Insensitive]");
  EXPECT_EQ(t.text[5][kUtilitiesMenu], "Sort [ ON  ]");
  EXPECT_EQ(t.text[1][kReportsMenu], "Send To [ASCII File]");
  EXPECT_EQ(t.text[2][kReportsMenu], "Page Length [ 60]");
  EXPECT_EQ(t.text[3][kReportsMenu], "Dashed Line [ON]");
  EXPECT_EQ(t.text[4][kReportsMenu], "Column Headings [OFF]");
  EXPECT_EQ(t.text[5][kReportsMenu], "Lock Top Line [NO SPACE]");
  EXPECT_EQ(t.text[9][kReportsMenu], "Report Format [STANDARD]");
  EXPECT_EQ(t.text[3][kMakeEntriesMenu], "Copy an entry");
  // In these modes items 3 and 4 turn into separators, so they can't be chosen.
  for (int mode : {4, 5, 6, 7, 8, 9}) {
    f.app.state.screenMode = static_cast<int16_t>(mode);
    MenuTable l = currentMenuTexts(f.app);
    EXPECT_EQ(l.text[3][kMakeEntriesMenu], "-") << mode;
    EXPECT_EQ(l.text[4][kMakeEntriesMenu], "-") << mode;
  }
  EXPECT_EQ(f.app.frame.menus.text[3][kMakeEntriesMenu], "Copy an entry") << "loaded texts kept";
}

}  // namespace
}  // namespace vlm
