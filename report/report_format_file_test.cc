/*
 * Checks how the 276-byte format file becomes a ReportLayout and back. The decoding tests build an
 * image with fileWith(), put one bad value in it or cut it short, and compare the result with
 * limits that follow from the line lengths in catalog(), so changing those lengths changes the
 * expected numbers. The fixture tests go through the headless platform's files instead, which also
 * covers name correction, creation of a missing file and saving.
 */
#include "report/report_format_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

// Line 1 is 30 long, line 2 4 long, line 3 absent, the others 10 long.
CatalogDescription catalog() {
  CatalogDescription c;
  for (int i = 1; i <= kLineCount; ++i) c.lineLength[static_cast<size_t>(i)] = 10;
  c.lineLength[1] = 30;
  c.lineLength[2] = 4;
  c.lineLength[3] = 0;
  return c;
}

// Brace values go width, row, column, as in the record: {10, 3, 244} is 10 wide at row 3, column
// 244.
struct Item {
  int width, row, column;
};

// A file image: the given items (others all zero), report length in every record and the
// titles flag in record 23.
RecordBuffer fileWith(int reportLength, int titlesOn,
                      const std::vector<std::pair<int, Item>>& items, size_t size = 276) {
  RecordBuffer b(size, 0);
  // Every record is addressed even when size is 12, so a short image relies on putInt16 leaving
  // positions past the end alone.
  for (int r = 1; r <= 23; ++r) putInt16(b, static_cast<size_t>((r - 1) * 12 + 8), reportLength);
  for (const auto& [item, it] : items) {
    // Item 4 starts at byte 36, so its width, row and column go to bytes 38, 40 and 42.
    size_t at = static_cast<size_t>((item - 1) * 12);
    putInt16(b, at + 2, it.width);
    putInt16(b, at + 4, it.row);
    putInt16(b, at + 6, it.column);
  }
  putInt16(b, 22 * 12 + 2, titlesOn);
  return b;
}

// The cut to 8 characters comes before the check: the blank in "ABCDEFGH IJ" is ninth and falls
// away, while the one in "TWO WORD" is fourth and makes the name invalid.
TEST(ReportFormatName, NamesAndTheirFiles) {
  struct Case {
    const char* given;
    const char* name;
  } cases[] = {
      {"STANDARD", "STANDARD"},
      {"LABELS  ", "LABELS"},
      {"", "STANDARD"},
      {"        ", "STANDARD"},
      // Only the first 8 characters name the file, whatever record 22 keeps.
      {"WIDELISTING12", "WIDELIST"},
      {"ABCDEFGH IJ", "ABCDEFGH"},
      {"TWO WORD", "STANDARD"},
      {"A.B", "STANDARD"},
      {"..\\X", "STANDARD"},
      {"C:LIST", "STANDARD"},
      {"\\LIST", "STANDARD"},
      {"LIST*", "STANDARD"},
      {"LI\"ST", "STANDARD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reportFormatName(c.given), c.name) << '"' << c.given << '"';
    EXPECT_EQ(reportFormatFileName(c.given), std::string(c.name) + ".FMT") << c.given;
  }
}

TEST(ReportFormatDecode, WidthsAreCorrectedAsTheyAreRead) {
  struct Case {
    int titles, item, stored, loaded;
  } cases[] = {
      {1, 1, 50, 46},  // titles on, line length 30: at most 46
      {1, 1, 46, 46}, {1, 1, 0, 46},  {1, 1, -3, 46},
      {1, 1, 12, 12}, {0, 1, 31, 30},  // titles off: at most the line length
      {0, 1, 0, 30},  {0, 1, 1, 1},   {0, 2, 5, 4},
      {0, 3, 9, 1},                   // a line without length is 1 wide
      {1, 3, 99, 16}, {0, 22, 0, 4},  // the entry number: below 1 gives 4 ...
      {0, 22, 9, 7},                  // ... above 7 gives 7
      {1, 22, 23, 7}, {0, 22, -9, 4}, {0, 22, 5, 5},
  };
  for (const Case& c : cases) {
    // Report length 3 keeps the file out of the default layout, which would hide the stored width,
    // and the 0 passed in shows that a titles flag of 1 comes from the file.
    ReportLayout l =
        decodeReportFormat(fileWith(3, c.titles, {{c.item, {c.stored, 0, 0}}}), catalog(), 0);
    EXPECT_EQ(l.titlesOn, c.titles);
    EXPECT_EQ(l.itemWidth[static_cast<size_t>(c.item)], c.loaded)
        << "titles " << c.titles << " item " << c.item << " stored " << c.stored;
  }
}

TEST(ReportFormatDecode, ReportLengthOutsideOneToTwentyTwoGivesTheDefault) {
  for (int length : {0, -1, 23, 30000}) {
    for (int16_t titles : {0, 1}) {
      // The file says titles 1 in both rounds, so the round with 0 shows that its flag is ignored
      // along with its places and widths.
      ReportLayout l =
          decodeReportFormat(fileWith(length, 1, {{1, {20, 1, 5}}}), catalog(), titles);
      EXPECT_EQ(l.reportLength, 1) << length;
      EXPECT_EQ(l.titlesOn, titles) << "kept as it was";
      EXPECT_EQ(l.itemRow[1], 0);
      EXPECT_EQ(l.itemColumn[1], 0);
      // The default is the plain line length even with titles on, not 30 + 16 = 46.
      EXPECT_EQ(l.itemWidth[1], 30);
      EXPECT_EQ(l.itemWidth[3], 1) << "a line without length";
      EXPECT_EQ(l.itemWidth[22], 7);
    }
  }
  ReportLayout l = decodeReportFormat(fileWith(22, 0, {{1, {20, 22, 5}}}), catalog(), 0);
  EXPECT_EQ(l.reportLength, 22) << "22 is accepted from a file";
  EXPECT_EQ(l.itemRow[1], 22);
}

TEST(ReportFormatDecode, AnItemOutsideTheBlockIsNotPlaced) {
  struct Case {
    Item stored;
    bool placed;
  } cases[] = {
      {{10, 1, 1}, true},    {{10, 3, 244}, true},  // 244 + 10 = 254, the last column
      {{10, 3, 245}, false}, {{10, 4, 1}, false},   // below the report length of 3
      {{10, -1, 1}, false},  {{10, 2, 0}, false},     {{10, 2, -200}, false},
      {{10, 0, 5}, false},   {{10, 2, 32767}, false},
  };
  for (const Case& c : cases) {
    ReportLayout l = decodeReportFormat(fileWith(3, 0, {{4, c.stored}}), catalog(), 0);
    if (c.placed) {
      EXPECT_EQ(l.itemRow[4], c.stored.row);
      EXPECT_EQ(l.itemColumn[4], c.stored.column);
    } else {
      EXPECT_EQ(l.itemRow[4], 0) << c.stored.row << "," << c.stored.column;
      EXPECT_EQ(l.itemColumn[4], 0) << c.stored.row << "," << c.stored.column;
    }
  }
}

TEST(ReportFormatDecode, ShortFilesReadAsZeros) {
  // Record 1 complete (length 2, line 1 placed), the rest cut off.
  RecordBuffer b = fileWith(2, 1, {{1, {12, 2, 3}}, {5, {8, 1, 1}}}, 12);
  // The flag passed in is 1, but report length 2 is valid, so nothing is kept from before and the
  // missing flag reads as 0.
  ReportLayout l = decodeReportFormat(b, catalog(), 1);
  EXPECT_EQ(l.reportLength, 2);
  EXPECT_EQ(l.titlesOn, 0) << "record 23 is missing";
  EXPECT_EQ(l.itemRow[1], 2);
  EXPECT_EQ(l.itemWidth[1], 12);
  EXPECT_EQ(l.itemRow[5], 0);
  // Missing widths read as 0 and are then corrected: a line gets its length, the entry number its
  // fallback of 4.
  EXPECT_EQ(l.itemWidth[5], 10);
  EXPECT_EQ(l.itemWidth[22], 4);
  EXPECT_EQ(decodeReportFormat(RecordBuffer{}, catalog(), 0).reportLength, 1);
}

TEST(ReportFormatEncode, TwentyThreeRecordsOfTwelveBytes) {
  ReportLayout l;
  l.reportLength = 3;
  l.titlesOn = 1;
  for (int i = 1; i <= 22; ++i) l.itemWidth[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  l.itemRow[2] = 1;
  l.itemColumn[2] = 300;  // written as it is
  l.itemRow[22] = 3;
  l.itemColumn[22] = 40;
  RecordBuffer b = encodeReportFormat(l);
  ASSERT_EQ(b.size(), 276u);
  for (int r = 1; r <= 23; ++r) {
    size_t at = static_cast<size_t>((r - 1) * 12);
    EXPECT_EQ(getInt16(b, at), 0) << r;
    EXPECT_EQ(getInt16(b, at + 8), 3) << r;
    EXPECT_EQ(getInt16(b, at + 10), 0) << r;
    if (r <= 22) {
      EXPECT_EQ(getInt16(b, at + 2), r);
    }
  }
  EXPECT_EQ(getInt16(b, 12 + 4), 1);
  EXPECT_EQ(getInt16(b, 12 + 6), 300);
  EXPECT_EQ(getInt16(b, 21 * 12 + 4), 3);
  EXPECT_EQ(getInt16(b, 21 * 12 + 6), 40);
  EXPECT_EQ(getInt16(b, 22 * 12 + 2), 1);
  EXPECT_EQ(getInt16(b, 22 * 12 + 4), 3);
  EXPECT_EQ(getInt16(b, 22 * 12 + 6), 40);
}

class ReportFormatFile : public ::testing::Test {
 protected:
  platform::HeadlessPlatform rig;
  CatalogDescription c = catalog();
  ReportLayout layout;
};

TEST_F(ReportFormatFile, AMissingFileIsCreatedEmptyAndGivesTheDefault) {
  c.reportFormatName = "NEWONE";
  layout.titlesOn = 1;
  // A stale placement that the load has to clear, while the titles flag set above must survive.
  layout.itemRow[1] = 1;
  loadReportFormat(rig.files, c, layout);
  EXPECT_TRUE(rig.fileExists("NEWONE.FMT"));
  EXPECT_EQ(rig.readFile("NEWONE.FMT"), "");
  EXPECT_EQ(layout.reportLength, 1);
  EXPECT_EQ(layout.itemRow[1], 0);
  EXPECT_EQ(layout.titlesOn, 1);
  EXPECT_EQ(c.reportFormatName, "NEWONE");
}

TEST_F(ReportFormatFile, TheNameIsCutOrReplacedBeforeTheFileIsOpened) {
  c.reportFormatName = "WIDELISTING12";
  loadReportFormat(rig.files, c, layout);
  EXPECT_EQ(c.reportFormatName, "WIDELIST");
  EXPECT_TRUE(rig.fileExists("WIDELIST.FMT"));
  // Cut to 8 characters this is still invalid because of the dots and the backslash, so the load
  // falls back to STANDARD in the current directory.
  c.reportFormatName = "..\\OUTSIDE";
  loadReportFormat(rig.files, c, layout);
  EXPECT_EQ(c.reportFormatName, "STANDARD");
  EXPECT_TRUE(rig.fileExists("STANDARD.FMT"));
}

TEST_F(ReportFormatFile, SavedLayoutReadsBack) {
  c.reportFormatName = "LIST";
  layout = defaultReportLayout(c, 0);
  layout.reportLength = 2;
  layout.itemRow[1] = 1;
  layout.itemColumn[1] = 1;
  layout.itemWidth[2] = 3;
  layout.itemRow[2] = 2;
  layout.itemColumn[2] = 40;
  layout.itemRow[22] = 1;
  layout.itemColumn[22] = 33;
  saveReportFormat(rig.files, c, layout);
  std::string bytes = rig.readFile("LIST.FMT");
  ASSERT_EQ(bytes.size(), 276u);
  EXPECT_EQ(RecordBuffer(bytes.begin(), bytes.end()), encodeReportFormat(layout));
  EXPECT_FALSE(rig.fileExists("LIST.FMT.NEW"));

  ReportLayout back;
  loadReportFormat(rig.files, c, back);
  EXPECT_EQ(back.reportLength, 2);
  EXPECT_EQ(back.itemRow, layout.itemRow);
  EXPECT_EQ(back.itemColumn, layout.itemColumn);
  EXPECT_EQ(back.itemWidth[2], 3);
  EXPECT_EQ(back.itemWidth[3], 1) << "line 3 has no length";
  EXPECT_EQ(rig.readFile("LIST.FMT"), bytes) << "loading leaves the file as it is";
}

}  // namespace
}  // namespace vlm
