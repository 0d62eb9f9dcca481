/*
 * Computes the colour tables of a mode set as 6-bit DAC components, 0 to 63. The tables start
 * zeroed, so entries that no loop reaches stay black. vga256DefaultDac() lays nine stretches from
 * hueGroup() end to end after the CGA colours and the greys.
 */
#include "platform/graphics/default_palettes.h"

namespace vlm::platform {

std::array<uint8_t, 16> defaultEgaPaletteRegisters() {
  return {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}

DacTable egaColourDac() {
  DacTable t{};
  for (int v = 0; v < 64; ++v) {
    auto level = [v](int primaryBit, int secondaryBit) {
      return static_cast<uint8_t>(((v >> primaryBit) & 1) * 42 + ((v >> secondaryBit) & 1) * 21);
    };
    // For v = 20 (010100b) bits 4 and 2 are set: red 42, green 21, blue 0, which is brown.
    t[static_cast<size_t>(v)] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return t;
}

namespace {

// One group of 24 hues around the colour wheel, from blue through magenta, red, yellow,
// green and cyan back towards blue; ramp holds the five component levels, low to high.
void hueGroup(DacTable& t, int first, const std::array<uint8_t, 5>& ramp) {
  const uint8_t lo = ramp[0];
  const uint8_t hi = ramp[4];
  int i = first;
  auto put = [&](uint8_t r, uint8_t g, uint8_t b) { t[static_cast<size_t>(i++)] = {r, g, b}; };
  // Each loop stops one level short because the next one starts there, so six loops of four fill
  // 24 entries without a repeat. From entry 32 with levels 0 to 63, entry 36 is magenta (63, 0,
  // 63) and entry 40 red (63, 0, 0).
  for (int k = 0; k < 4; ++k) put(ramp[static_cast<size_t>(k)], lo, hi);  // red rises
  for (int k = 4; k > 0; --k) put(hi, lo, ramp[static_cast<size_t>(k)]);  // blue falls
  for (int k = 0; k < 4; ++k) put(hi, ramp[static_cast<size_t>(k)], lo);  // green rises
  for (int k = 4; k > 0; --k) put(ramp[static_cast<size_t>(k)], hi, lo);  // red falls
  for (int k = 0; k < 4; ++k) put(lo, hi, ramp[static_cast<size_t>(k)]);  // blue rises
  for (int k = 4; k > 0; --k) put(lo, ramp[static_cast<size_t>(k)], hi);  // green falls
}

}  // namespace

DacTable vga256DefaultDac() {
  DacTable t{};
  static constexpr uint8_t kCga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                          {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                          {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                          {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (size_t i = 0; i < 16; ++i) t[i] = {kCga[i][0], kCga[i][1], kCga[i][2]};
  static constexpr uint8_t kGrey[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                        28, 32, 36, 40, 45, 50, 56, 63};
  for (size_t i = 0; i < 16; ++i) t[16 + i] = {kGrey[i], kGrey[i], kGrey[i]};
  // The starts are 24 apart, the number of entries hueGroup() writes; the last group ends at 247.
  hueGroup(t, 32, {0, 16, 31, 47, 63});
  hueGroup(t, 56, {31, 39, 47, 55, 63});
  hueGroup(t, 80, {45, 49, 54, 58, 63});
  hueGroup(t, 104, {0, 7, 14, 21, 28});
  hueGroup(t, 128, {14, 17, 21, 24, 28});
  hueGroup(t, 152, {20, 22, 24, 26, 28});
  hueGroup(t, 176, {0, 4, 8, 12, 16});
  hueGroup(t, 200, {8, 10, 12, 14, 16});
  hueGroup(t, 224, {11, 12, 13, 15, 16});
  return t;
}

}  // namespace vlm::platform
