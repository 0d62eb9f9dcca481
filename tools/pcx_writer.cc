/*
 * Turns a Picture into PCX bytes. encodePcx fills the header, then packs one row at a time into a
 * line buffer that encodeLine compresses and appends, so no run crosses into the next row. Up to
 * 16 colours are split over four bit planes; more take a byte per pixel and a palette at the end.
 */
#include "tools/pcx_writer.h"

#include <algorithm>

namespace vlm::tools {

namespace {

constexpr size_t kHeaderSize = 128;
constexpr int kLongestRun = 63;
constexpr uint8_t kRunMark = 0xC0;
constexpr uint8_t kPaletteMark = 12;

void putWord(std::vector<uint8_t>& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// Runs of equal bytes become a count byte (192 + n) and the byte; a single byte below 192
// stands for itself.
void encodeLine(const std::vector<uint8_t>& line, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < line.size()) {
    uint8_t b = line[i];
    size_t n = 1;
    while (i + n < line.size() && line[i + n] == b && n < kLongestRun) ++n;
    // A lone 200 needs a count too, or it would read as a run of 8; it becomes 193, 200. Seventy
    // equal bytes become runs of 63 and 7.
    if (n > 1 || b >= kRunMark) out.push_back(static_cast<uint8_t>(kRunMark + n));
    out.push_back(b);
    i += n;
  }
}

}  // namespace

Picture::Picture(int w, int h, int colourCount)
    : width(w), height(h), colours(colourCount), pixels(static_cast<size_t>(w) * h, 0) {}

std::vector<uint8_t> encodePcx(const Picture& p) {
  const bool planar = p.colours <= 16;
  const int planes = planar ? 4 : 1;
  int bytesPerLine = planar ? (p.width + 7) / 8 : p.width;
  // In planes, a width of 20 needs 3 bytes, rounded up to 4.
  bytesPerLine += bytesPerLine % 2;  // scan lines hold an even number of bytes

  std::vector<uint8_t> out(kHeaderSize, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version: the palette is in the file
  out[2] = 1;   // run-length encoding
  out[3] = static_cast<uint8_t>(planar ? 1 : 8);
  putWord(out, 8, p.width - 1);
  putWord(out, 10, p.height - 1);
  putWord(out, 12, p.width);
  putWord(out, 14, p.height);
  for (int c = 0; c < 16; ++c) {
    for (int k = 0; k < 3; ++k) out[static_cast<size_t>(16 + 3 * c + k)] = p.palette[c][k];
  }
  out[65] = static_cast<uint8_t>(planes);
  putWord(out, 66, bytesPerLine);
  putWord(out, 68, 1);  // a colour picture

  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine * planes));
  for (int y = 0; y < p.height; ++y) {
    // Planar pixels are only ORed in, so bits of the previous row must go.
    std::fill(line.begin(), line.end(), 0);
    for (int x = 0; x < p.width; ++x) {
      uint8_t c = p.at(x, y);
      if (planar) {
        // Colour 5 sets its bit in planes 0 and 2; the leftmost pixel is the highest bit.
        for (int plane = 0; plane < 4; ++plane) {
          if (c & (1 << plane)) {
            line[static_cast<size_t>(plane * bytesPerLine + x / 8)] |=
                static_cast<uint8_t>(0x80 >> (x % 8));
          }
        }
      } else {
        line[static_cast<size_t>(x)] = c;
      }
    }
    encodeLine(line, out);
  }
  if (!planar) {
    out.push_back(kPaletteMark);
    for (const Rgb& c : p.palette) out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

}  // namespace vlm::tools
