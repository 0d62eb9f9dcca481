// Loads a picture's colours into the card, for header versions 2 and 5 only:
//  - layout 5, and layout 8 on an EGA (adapter code 5): palette register c gets the 6-bit
//    EGA value of colour c, from the top two bits of each of its red, green and blue;
//  - layout 8 otherwise: palette registers 0-15 to themselves, DAC 0-15 to the colours / 4;
//  - layout 9: DAC 0-255 to the 256-colour palette / 4;
//  - other layouts keep the palette the mode set gave them.
#ifndef VLM_VIEWER_PALETTE_LOADER_H_
#define VLM_VIEWER_PALETTE_LOADER_H_

#include <cstdint>

#include "platform/graphics/graphics_adapter.h"
#include "viewer/pcx_header.h"

namespace vlm::viewer {

// The 6-bit EGA value (bits r g b R G B) nearest to a colour.
uint8_t egaPaletteValue(Rgb c);

void loadPalette(const PcxHeader& header, int layout, int adapterCode,
                 platform::GraphicsAdapter& card);

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_PALETTE_LOADER_H_
