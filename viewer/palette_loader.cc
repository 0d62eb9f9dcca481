/*
 * Converts the header's colours to the register values a layout needs and writes them to the card.
 */
#include "viewer/palette_loader.h"

#include "viewer/layout.h"

namespace vlm::viewer {

uint8_t egaPaletteValue(Rgb c) {
  // Leaves 0 to 3 for each primary. Red 85 gives 1 and becomes 32, while red 170 gives 2 and
  // becomes 4.
  const int r = c.r / 64, g = c.g / 64, b = c.b / 64;
  int v = 0;
  if (r & 1) v += 32;
  if (r & 2) v += 4;
  if (g & 1) v += 16;
  if (g & 2) v += 2;
  if (b & 1) v += 8;
  if (b & 2) v += 1;
  return static_cast<uint8_t>(v);
}

void loadPalette(const PcxHeader& header, int layout, int adapterCode,
                 platform::GraphicsAdapter& card) {
  if (header.version() != 2 && header.version() != 5) return;
  if (layout == kLayoutEga || (layout == kLayoutVga16 && adapterCode == 5)) {
    for (int c = 0; c < 16; ++c) card.setPaletteRegister(c, egaPaletteValue(header.colour16(c)));
  } else if (layout == kLayoutVga16) {
    for (int c = 0; c < 16; ++c) {
      // Register c has to name DAC entry c, or the colour set next would show under another index.
      card.setPaletteRegister(c, static_cast<uint8_t>(c));
      const Rgb rgb = header.colour16(c);
      card.setDacRegister(c, rgb.r / 4, rgb.g / 4, rgb.b / 4);
    }
  } else if (layout == kLayoutVga256) {
    for (int c = 0; c < 256; ++c) {
      const Rgb rgb = header.colour256(c);
      card.setDacRegister(c, rgb.r / 4, rgb.g / 4, rgb.b / 4);
    }
  }
}

}  // namespace vlm::viewer
