// The colour tables the BIOS loads on a mode set.
#ifndef VLM_PLATFORM_GRAPHICS_DEFAULT_PALETTES_H_
#define VLM_PLATFORM_GRAPHICS_DEFAULT_PALETTES_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace vlm::platform {

using DacTable = std::array<std::array<uint8_t, 3>, 256>;

// Palette registers of the 16-colour modes: the EGA colours 0-5, brown (20), 7, 56-63.
std::array<uint8_t, 16> defaultEgaPaletteRegisters();

// The DAC of the 16-colour modes: entry v (bits r g b R G B, from bit 5 down) is the EGA
// colour of the 6-bit value v, each primary bit worth 42 and each secondary bit 21.
// Entries 64-255 are black.
DacTable egaColourDac();

// The DAC of mode 19: the 16 CGA colours, a 16-step grey ramp, the 216 hue, saturation and
// intensity colours, then 8 black entries.
DacTable vga256DefaultDac();

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_GRAPHICS_DEFAULT_PALETTES_H_
