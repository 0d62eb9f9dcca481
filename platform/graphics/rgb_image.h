// Pictures as the graphics card shows them: one palette index per pixel, or one RGB triple
// per pixel, rows from the top, pixels from the left.
#ifndef VLM_PLATFORM_GRAPHICS_RGB_IMAGE_H_
#define VLM_PLATFORM_GRAPHICS_RGB_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlm::platform {

struct IndexImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height values

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 3 bytes: red, green, blue

  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 3];
  }
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_GRAPHICS_RGB_IMAGE_H_
