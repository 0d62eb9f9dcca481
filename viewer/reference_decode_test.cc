// Decodes the PCX files of independent encoders and compares the screen with the
// decodes of independent decoders, pixel for pixel.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/graphics_adapter.h"
#include "viewer/display_picture.h"
#include "viewer/reference_png.h"
#include "viewer/viewer.h"

namespace vlm::viewer {
namespace {

using platform::GraphicsAdapter;

const std::string kDir = std::string(VLM_TEST_DATA) + "/pcx/";

enum class Compare { kIndices, kColours };

// The cases below fill this by position. Since adapterCode and mode are both int, swapping the two
// here or in a case may still compile and only show up as a failing test.
struct RefCase {
  const char* file;
  int adapterCode;  // detected code the screen is set up for
  int mode;         // the mode the picture ends up in
  Compare compare;
  const char* reference;  // in ref/
  int rows;               // rows compared from the top
};

class ReferenceDecode : public ::testing::TestWithParam<RefCase> {};

// The colour the card shows for a reference colour: its DAC keeps 6 bits a component.
uint8_t throughDac(uint8_t v) { return platform::expandDac(static_cast<uint8_t>(v >> 2)); }

// Takes one file through the viewer's own steps and then reads the card back. The checks ahead of
// the loops are ASSERTs because the loops rely on them: with a picture that was not shown, or a
// reference of another width, the pixel count would mean nothing.
TEST_P(ReferenceDecode, MatchesThirdPartyDecoder) {
  const RefCase& c = GetParam();
  GraphicsAdapter card;
  // The code handed on is the one setUpScreen returns, not the one in the case, since the two can
  // differ: 7 goes in and 8 comes out.
  const int code = setUpScreen(c.adapterCode, card);
  FilePictureSource file;
  ASSERT_TRUE(file.open(kDir + c.file)) << c.file;
  ASSERT_EQ(displayPicture(file, 0, 0, 0, code, card), PictureResult::kShown);
  // The mode is checked after the display because the picture can change it: with code 8 the
  // screen starts in kModeVga16, yet the cga2 files must end in kModeCga2.
  ASSERT_EQ(card.mode(), c.mode);

  ReferencePng ref;
  std::string error;
  ASSERT_TRUE(readReferencePng(kDir + "ref/" + c.reference, &ref, &error)) << error;
  const platform::IndexImage indices = card.scanIndices();
  const platform::RgbImage colours = card.scanOut();
  ASSERT_EQ(indices.width, ref.values.width);
  // Heights need only reach c.rows, while widths must be equal. The vga16_640x480 files on adapter
  // 5 end in the 640 x 350 mode, so just their top 350 rows are compared.
  ASSERT_GE(indices.height, c.rows);
  ASSERT_GE(ref.values.height, c.rows);

  int mismatches = 0;
  std::string first;
  for (int y = 0; y < c.rows; ++y) {
    for (int x = 0; x < indices.width; ++x) {
      bool same = true;
      if (c.compare == Compare::kIndices) {
        same = indices.at(x, y) == ref.values.at(x, y);
      } else {
        const uint8_t* got = colours.at(x, y);
        const uint8_t* want = ref.rgb.at(x, y);
        // Reference components of 200 and 203 both become 50 after the shift by two, so the card
        // cannot tell them apart and either one matches.
        for (int k = 0; k < 3; ++k) same = same && got[k] == throughDac(want[k]);
      }
      // The increment is reached only for a wrong pixel and yields zero only for the first, so the
      // text keeps the topmost difference, leftmost in its row. One EXPECT after the loops then
      // reports a count and a place, where a check per pixel could print up to 307200 failures.
      if (!same && mismatches++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(mismatches, 0) << "first at " << first;
}

// Layouts 2, 4 and 6 leave the palette alone: the bits are compared. 5, 8 and 9 bring
// their colours.
INSTANTIATE_TEST_SUITE_P(
    ThirdPartyFiles, ReferenceDecode,
    ::testing::Values(RefCase{"cga2_640x200_ff.pcx", 8, platform::kModeCga2, Compare::kIndices,
                              "cga2_640x200_ff.idx.png", 200},
                      RefCase{"cga2_640x200_im.pcx", 8, platform::kModeCga2, Compare::kIndices,
                              "cga2_640x200_im.idx.png", 200},
                      RefCase{"cga2_640x200_np.pcx", 8, platform::kModeCga2, Compare::kIndices,
                              "cga2_640x200_np.idx.png", 200},
                      RefCase{"cga2_640x200_pil.pcx", 5, platform::kModeCga2, Compare::kIndices,
                              "cga2_640x200_pil.idx.png", 200},
                      RefCase{"cga4_320x200_np.pcx", 8, platform::kModeCga4, Compare::kIndices,
                              "cga4_320x200_np.idx.png", 200},
                      RefCase{"herc_720x348_im.pcx", 8, platform::kModeHercules, Compare::kIndices,
                              "herc_720x348_im.idx.png", 348},
                      RefCase{"herc_720x348_pil.pcx", 5, platform::kModeHercules, Compare::kIndices,
                              "herc_720x348_pil.idx.png", 348},
                      RefCase{"ega16_640x350_np.pcx", 5, platform::kModeEga16, Compare::kColours,
                              "ega16_640x350_np.pcxtoppm.png", 350},
                      RefCase{"ega16_640x350_np.pcx", 8, platform::kModeEga16, Compare::kColours,
                              "ega16_640x350_np.pcxtoppm.png", 350},
                      RefCase{"ega16_640x350_npstd.pcx", 5, platform::kModeEga16, Compare::kColours,
                              "ega16_640x350_npstd.pcxtoppm.png", 350},
                      RefCase{"ega16_640x350_qt.pcx", 8, platform::kModeEga16, Compare::kColours,
                              "ega16_640x350_qt.pcxtoppm.png", 350},
                      RefCase{"ega16_640x350_npstd.pcx", 8, platform::kModeEga16, Compare::kIndices,
                              "ega16_640x350_npstd.idx.png", 350},
                      RefCase{"vga16_640x480_np.pcx", 8, platform::kModeVga16, Compare::kColours,
                              "vga16_640x480_np.pcxtoppm.png", 480},
                      RefCase{"vga16_640x480_qt.pcx", 8, platform::kModeVga16, Compare::kColours,
                              "vga16_640x480_qt.pcxtoppm.png", 480},
                      RefCase{"vga16_640x480_np.pcx", 5, platform::kModeEga16, Compare::kColours,
                              "vga16_640x480_np.pcxtoppm.png", 350},
                      RefCase{"vga16_640x480_qt.pcx", 5, platform::kModeEga16, Compare::kColours,
                              "vga16_640x480_qt.pcxtoppm.png", 350},
                      RefCase{"vga256_320x200_ff.pcx", 8, platform::kModeVga256, Compare::kColours,
                              "vga256_320x200_ff.pcxtoppm.png", 200},
                      RefCase{"vga256_320x200_im.pcx", 8, platform::kModeVga256, Compare::kColours,
                              "vga256_320x200_im.pcxtoppm.png", 200},
                      RefCase{"vga256_320x200_np.pcx", 8, platform::kModeVga256, Compare::kColours,
                              "vga256_320x200_np.pcxtoppm.png", 200},
                      RefCase{"vga256_320x200_pil.pcx", 8, platform::kModeVga256, Compare::kColours,
                              "vga256_320x200_pil.pcxtoppm.png", 200},
                      RefCase{"vga256_320x200_np.pcx", 8, platform::kModeVga256, Compare::kIndices,
                              "vga256_320x200_np.idx.png", 200},
                      RefCase{"trunc_640x480.pcx", 8, platform::kModeVga16, Compare::kColours,
                              "vga16_640x480_np.pcxtoppm.png", 188}),
    [](const ::testing::TestParamInfo<RefCase>& p) {
      std::string name = p.param.file;
      // gtest wants unique names made of letters, digits and underscores, so the file name is cut
      // at its first dot. The file alone is not enough: ega16_640x350_np runs on adapters 5 and 8,
      // and vga256_320x200_np runs on adapter 8 both as indices and as colours.
      name = name.substr(0, name.find('.')) + "_adapter" + std::to_string(p.param.adapterCode) +
             (p.param.compare == Compare::kIndices ? "_indices" : "_colours");
      return name;
    });

// A refused file must leave the card as setUpScreen left it: still in the mode for code 8, with
// every pixel zero. The ASSERT in the loop stops at the first pixel that is not.
TEST(ReferenceDecodeEdges, EncodingZeroShowsNothing) {
  GraphicsAdapter card;
  const int code = setUpScreen(8, card);
  FilePictureSource file;
  ASSERT_TRUE(file.open(kDir + "enc0_640x350.pcx"));
  EXPECT_EQ(displayPicture(file, 0, 0, 0, code, card), PictureResult::kNotRunLength);
  EXPECT_EQ(card.mode(), platform::kModeVga16);
  for (uint8_t v : card.scanIndices().pixels) ASSERT_EQ(v, 0);
}

// Covers the rows below the data. The rows above are covered by the trunc_640x480 case, which
// compares rows 0 to 187 with the reference of the full picture; row 188 is checked by neither.
TEST(ReferenceDecodeEdges, TruncatedFileKeepsItsCompleteRowsAndLeavesTheRest) {
  GraphicsAdapter card;
  const int code = setUpScreen(8, card);
  FilePictureSource file;
  ASSERT_TRUE(file.open(kDir + "trunc_640x480.pcx"));
  ASSERT_EQ(displayPicture(file, 0, 0, 0, code, card), PictureResult::kShown);
  const platform::IndexImage img = card.scanIndices();
  for (int y = 189; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(img.at(x, y), 0) << x << "," << y;
  }
}

}  // namespace
}  // namespace vlm::viewer
