/*
 * Turns a PNG file into one value and one colour per pixel. The chunk walk gathers the header, the
 * palette and the compressed data; that data is inflated in one go, the row filters are undone
 * from the top row down, and the packed pixels are spread out into the two images. A failure sets
 * the error text and returns false, and the output is touched only in the last stage.
 */
#include "viewer/reference_png.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace vlm::viewer {

namespace {

uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Picks the neighbour nearest to a + b - c. Ties go to a, then b, an order shared with the
// encoder, so the comparisons must not be rearranged. With a = 50, b = 60, c = 50 the estimate is
// 60 and b is returned.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

bool readReferencePng(const std::string& path, ReferencePng* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector and so fails the size test below.
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
    *error = "not a PNG file: " + path;
    return false;
  }
  int width = 0, height = 0, depth = 0, colourType = 0;
  std::vector<uint8_t> compressed, palette;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t len = be32(&file[at]);
    if (at + 12 + len > file.size()) break;
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const uint8_t* body = &file[at + 8];
    if (type == "IHDR" && len >= 13) {
      width = static_cast<int>(be32(body));
      height = static_cast<int>(be32(body + 4));
      depth = body[8];
      colourType = body[9];
      if (body[12] != 0) {
        *error = "interlaced PNG";
        return false;
      }
    } else if (type == "PLTE") {
      palette.assign(body, body + len);
    } else if (type == "IDAT") {
      // The zlib stream may be split at any byte between IDAT chunks, so the pieces are joined
      // before inflating.
      compressed.insert(compressed.end(), body, body + len);
    }
    at += 12 + len;
  }
  const int channels = colourType == 2 ? 3 : 1;
  const bool supported =
      (colourType == 0 && depth == 8) || (colourType == 2 && depth == 8) ||
      (colourType == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8));
  if (width <= 0 || height <= 0 || !supported) {
    *error = "unsupported PNG kind";
    return false;
  }
  // Rounded up to whole bytes: 5 pixels of 2 bits take 10 bits, and (10 + 7) / 8 = 2.
  const size_t stride = (static_cast<size_t>(width) * channels * depth + 7) / 8;
  std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(height));
  // Capacity going in, bytes written coming out; anything but an exact fit is refused.
  uLongf rawLen = raw.size();
  if (uncompress(raw.data(), &rawLen, compressed.data(), compressed.size()) != Z_OK ||
      rawLen != raw.size()) {
    *error = "bad PNG data";
    return false;
  }
  // Distance in bytes to the left neighbour for the filters; it is 1 when several pixels share a
  // byte.
  const size_t bpp = depth == 8 ? static_cast<size_t>(channels) : 1;
  std::vector<uint8_t> rows(stride * static_cast<size_t>(height));
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    const uint8_t filter = raw[y * (stride + 1)];
    const uint8_t* src = &raw[y * (stride + 1) + 1];
    uint8_t* dst = &rows[y * stride];
    const uint8_t* up = y > 0 ? &rows[(y - 1) * stride] : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= bpp ? dst[i - bpp] : 0;
      const int b = up ? up[i] : 0;
      const int c = (up && i >= bpp) ? up[i - bpp] : 0;
      int v = src[i];
      switch (filter) {
        case 1:
          v += a;
          break;
        case 2:
          v += b;
          break;
        case 3:
          v += (a + b) / 2;
          break;
        case 4:
          v += paeth(a, b, c);
          break;
        default:
          break;
      }
      // The cast keeps the sum modulo 256: 200 + 100 = 300 is stored as 44.
      dst[i] = static_cast<uint8_t>(v);
    }
  }
  out->values = {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  out->rgb = {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &rows[static_cast<size_t>(y) * stride];
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      uint8_t* rgb = &out->rgb.pixels[i * 3];
      if (colourType == 2) {
        rgb[0] = row[x * 3];
        rgb[1] = row[x * 3 + 1];
        rgb[2] = row[x * 3 + 2];
        out->values.pixels[i] = 0;
        continue;
      }
      const int bitAt = x * depth;
      // The leftmost pixel sits in the top bits. At 2 bits a pixel, x = 5 starts at bit 10, so
      // byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
      const uint8_t v =
          static_cast<uint8_t>((row[bitAt / 8] >> (8 - depth - bitAt % 8)) & ((1 << depth) - 1));
      out->values.pixels[i] = v;
      if (colourType == 0) {
        rgb[0] = rgb[1] = rgb[2] = v;
      } else if (static_cast<size_t>(v) * 3 + 2 < palette.size()) {
        // With 16 entries the palette has 48 bytes: index 15 needs byte 47 and passes, index 16
        // needs byte 50 and fails the read.
        rgb[0] = palette[v * 3u];
        rgb[1] = palette[v * 3u + 1];
        rgb[2] = palette[v * 3u + 2];
      } else {
        *error = "palette index outside PLTE";
        return false;
      }
    }
  }
  return true;
}

}  // namespace vlm::viewer
