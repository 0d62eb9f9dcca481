/*
 * Builds small picture files in memory, shows them through displayPicture and reads the card back
 * as colour indices, registers or raw memory. A test reaches a decoder only through the layout its
 * header leads to, so size, resolution, planes and bits are picked for the layout as much as for
 * the picture. With adapter code 5 the planar layouts switch no mode, so those tests set one
 * first.
 */
#include "viewer/decoders.h"

#include <gtest/gtest.h>

#include <vector>

#include "viewer/display_picture.h"
#include "viewer/pcx_test_files.h"

namespace vlm::viewer {
namespace {

using platform::GraphicsAdapter;

// A picture file from a header and the plain bytes of its rows (coded here).
std::vector<uint8_t> pcxFile(const PcxShape& s, const std::vector<uint8_t>& rows) {
  // The header is 128 bytes, so the coded rows start where displayPicture begins to read data.
  std::vector<uint8_t> file = pcxHeader(s);
  appendRunLength(file, rows);
  return file;
}

// The source only points at the bytes of file, so they have to outlive the call.
PictureResult show(const std::vector<uint8_t>& file, GraphicsAdapter& card, int adapterCode,
                   int row = 0, int column = 0) {
  MemoryPictureSource src(file.data(), file.size());
  return displayPicture(src, 0, row, column, adapterCode, card);
}

TEST(PlanarDecoder, PlanesOfARowGoOneAfterTheOther) {
  PcxShape s;  // 640 x 350, 4 planes
  s.ymax = 1;
  // A byte sits at (row * 4 + plane) * 80 + its place in the row. Index 80 * 7 + 79 is thus row 1,
  // plane 3, byte 79, whose lowest bit is pixel 79 * 8 + 7 = 639.
  std::vector<uint8_t> rows(2 * 4 * 80, 0);
  rows[0] = 0x80;            // row 0, plane 0: pixel 0
  rows[80 * 2 + 1] = 0x01;   // row 0, plane 2: pixel 15
  rows[80 * 7 + 79] = 0x01;  // row 1, plane 3: pixel 639
  GraphicsAdapter card;
  card.setMode(platform::kModeEga16);
  ASSERT_EQ(show(pcxFile(s, rows), card, 5), PictureResult::kShown);
  const platform::IndexImage img = card.scanIndices();
  EXPECT_EQ(img.at(0, 0), 1);
  EXPECT_EQ(img.at(15, 0), 4);
  EXPECT_EQ(img.at(639, 1), 8);
  // The registers are left as a text-mode program expects them.
  EXPECT_EQ(card.sequencerRegister(platform::kSeqMapMask), 0x0F);
  EXPECT_EQ(card.graphicsRegister(platform::kGcBitMask), 0xFF);
}

TEST(PlanarDecoder, LastByteOfANarrowPictureGoesThroughTheBitMask) {
  GraphicsAdapter card;
  card.setMode(platform::kModeEga16);
  // The screen under the picture is lit; the picture is 635 pixels of colour 0.
  for (uint16_t off = 0; off < 160; ++off) card.write(0xA000, off, 0xFF);
  // 635 pixels are 79 full bytes and 3 pixels more, so the low five bits of byte 79 have to keep
  // what the screen held.
  PcxShape s;
  s.xmax = 634;
  s.ymax = 0;
  s.vres = 0;
  ASSERT_EQ(show(pcxFile(s, std::vector<uint8_t>(4 * 80, 0)), card, 5), PictureResult::kShown);
  const platform::IndexImage img = card.scanIndices();
  for (int x = 624; x < 635; ++x) EXPECT_EQ(img.at(x, 0), 0) << x;
  for (int x = 635; x < 640; ++x) EXPECT_EQ(img.at(x, 0), 15) << x;
  EXPECT_EQ(img.at(0, 1), 15);  // row 1 was never part of the picture
}

TEST(PlanarDecoder, BytesPastThePictureWidthAreSkipped) {
  GraphicsAdapter card;
  card.setMode(platform::kModeEga16);
  PcxShape s;
  s.xmax = 15;  // 2 bytes of picture in rows of 4 bytes
  s.ymax = 1;
  s.planes = 2;
  s.bytesPerLine = 4;
  s.hres = s.vres = 0;
  // 16 bytes are 2 rows of 2 planes of 4 bytes. The first two of each four lie within the width,
  // and two planes set give colour 3.
  ASSERT_EQ(show(pcxFile(s, std::vector<uint8_t>(16, 0xFF)), card, 5), PictureResult::kShown);
  const platform::IndexImage img = card.scanIndices();
  EXPECT_EQ(img.at(15, 1), 3);
  EXPECT_EQ(img.at(16, 0), 0);
  EXPECT_EQ(img.at(16, 1), 0);
}

TEST(PlanarDecoder, RowArgumentMovesTheStart) {
  GraphicsAdapter card;
  card.setMode(platform::kModeEga16);
  PcxShape s;
  s.ymax = 0;
  s.planes = 1;
  std::vector<uint8_t> rows(80, 0);
  rows[0] = 0x80;
  const std::vector<uint8_t> file = pcxFile(s, rows);
  // The last two arguments are row and column. Byte 4 of a row holds pixels 32 to 39, and 0x80
  // lights the leftmost of them.
  ASSERT_EQ(show(file, card, 5, 3, 5), PictureResult::kShown);
  // Byte 3 * 80 + 5 - 1: row 3, byte 4.
  const platform::IndexImage img = card.scanIndices();
  EXPECT_EQ(img.at(32, 3), 1);
  EXPECT_EQ(img.at(0, 0), 0);
}

TEST(Decoders, StopAfterRowYmaxAndWriteExactlyBytesPerLine) {
  struct Case {
    const char* name;
    PcxShape shape;
    int mode;  // the mode the layout switches to
    int adapterCode;
  };
  PcxShape cga;
  cga.xmax = 639;
  cga.ymax = 1;
  cga.hres = 640;
  cga.vres = 200;
  cga.planes = 1;
  PcxShape herc = cga;
  herc.xmax = 719;
  herc.hres = 720;
  herc.bytesPerLine = 90;
  PcxShape vga = cga;
  vga.xmax = 319;
  // The picture is still expected at the top of the screen: ymin counts towards the number of
  // rows, not the position.
  vga.ymin = 5;
  vga.ymax = 6;  // two rows, numbered from 5
  vga.hres = 320;
  vga.bitsPerPixel = 8;
  vga.bytesPerLine = 320;
  const Case cases[] = {
      {"CGA", cga, platform::kModeCga2, 5},
      {"Hercules", herc, platform::kModeHercules, 5},
      {"VGA 256", vga, platform::kModeVga256, 8},
  };
  for (const Case& c : cases) {
    GraphicsAdapter card;
    // None of the cases ends in this mode, so the mode check below proves that a switch took
    // place.
    card.setMode(platform::kModeEga16);
    // Two rows of 0xFF, then a third that must not be drawn.
    const size_t bpl = static_cast<size_t>(c.shape.bytesPerLine);
    std::vector<uint8_t> rows(bpl * 3, 0xFF);
    std::vector<uint8_t> file = pcxFile(c.shape, rows);
    // The marker byte and the 768 palette bytes that readPcxHeader takes from the end of an 8-bit
    // file.
    if (c.shape.bitsPerPixel == 8) file.insert(file.end(), 769, 0);
    ASSERT_EQ(show(file, card, c.adapterCode), PictureResult::kShown) << c.name;
    ASSERT_EQ(card.mode(), c.mode) << c.name;
    const platform::IndexImage img = card.scanIndices();
    const int lastX = c.mode == platform::kModeVga256 ? 319 : img.width - 1;
    const uint8_t lit = c.mode == platform::kModeVga256 ? 0xFF : 1;
    EXPECT_EQ(img.at(0, 0), lit) << c.name;
    EXPECT_EQ(img.at(lastX, 1), lit) << c.name;
    EXPECT_EQ(img.at(0, 2), 0) << c.name;
  }
}

TEST(Decoders, CgaRowsAlternateBetweenTheBanks) {
  PcxShape s;
  s.xmax = 319;
  s.ymax = 2;
  s.hres = 320;
  s.vres = 200;
  s.planes = 1;
  s.bitsPerPixel = 2;
  std::vector<uint8_t> rows(3 * 80, 0);
  rows[80] = 0xC0;     // row 1, pixel 0: colour 3
  rows[160 + 79] = 2;  // row 2, pixel 319: colour 2
  GraphicsAdapter card;
  ASSERT_EQ(show(pcxFile(s, rows), card, 5), PictureResult::kShown);
  EXPECT_EQ(card.mode(), platform::kModeCga4);
  // Even rows lie from offset 0 and odd rows from 0x2000, 80 bytes apart within a bank, so row 1
  // starts at 0x2000 and row 2 at 80. A byte holds four pixels, the leftmost in the top bits.
  EXPECT_EQ(card.read(0xB800, 0x2000), 0xC0);
  EXPECT_EQ(card.read(0xB800, 80 + 79), 2);
  const platform::IndexImage img = card.scanIndices();
  EXPECT_EQ(img.at(0, 1), 3);
  EXPECT_EQ(img.at(319, 2), 2);
}

TEST(Decoders, TruncatedDataLeavesTheRestAsItWas) {
  PcxShape s;
  s.ymax = 9;
  s.planes = 1;
  std::vector<uint8_t> file = pcxFile(s, std::vector<uint8_t>(10 * 80, 0xFF));
  // Three whole runs give 189 bytes: rows 0 and 1 and 29 bytes of row 2. The last byte kept is a
  // run count with its value cut off, and it must light nothing.
  file.resize(128 + 3 * 2 + 1);  // 2.5 rows of runs of 63
  GraphicsAdapter card;
  card.setMode(platform::kModeEga16);
  ASSERT_EQ(show(file, card, 5), PictureResult::kShown);
  const platform::IndexImage img = card.scanIndices();
  EXPECT_EQ(img.at(639, 1), 1);
  EXPECT_EQ(img.at(0, 2), 1);  // the part of row 2 that came
  EXPECT_EQ(img.at(639, 2), 0);
  EXPECT_EQ(img.at(0, 3), 0);
}

TEST(Decoders, AbsurdHeadersStayInsideTheMemoryAndEnd) {
  struct Case {
    const char* name;
    int xmin, ymin, xmax, ymax, planes, bpl, bpp;
  };
  const Case cases[] = {
      {"no bytes per line", 0, 0, 639, 65535, 4, 0, 1},
      {"huge bytes per line", 0, 0, 639, 349, 4, 65535, 1},
      {"end before start", 639, 349, 0, 0, 4, 80, 1},
      {"no planes", 0, 0, 639, 65535, 0, 80, 1},
      {"nine planes", 0, 0, 639, 349, 9, 80, 1},
      {"all rows, 255 planes", 0, 0, 65535, 65535, 255, 65535, 1},
      {"CGA past its memory", 0, 0, 639, 65535, 1, 65535, 1},
      {"Hercules past its memory", 0, 0, 719, 65535, 1, 65535, 1},
      {"256 colours past the segment", 0, 0, 319, 65535, 1, 65535, 8},
  };
  for (const Case& c : cases) {
    PcxShape s;
    s.xmin = c.xmin;
    s.ymin = c.ymin;
    s.xmax = c.xmax;
    s.ymax = c.ymax;
    s.planes = c.planes;
    s.bytesPerLine = c.bpl;
    s.bitsPerPixel = c.bpp;
    s.hres = s.vres = 0;
    std::vector<uint8_t> file = pcxHeader(s);
    // Plenty of data: 300 KB of runs.
    for (int i = 0; i < 5000; ++i) file.insert(file.end(), {255, 0xAA});
    // The 8-bit case goes to the 256-colour decoder with code 8 and to the planar one with code 5.
    for (int code : {5, 8}) {
      GraphicsAdapter card;
      card.setMode(code == 8 ? platform::kModeVga16 : platform::kModeEga16);
      // Only the return and its result are checked, not what was drawn.
      EXPECT_EQ(show(file, card, code), PictureResult::kShown) << c.name;
    }
  }
}

}  // namespace
}  // namespace vlm::viewer
