// A PCX writer for the tools: pictures of 16 colours (four planes of one bit, the palette in
// the header) or 256 colours (one plane of eight bits, the palette after the picture data),
// run-length encoded one scan line at a time, as the viewer reads them.
#ifndef VLM_TOOLS_PCX_WRITER_H_
#define VLM_TOOLS_PCX_WRITER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlm::tools {

using Rgb = std::array<uint8_t, 3>;

struct Picture {
  Picture(int w, int h, int colourCount);

  int width;
  int height;
  int colours;                  // 16 or 256
  std::vector<uint8_t> pixels;  // colour numbers, row by row from the top
  std::array<Rgb, 256> palette{};

  uint8_t& at(int x, int y) {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  uint8_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// The bytes of the PCX file (version 5, run-length encoding).
std::vector<uint8_t> encodePcx(const Picture& picture);

}  // namespace vlm::tools

#endif  // VLM_TOOLS_PCX_WRITER_H_
