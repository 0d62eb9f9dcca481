/*
 * Drives the emulated card through its public interface: registers by port or BIOS call, then
 * memory writes, with the outcome checked through read(), the scan functions or the register
 * getters. Every test, and every case of a table, builds its own adapters, so latches and
 * registers do not carry over.
 */
#include "platform/graphics/graphics_adapter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlm::platform {
namespace {

void setGc(GraphicsAdapter& a, int index, uint8_t value) {
  a.outWord(kGraphicsIndex, static_cast<uint16_t>(value << 8 | index));
}
void setMapMask(GraphicsAdapter& a, uint8_t mask) {
  a.outWord(kSequencerIndex, static_cast<uint16_t>(mask << 8 | kSeqMapMask));
}

TEST(GraphicsAdapterPlanar, MapMaskChoosesThePlanesAByteGoesTo) {
  GraphicsAdapter a;
  a.setMode(kModeEga16);
  // Both writes go to the same address, but the second reaches only plane 1, so the first pixel's
  // bits in planes 0 and 2 survive; with all planes open, 40h would wipe them.
  setMapMask(a, 0b0101);
  a.write(0xA000, 0, 0x80);  // leftmost pixel: planes 0 and 2 -> colour 5
  setMapMask(a, 0b0010);
  a.write(0xA000, 0, 0x40);  // second pixel: plane 1 -> colour 2
  IndexImage img = a.scanIndices();
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 350);
  EXPECT_EQ(img.at(0, 0), 5);
  EXPECT_EQ(img.at(1, 0), 2);
  EXPECT_EQ(img.at(2, 0), 0);
}

TEST(GraphicsAdapterPlanar, BitMaskKeepsTheLatchedBitsOfAReadByte) {
  GraphicsAdapter a;
  a.setMode(kModeEga16);
  a.write(0xA000, 81, 0xFF);  // all four planes: colour 15 across row 1, byte 1
  setMapMask(a, 0x01);
  setGc(a, kGcBitMask, 0xE0);  // only the leftmost 3 pixels
  // Without this read the latches would still be zero from setMode(), and the five pixels outside
  // the mask would lose plane 0 as well. With it plane 0 becomes (00h & E0h) | (FFh & 1Fh) = 1Fh.
  a.read(0xA000, 81);          // loads the latches
  a.write(0xA000, 81, 0x00);
  setGc(a, kGcBitMask, 0xFF);
  IndexImage img = a.scanIndices();
  for (int x = 8; x < 11; ++x) EXPECT_EQ(img.at(x, 1), 14) << x;  // plane 0 cleared
  for (int x = 11; x < 16; ++x) EXPECT_EQ(img.at(x, 1), 15) << x;
}

TEST(GraphicsAdapterPlanar, SetResetAndLogicalFunctions) {
  struct Case {
    const char* name;
    uint8_t function;  // rotate/function register
    uint8_t enable;
    uint8_t setReset;
    uint8_t data;
    uint8_t expectPlane0;
  };
  // The latch holds 3Ch, which with 0Fh gives 0Ch by and, 3Fh by or and 33h by xor. In the
  // set/reset rows the data byte is the opposite of the result, which shows that it is ignored.
  const Case cases[] = {
      {"copy", 0x00, 0, 0, 0x0F, 0x0F},         {"and", 0x08, 0, 0, 0x0F, 0x0C},
      {"or", 0x10, 0, 0, 0x0F, 0x3F},           {"xor", 0x18, 0, 0, 0x0F, 0x33},
      {"set/reset on", 0x00, 1, 1, 0x00, 0xFF}, {"set/reset off", 0x00, 1, 0, 0xFF, 0x00},
      {"rotate 4", 0x04, 0, 0, 0x0F, 0xF0},
  };
  for (const Case& c : cases) {
    GraphicsAdapter a;
    a.setMode(kModeEga16);
    a.write(0xA000, 0, 0x3C);
    a.read(0xA000, 0);
    setGc(a, kGcRotateFunction, c.function);
    setGc(a, kGcSetResetEnable, c.enable);
    setGc(a, kGcSetReset, c.setReset);
    a.write(0xA000, 0, c.data);
    setGc(a, kGcRotateFunction, 0);
    setGc(a, kGcSetResetEnable, 0);
    setGc(a, kGcReadMap, 0);
    EXPECT_EQ(a.read(0xA000, 0), c.expectPlane0) << c.name;
  }
}

TEST(GraphicsAdapterMemory, WritesOutsideTheModesWindowAreIgnored) {
  GraphicsAdapter a;
  a.setMode(kModeCga2);
  a.write(0xA000, 0, 0xFF);  // no planar memory in a CGA mode
  EXPECT_EQ(a.read(0xA000, 0), 0xFF);
  a.write(0xB000, 0, 0x55);  // B000h is Hercules memory, not CGA
  EXPECT_EQ(a.read(0xB000, 0), 0xFF);
  a.write(0xB800, 0xFFFF, 0x55);  // C7FFFh, past the window
  EXPECT_EQ(a.read(0xB800, 0xFFFF), 0xFF);
  a.write(0xB800, 0, 0x55);
  EXPECT_EQ(a.read(0xB800, 0), 0x55);
}

TEST(GraphicsAdapterMemory, ModeSetClearsMemoryAndPalette) {
  GraphicsAdapter a;
  a.setMode(kModeEga16);
  a.write(0xA000, 0, 0xFF);
  a.setPaletteRegister(0, 63);
  // Setting the mode that is already active must clear everything just as a change of mode does.
  a.setMode(kModeEga16);
  EXPECT_EQ(a.scanIndices().at(0, 0), 0);
  EXPECT_EQ(a.paletteRegister(0), 0);
  EXPECT_EQ(a.paletteRegister(6), 20);
  a.setMode(99);  // unknown: nothing changes
  EXPECT_EQ(a.mode(), kModeEga16);
}

TEST(GraphicsAdapterMemory, BlockWriteEqualsSingleWrites) {
  struct Case {
    const char* name;
    int mode;
    uint16_t segment, offset;
    uint8_t mapMask, bitMask;
  };
  // The first row takes the planar block copy, the second the byte loop because of its bit mask.
  // FFF0h plus 64 bytes wraps after 16. BFF0:00F0 is BFFF0h, so 16 bytes land and 48 fall past the
  // window.
  const Case cases[] = {
      {"planar, two planes", kModeEga16, 0xA000, 100, 0x05, 0xFF},
      {"planar, through the bit mask", kModeEga16, 0xA000, 100, 0x0F, 0x3C},
      {"planar, wrapping the segment", kModeVga16, 0xA000, 0xFFF0, 0x0F, 0xFF},
      {"256 colours, wrapping", kModeVga256, 0xA000, 0xFFF0, 0x0F, 0xFF},
      {"CGA", kModeCga2, 0xB800, 0x3FF0, 0x0F, 0xFF},
      {"CGA, running past the window", kModeCga2, 0xBFF0, 0xF0, 0x0F, 0xFF},
  };
  std::vector<uint8_t> data(64);
  // 37 is odd, so the 64 bytes all differ and a misplaced one shows up.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 1);
  for (const Case& c : cases) {
    GraphicsAdapter block, single;
    for (GraphicsAdapter* a : {&block, &single}) {
      a->setMode(c.mode);
      setMapMask(*a, c.mapMask);
      setGc(*a, kGcBitMask, c.bitMask);
    }
    block.writeBlock(c.segment, c.offset, data.data(), data.size());
    for (size_t i = 0; i < data.size(); ++i) {
      single.write(c.segment, static_cast<uint16_t>(c.offset + i), data[i]);
    }
    EXPECT_EQ(block.scanIndices().pixels, single.scanIndices().pixels) << c.name;
    // The visible page ends after 38400 bytes in mode 18 and 64000 in mode 19, so FFF5h needs a
    // direct read; in the wrapping rows offsets 0 and 5 hold wrapped bytes.
    for (uint16_t off : {0, 5, 50, 0xFFF5}) {
      EXPECT_EQ(block.read(c.segment, off), single.read(c.segment, off)) << c.name << " " << off;
    }
  }
}

TEST(GraphicsAdapterScanOut, InterleavedAndBankedRows) {
  GraphicsAdapter a;
  a.setMode(kModeCga2);
  a.write(0xB800, 0x2000 + 80, 0x80);  // odd bank, second line: row 3
  IndexImage cga = a.scanIndices();
  EXPECT_EQ(cga.at(0, 3), 1);
  EXPECT_EQ(cga.at(0, 2), 0);

  a.setMode(kModeCga4);
  a.write(0xB800, 0x2000, 0b00011011);  // row 1: pixels 0, 1, 2, 3
  IndexImage cga4 = a.scanIndices();
  ASSERT_EQ(cga4.width, 320);
  EXPECT_EQ(cga4.at(0, 1), 0);
  EXPECT_EQ(cga4.at(1, 1), 1);
  EXPECT_EQ(cga4.at(2, 1), 2);
  EXPECT_EQ(cga4.at(3, 1), 3);
  RgbImage rgb = a.scanOut();
  EXPECT_EQ(rgb.at(1, 1)[0], 85);
  EXPECT_EQ(rgb.at(1, 1)[2], 255);

  a.setHerculesGraphics();
  // With four banks the row is 4 * 2 + 3 = 11, and the last bit of byte 89 is pixel 89 * 8 + 7 =
  // 719.
  a.write(0xB000, 3 * 0x2000 + 2 * 90 + 89, 0x01);  // row 11, last pixel
  IndexImage herc = a.scanIndices();
  ASSERT_EQ(herc.width, 720);
  ASSERT_EQ(herc.height, 348);
  EXPECT_EQ(herc.at(719, 11), 1);
  EXPECT_EQ(herc.at(719, 10), 0);
}

TEST(GraphicsAdapterPalette, PlanarColoursGoThroughPaletteRegistersAndDac) {
  GraphicsAdapter a;
  a.setMode(kModeEga16);
  a.write(0xA000, 0, 0x80);  // pixel 0 = colour 15
  auto colour = [&a]() {
    const RgbImage img = a.scanOut();
    const uint8_t* p = img.at(0, 0);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Palette register 15 starts at 63, so each component is 42 + 21 = 63 and expands to 255.
  EXPECT_EQ(colour(), (std::array<int, 3>{255, 255, 255}));
  a.setPaletteRegister(15, 0b100100);  // both red bits
  EXPECT_EQ(colour(), (std::array<int, 3>{255, 0, 0}));
  a.setPaletteRegister(15, 0b010000);  // secondary green only
  EXPECT_EQ(colour(), (std::array<int, 3>{0, 85, 0}));
  // Register 15 now selects DAC entry 15, the one set next; its levels 10, 20 and 63 expand to 40,
  // 81 and 255.
  a.setPaletteRegister(15, 15);
  a.setDacRegister(15, 10, 20, 63);
  EXPECT_EQ(colour(), (std::array<int, 3>{40, 81, 255}));
  // The DAC ports write red, green, blue and move to the next register.
  a.outByte(kDacWriteIndex, 14);
  for (uint8_t v : {1, 2, 3, 4, 5, 6}) a.outByte(kDacData, v);
  EXPECT_EQ(a.dacRegister(14), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(a.dacRegister(15), (std::array<uint8_t, 3>{4, 5, 6}));
}

TEST(GraphicsAdapterPalette, Mode19ShowsTheDacOfEachByte) {
  GraphicsAdapter a;
  a.setMode(kModeVga256);
  // Offset 63999 is the last byte of the screen. Blue level 31 expands to (31 * 255 + 31) / 63 =
  // 125, rounded down.
  a.write(0xA000, 320 * 199 + 319, 200);
  a.setDacRegister(200, 63, 0, 31);
  RgbImage rgb = a.scanOut();
  ASSERT_EQ(rgb.width, 320);
  ASSERT_EQ(rgb.height, 200);
  EXPECT_EQ(rgb.at(319, 199)[0], 255);
  EXPECT_EQ(rgb.at(319, 199)[2], 125);
  // Default table: CGA colours, then greys.
  EXPECT_EQ(a.dacRegister(9), (std::array<uint8_t, 3>{21, 21, 63}));
  // Entries 31 and 32 lie on either side of the border between the grey ramp and the first hue
  // group; eight steps on, blue has fallen to 0.
  EXPECT_EQ(a.dacRegister(31), (std::array<uint8_t, 3>{63, 63, 63}));
  EXPECT_EQ(a.dacRegister(32), (std::array<uint8_t, 3>{0, 0, 63}));
  EXPECT_EQ(a.dacRegister(40), (std::array<uint8_t, 3>{63, 0, 0}));
}

TEST(GraphicsAdapterBios, AnswersAsColourOrMonochromeVga) {
  GraphicsAdapter colour(false), mono(true);
  // D4h and B4h are the low bytes of the colour and monochrome CRT controller ports, 3D4h and
  // 3B4h.
  EXPECT_EQ(colour.displayCombination(), 8);
  EXPECT_EQ(colour.crtPortByte(), 0xD4);
  EXPECT_EQ(mono.displayCombination(), 7);
  EXPECT_EQ(mono.crtPortByte(), 0xB4);
  EXPECT_EQ(colour.herculesDriverQuery(), 255);
}

}  // namespace
}  // namespace vlm::platform
