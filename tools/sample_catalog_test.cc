// The sample catalog in support/ is what the generator writes today, and it reads as a
// video-tape catalog of 40 entries with an index on its title line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "catalog/files/open_catalog.h"
#include "platform/dos_files.h"
#include "platform/graphics/graphics_adapter.h"
#include "report/report_format_file.h"
#include "tools/pcx_writer.h"
#include "tools/sample_pictures.h"
#include "viewer/display_picture.h"
#include "viewer/viewer.h"

namespace vlm {
namespace {

namespace fs = std::filesystem;

// Gives the whole file unchanged; a file that cannot be opened gives an empty string, not an
// error.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const fs::path kSupport = fs::path(VLM_SOURCE_ROOT) / "support";

// Runs the built generator into a fresh temporary folder and compares its files byte for byte with
// support/, so a change to the generator's output fails here until support/ is regenerated.
TEST(SampleCatalog, SupportHoldsWhatTheGeneratorWrites) {
  fs::path out =
      fs::temp_directory_path() / ("vlm-sample-" + std::to_string(std::random_device{}()));
  fs::remove_all(out);
  std::string command =
      std::string(VLM_BIN_DIR) + "/make_sample_catalog " + out.string() + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::vector<std::string> names{"CATALOG.SET", "CATALOG.DAT",  "CATALOG.MEM",
                                 "CATALOG.MCR", "CATALO01.NDX", "STANDARD.FMT"};
  for (const tools::SamplePicture& s : tools::samplePictures()) names.push_back(s.fileName);
  for (const std::string& name : names) {
    std::string shipped = readFile(kSupport / name);
    // Two files that are both missing would compare equal as empty strings, so the shipped one
    // must hold something.
    EXPECT_FALSE(shipped.empty()) << name;
    EXPECT_EQ(shipped, readFile(out / name)) << name << " differs: regenerate support/";
  }
  fs::remove_all(out);
}

TEST(SampleCatalog, ReadsAsAVideoTapeCatalog) {
  platform::DosFiles dos;
  fs::path copy =
      fs::temp_directory_path() / ("vlm-sample-read-" + std::to_string(std::random_device{}()));
  fs::create_directories(copy);
  // The catalog is opened from a copy, so nothing done while reading can alter support/.
  for (const char* name : {"CATALOG.SET", "CATALOG.DAT"}) {
    fs::copy_file(kSupport / name, copy / name, fs::copy_options::overwrite_existing);
  }
  OpenCatalog files;
  CatalogDescription c;
  files.readCatalog((copy / "CATALOG.SET").string(), (copy / "CATALOG.DAT").string(), c);
  EXPECT_EQ(c.entryCount, 40);
  EXPECT_TRUE(c.hasFormat);
  EXPECT_TRUE(c.hasIndexedLine);
  // Titles come back padded with blanks to 14 characters.
  EXPECT_EQ(c.lineTitle[1], "TITLE         ");
  EXPECT_EQ(c.lineCode[1], kCodeIndexedText);
  EXPECT_EQ(c.lineCode[5], kCodeValue) << "running time in minutes";
  EXPECT_EQ(c.lineTitle[21], "PICTURE FILE  ");
  EXPECT_FALSE(c.chainOn);
  for (int n = 1; n <= c.entryCount; ++n) {
    Entry e = files.readEntry(n);
    // Texts may be padded with blanks, so the test looks for a character that is not one.
    EXPECT_EQ(e.statusCode(), kStatusActive) << n;
    EXPECT_NE(e.line[1].find_first_not_of(' '), std::string::npos) << n;
  }
  EXPECT_EQ(files.readEntry(1).memo, 1);
  files.close();
  fs::remove_all(copy);
}

// Every picture an entry names ships in support/, and the viewer shows it pixel for pixel
// as it was drawn: 640 x 350 in 16 colours in the EGA mode, 320 x 200 in 256 colours in the
// VGA mode.
TEST(SampleCatalog, EveryPictureAnEntryNamesShipsAndShows) {
  fs::path copy =
      fs::temp_directory_path() / ("vlm-sample-pics-" + std::to_string(std::random_device{}()));
  fs::create_directories(copy);
  for (const char* name : {"CATALOG.SET", "CATALOG.DAT"}) {
    fs::copy_file(kSupport / name, copy / name, fs::copy_options::overwrite_existing);
  }
  OpenCatalog files;
  CatalogDescription c;
  files.readCatalog((copy / "CATALOG.SET").string(), (copy / "CATALOG.DAT").string(), c);
  std::vector<std::string> named;
  for (int n = 1; n <= c.entryCount; ++n) {
    std::string name = files.readEntry(n).line[kPictureLine];
    // Cuts the padding: in "HARBOUR.PCX " the last other character is at 10, so erasing starts at
    // 11. For a blank line npos + 1 wraps to 0 and the whole text goes.
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) named.push_back(name);
  }
  files.close();
  fs::remove_all(copy);
  // With no names the loop below would pass without checking a picture.
  ASSERT_FALSE(named.empty());

  const std::vector<tools::SamplePicture> drawn = tools::samplePictures();
  for (const std::string& name : named) {
    SCOPED_TRACE(name);
    auto it = std::find_if(drawn.begin(), drawn.end(),
                           [&](const tools::SamplePicture& s) { return s.fileName == name; });
    ASSERT_NE(it, drawn.end()) << "no picture is drawn for this entry";
    const tools::Picture& want = it->picture;
    // A new adapter for each picture, so a mode set for the one before cannot satisfy the check.
    platform::GraphicsAdapter card;
    const int code = viewer::setUpScreen(8, card);
    viewer::FilePictureSource file;
    ASSERT_TRUE(file.open((kSupport / name).string()));
    ASSERT_EQ(viewer::displayPicture(file, 0, 0, 0, code, card), viewer::PictureResult::kShown);
    EXPECT_EQ(card.mode(), want.colours == 16 ? platform::kModeEga16 : platform::kModeVga256);
    const platform::IndexImage shown = card.scanIndices();
    // The screen may be larger than the picture; the comparison covers the picture's own area from
    // the top left corner.
    ASSERT_GE(shown.width, want.width);
    ASSERT_GE(shown.height, want.height);
    // Counting gives one failure for a picture instead of up to 224000, the pixels of 640 x 350.
    int mismatches = 0;
    for (int y = 0; y < want.height; ++y) {
      for (int x = 0; x < want.width; ++x) mismatches += shown.at(x, y) != want.at(x, y);
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(SampleCatalog, StandardReportFormatLaysOutEveryTapeInTwoRowsAndASpace) {
  std::string bytes = readFile(kSupport / "STANDARD.FMT");
  ASSERT_EQ(bytes.size(), 276u);
  OpenCatalog files;
  CatalogDescription c;
  fs::path copy =
      fs::temp_directory_path() / ("vlm-sample-fmt-" + std::to_string(std::random_device{}()));
  fs::create_directories(copy);
  for (const char* name : {"CATALOG.SET", "CATALOG.DAT"}) {
    fs::copy_file(kSupport / name, copy / name, fs::copy_options::overwrite_existing);
  }
  files.readCatalog((copy / "CATALOG.SET").string(), (copy / "CATALOG.DAT").string(), c);
  files.close();
  fs::remove_all(copy);
  EXPECT_EQ(c.reportFormatName, "STANDARD") << "the catalog uses it";

  // The format is decoded with the shipped catalog's description, against whose line lengths the
  // item widths are checked below.
  ReportLayout l = decodeReportFormat(RecordBuffer(bytes.begin(), bytes.end()), c, 1);
  EXPECT_EQ(l.reportLength, 3);
  EXPECT_EQ(l.titlesOn, 0);
  // Every placed item lies in the block and keeps a free column before the next one on
  // its row; each is as wide as its line.
  std::array<std::array<int, 256>, 4> used{};
  int placed = 0;
  for (int i = 1; i <= kReportItems; ++i) {
    auto k = static_cast<size_t>(i);
    // Row 0 marks an item that is not placed.
    if (l.itemRow[k] == 0) continue;
    ++placed;
    // Must stop the test on failure, because the row and column serve as indexes into used below.
    ASSERT_TRUE(liesInBlock(l, i)) << i;
    EXPECT_LE(l.itemColumn[k] + l.itemWidth[k], 80) << i << " fits a screen line";
    if (i != kEntryNumberItem) {
      EXPECT_EQ(l.itemWidth[k], c.lineLength[k]) << i;
    }
    // The range runs one column past the item to claim the free one: TITLE marks 1 to 31, so an
    // item starting at 31 would fail, while YEAR at 33 passes.
    for (int col = l.itemColumn[k]; col <= l.itemColumn[k] + l.itemWidth[k]; ++col) {
      EXPECT_EQ(used[static_cast<size_t>(l.itemRow[k])][static_cast<size_t>(col)], 0) << i;
      used[static_cast<size_t>(l.itemRow[k])][static_cast<size_t>(col)] = i;
    }
  }
  EXPECT_EQ(placed, 10);
  EXPECT_EQ(l.itemRow[1], 1) << "the title comes first";
  EXPECT_EQ(l.itemColumn[1], 1);
  EXPECT_EQ(l.itemRow[kEntryNumberItem], 2);
}

}  // namespace
}  // namespace vlm
