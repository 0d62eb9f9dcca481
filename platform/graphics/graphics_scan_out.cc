// Turning the visible page of video memory into a picture, the way the card's display
// circuit reads it: pixels from bit 7 down, CGA rows interleaved over two banks, Hercules
// rows over four, planar pixels made of one bit from each plane.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/graphics/graphics_adapter.h"

namespace vlm::platform {

namespace {

constexpr uint32_t kCgaStart = 0x8000;  // B800h within the B000h window
constexpr uint8_t kCga4Colours[4][3] = {{0, 0, 0}, {85, 255, 255}, {255, 85, 255}, {255, 255, 255}};

// The eight bits of a plane byte spread over eight pixel bytes, bit 7 in the first pixel's
// lowest bit: one look-up per plane gives the plane's bit of eight pixels at once.
struct PlaneSpread {
  std::array<uint64_t, 256> bits{};
  constexpr PlaneSpread() {
    for (unsigned v = 0; v < 256; ++v) {
      uint64_t spread = 0;
      for (unsigned b = 0; b < 8; ++b)
        spread |= static_cast<uint64_t>((v >> (7 - b)) & 1) << (8 * b);
      bits[v] = spread;
    }
  }
};
constexpr PlaneSpread kPlaneSpread;

}  // namespace

IndexImage GraphicsAdapter::scanIndices() const {
  IndexImage img;
  img.width = screenWidth();
  img.height = screenHeight();
  img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);
  auto bit = [](uint8_t byte, int x) { return (byte >> (7 - (x & 7))) & 1; };
  for (int y = 0; y < img.height; ++y) {
    uint8_t* row = &img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width)];
    switch (mode_) {
      case kModeCga2: {
        const uint8_t* src = &high_[kCgaStart + (y & 1) * 0x2000 + (y >> 1) * 80];
        for (int x = 0; x < img.width; ++x) row[x] = static_cast<uint8_t>(bit(src[x >> 3], x));
        break;
      }
      case kModeCga4: {
        const uint8_t* src = &high_[kCgaStart + (y & 1) * 0x2000 + (y >> 1) * 80];
        for (int x = 0; x < img.width; ++x) {
          row[x] = static_cast<uint8_t>((src[x >> 2] >> (6 - 2 * (x & 3))) & 3);
        }
        break;
      }
      case kModeHercules: {
        const uint8_t* src = &high_[(y & 3) * 0x2000 + (y >> 2) * 90];
        for (int x = 0; x < img.width; ++x) row[x] = static_cast<uint8_t>(bit(src[x >> 3], x));
        break;
      }
      case kModeVga256: {
        const uint8_t* src = &linear_[static_cast<size_t>(y) * 320];
        for (int x = 0; x < img.width; ++x) row[x] = src[x];
        break;
      }
      case kModeEgaMono:
      case kModeVgaMono: {
        const size_t base = static_cast<size_t>(y) * 80;
        for (int x = 0; x < img.width; ++x) {
          row[x] = static_cast<uint8_t>(bit(planes_[0][base + static_cast<size_t>(x >> 3)], x));
        }
        break;
      }
      default: {
        const size_t base = static_cast<size_t>(y) * 80;
        for (int bx = 0; bx < img.width / 8; ++bx) {
          const size_t at = base + static_cast<size_t>(bx);
          const unsigned p0 = planes_[0][at], p1 = planes_[1][at], p2 = planes_[2][at],
                         p3 = planes_[3][at];
          // The lowest byte is the first pixel.
          uint64_t eight = kPlaneSpread.bits[p0] | kPlaneSpread.bits[p1] << 1 |
                           kPlaneSpread.bits[p2] << 2 | kPlaneSpread.bits[p3] << 3;
          uint8_t* out = row + bx * 8;
          for (int b = 0; b < 8; ++b, eight >>= 8) out[b] = static_cast<uint8_t>(eight);
        }
        break;
      }
    }
  }
  return img;
}

std::array<uint8_t, 3> GraphicsAdapter::colourOf(uint8_t index) const {
  switch (mode_) {
    case kModeCga4:
      return {kCga4Colours[index & 3][0], kCga4Colours[index & 3][1], kCga4Colours[index & 3][2]};
    case kModeCga2:
    case kModeHercules:
    case kModeEgaMono:
    case kModeVgaMono:
      return index ? std::array<uint8_t, 3>{255, 255, 255} : std::array<uint8_t, 3>{0, 0, 0};
    case kModeVga256: {
      const auto& c = dac_[index];
      return {expandDac(c[0]), expandDac(c[1]), expandDac(c[2])};
    }
    default: {
      const auto& c = dac_[palette_[index & 15] & 63];
      return {expandDac(c[0]), expandDac(c[1]), expandDac(c[2])};
    }
  }
}

RgbImage GraphicsAdapter::scanOut() const {
  const IndexImage indices = scanIndices();
  RgbImage img;
  img.width = indices.width;
  img.height = indices.height;
  img.pixels.resize(indices.pixels.size() * 3);
  // Each colour as four bytes (the fourth spare): a pixel is one four-byte copy, the spare
  // byte overwritten by the next pixel; the last pixel copies its three bytes only.
  std::array<std::array<uint8_t, 4>, 256> colours;
  for (int i = 0; i < 256; ++i) {
    const auto c = colourOf(static_cast<uint8_t>(i));
    colours[static_cast<size_t>(i)] = {c[0], c[1], c[2], 0};
  }
  const size_t count = indices.pixels.size();
  if (count == 0) return img;
  const uint8_t* in = indices.pixels.data();
  uint8_t* out = img.pixels.data();
  for (size_t i = 0; i + 1 < count; ++i, out += 3) std::memcpy(out, colours[in[i]].data(), 4);
  std::memcpy(out, colours[in[count - 1]].data(), 3);
  return img;
}

}  // namespace vlm::platform
