/*
 * Checks the path from header bytes to layout number and on to the palette and DAC registers.
 * Headers are built as bytes and go through readPcxHeader, so the parsing is covered along with
 * the rules. The palette tests set a mode before loading, so that colours left by an earlier load
 * cannot pass for a result.
 */
#include "viewer/layout.h"

#include <gtest/gtest.h>

#include "platform/graphics/default_palettes.h"
#include "viewer/palette_loader.h"
#include "viewer/pcx_test_files.h"

namespace vlm::viewer {
namespace {

// The header keeps its own copy of the bytes, so it stays valid after the vector and the source
// are gone.
PcxHeader headerOf(const PcxShape& s) {
  const std::vector<uint8_t> bytes = pcxHeader(s);
  MemoryPictureSource src(bytes.data(), bytes.size());
  PcxHeader h;
  EXPECT_EQ(readPcxHeader(src, &h), HeaderResult::kRead);
  return h;
}

TEST(ChooseLayout, FirstRuleThatApplies) {
  struct Case {
    const char* name;
    int width, height, hres, vres, planes, bpp;
    int expect;
  };
  const Case cases[] = {
      {"320 wide, 2 bits", 320, 200, 320, 200, 1, 2, kLayoutCga4},
      {"320 wide, 8 bits", 320, 200, 0, 0, 1, 8, kLayoutVga256},
      {"320 across beats 720 wide", 720, 348, 320, 0, 1, 1, kLayoutCga4},
      {"720 wide", 720, 348, 0, 0, 1, 1, kLayoutHercules},
      {"720 across", 100, 100, 720, 0, 1, 1, kLayoutHercules},
      {"640 x 200", 640, 200, 0, 0, 1, 1, kLayoutCga2},
      {"640 across, 200 down, tall picture", 640, 480, 640, 200, 4, 1, kLayoutCga2},
      {"640 x 350 planar", 640, 350, 640, 350, 4, 1, kLayoutEga},
      {"640 x 300 at 300 dpi", 640, 300, 300, 300, 4, 1, kLayoutEga},
      {"640 x 480", 640, 480, 640, 480, 4, 1, kLayoutVga16},
      {"640 x 600 falls to the last rule", 640, 600, 0, 0, 4, 1, kLayoutVga16},
      {"640 x 600 one plane", 640, 600, 0, 0, 1, 1, kLayoutCga2},
      {"odd size, 2 bits", 100, 100, 0, 0, 1, 2, kLayoutCga4},
      {"odd size, 8 bits", 100, 100, 0, 0, 1, 8, kLayoutVga256},
      {"odd size, planes", 100, 100, 0, 0, 3, 1, kLayoutVga16},
  };
  for (const Case& c : cases) {
    PcxShape s;
    // xmax and ymax are inclusive, so a width of 320 is written as 319 with xmin at 0.
    s.xmax = c.width - 1;
    s.ymax = c.height - 1;
    s.hres = c.hres;
    s.vres = c.vres;
    s.planes = c.planes;
    s.bitsPerPixel = c.bpp;
    EXPECT_EQ(chooseLayout(headerOf(s)), c.expect) << c.name;
  }
}

TEST(ChooseLayout, WindowWithItsEndBeforeItsStart) {
  PcxShape s;
  s.xmin = 639;
  s.xmax = 0;
  // With the default 640 across, the 640 rule would answer 5 for these 350 rows before the planes
  // are looked at. The width is 0 - 639 + 1 = -638, which matches no rule.
  s.hres = s.vres = 0;
  s.planes = 4;
  const PcxHeader h = headerOf(s);
  EXPECT_LT(h.width(), 1);
  EXPECT_EQ(chooseLayout(h), kLayoutVga16);
}

TEST(EgaPaletteValue, TopTwoBitsOfEachPrimary) {
  struct Case {
    Rgb colour;
    uint8_t expect;
  };
  // Division by 64 leaves 0 to 3 for each primary: 170 gives 2 and sets one bit, 85 gives 1 and
  // sets the other, 255 gives 3 and sets both. In the last case 63, 127 and 191 give 0, 1 and 2.
  const Case cases[] = {
      {{0, 0, 0}, 0},     {{255, 255, 255}, 63}, {{170, 0, 0}, 4},         {{85, 0, 0}, 32},
      {{0, 170, 0}, 2},   {{0, 85, 0}, 16},      {{0, 0, 170}, 1},         {{0, 0, 85}, 8},
      {{170, 170, 0}, 6}, {{170, 85, 0}, 20},    {{63, 127, 191}, 16 + 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(egaPaletteValue(c.colour), c.expect)
        << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
  }
}

class PaletteLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = pcxHeader(shape);
    // Gives each entry its own colour: colour 1 is (16, 254, 0) and colour 15 is (240, 240, 0).
    for (int c = 0; c < 16; ++c) {
      bytes_[16 + 3 * c] = static_cast<uint8_t>(c * 16);       // red
      bytes_[16 + 3 * c + 1] = static_cast<uint8_t>(255 - c);  // green
      bytes_[16 + 3 * c + 2] = 0;
    }
  }
  // Changes only the version byte and parses again, so one test can try several versions.
  PcxHeader header(int version) {
    bytes_[1] = static_cast<uint8_t>(version);
    MemoryPictureSource src(bytes_.data(), bytes_.size());
    PcxHeader h;
    readPcxHeader(src, &h);
    return h;
  }
  PcxShape shape;
  std::vector<uint8_t> bytes_;
  platform::GraphicsAdapter card;
};

TEST_F(PaletteLoad, EgaValuesForLayout5AndForLayout8OnAnEga) {
  for (int adapterCode : {5, 8}) {
    card.setMode(platform::kModeEga16);
    loadPalette(header(5), kLayoutEga, adapterCode, card);
    EXPECT_EQ(card.paletteRegister(15), egaPaletteValue({240, 240, 0})) << adapterCode;
  }
  card.setMode(platform::kModeEga16);
  loadPalette(header(5), kLayoutVga16, 5, card);
  EXPECT_EQ(card.paletteRegister(1), egaPaletteValue({16, 254, 0}));
  EXPECT_EQ(card.dacRegister(1), platform::egaColourDac()[1]);  // the DAC stays
}

TEST_F(PaletteLoad, DacForLayout8OnAVga) {
  card.setMode(platform::kModeVga16);
  loadPalette(header(5), kLayoutVga16, 8, card);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(card.paletteRegister(c), c);
    // DAC values have 6 bits: for colour 15, 240 / 4 = 60 in red and in green.
    EXPECT_EQ(card.dacRegister(c),
              (std::array<uint8_t, 3>{static_cast<uint8_t>(c * 4),
                                      static_cast<uint8_t>((255 - c) / 4), 0}));
  }
}

TEST_F(PaletteLoad, OnlyVersions2And5BringTheirColours) {
  for (int version : {0, 3, 4}) {
    card.setMode(platform::kModeEga16);
    loadPalette(header(version), kLayoutEga, 5, card);
    // 20 is what the mode set put in register 6. Version 2 below turns colour 6, (96, 249, 0),
    // into 32 + 18 = 50.
    EXPECT_EQ(card.paletteRegister(6), 20) << version;
  }
  card.setMode(platform::kModeEga16);
  loadPalette(header(2), kLayoutEga, 5, card);
  EXPECT_NE(card.paletteRegister(6), 20);
}

TEST(PaletteLoad256, LastBytesOfTheFileFillTheDac) {
  PcxShape s;
  s.bitsPerPixel = 8;
  std::vector<uint8_t> file = pcxHeader(s);
  file.insert(file.end(), 100, 0x11);  // picture data
  file.push_back(12);                  // the marker, not checked
  for (int c = 0; c < 256; ++c) {
    file.push_back(static_cast<uint8_t>(c));
    file.push_back(static_cast<uint8_t>(255 - c));
    file.push_back(128);
  }
  // 128 header bytes, 100 of data, the marker and 768 of palette make 997, so the palette is read
  // from offset 229, the byte after the marker.
  MemoryPictureSource src(file.data(), file.size());
  PcxHeader h;
  ASSERT_EQ(readPcxHeader(src, &h), HeaderResult::kRead);
  platform::GraphicsAdapter card;
  card.setMode(platform::kModeVga256);
  loadPalette(h, kLayoutVga256, 8, card);
  EXPECT_EQ(card.dacRegister(0), (std::array<uint8_t, 3>{0, 63, 32}));
  EXPECT_EQ(card.dacRegister(255), (std::array<uint8_t, 3>{63, 0, 32}));
  // Other layouts keep the mode's palette.
  card.setMode(platform::kModeCga4);
  const auto before = card.dacRegister(3);
  loadPalette(h, kLayoutCga4, 8, card);
  EXPECT_EQ(card.dacRegister(3), before);
}

TEST(PcxHeaderRead, ShortAndUnencodedFiles) {
  PcxShape s;
  std::vector<uint8_t> file = pcxHeader(s);
  PcxHeader h;
  {
    // One byte short of a full header.
    MemoryPictureSource src(file.data(), 127);
    EXPECT_EQ(readPcxHeader(src, &h), HeaderResult::kUnreadable);
  }
  file[2] = 0;
  {
    MemoryPictureSource src(file.data(), file.size());
    EXPECT_EQ(readPcxHeader(src, &h), HeaderResult::kNotRunLength);
  }
  // An 8-bit picture shorter than a palette: what there is, the rest zero.
  file[2] = 1;
  file[3] = 8;
  MemoryPictureSource src(file.data(), file.size());
  // The same h is filled again, and readPcxHeader clears it first. The palette read starts at
  // offset 0 and gets 128 bytes, so colour 0 holds the first three bytes of the file and colour
  // 255 stays zero.
  ASSERT_EQ(readPcxHeader(src, &h), HeaderResult::kRead);
  EXPECT_EQ(h.colour256(0).r, 10);  // the file's first byte
  EXPECT_EQ(h.colour256(255).b, 0);
}

}  // namespace
}  // namespace vlm::viewer
