// The PCX header as the viewer keeps it: the first 68 bytes of the 128-byte header and,
// for 8 bits per pixel, the 768-byte palette from the end of the file, in one 836-byte
// buffer. Picture data starts at file offset 128.
//
//   offset  width  field
//        1      1  version (the palette is loaded only for versions 2 and 5)
//        2      1  encoding (1: run-length coded; anything else is not shown)
//        3      1  bits per pixel (per plane)
//    4..11   2 x 4  Xmin, Ymin, Xmax, Ymax (little-endian words)
//   12, 14   2 each horizontal and vertical resolution
//       16     48  16-colour palette, RGB triples
//       65      1  number of colour planes
//       66      2  bytes per line, per plane
//   68..835        256-colour palette (RGB triples), only for 8 bits per pixel
//
// The manufacturer byte and the marker byte before the 256-colour palette are not checked.
#ifndef VLM_VIEWER_PCX_HEADER_H_
#define VLM_VIEWER_PCX_HEADER_H_

#include <array>
#include <cstdint>

#include "viewer/picture_source.h"

namespace vlm::viewer {

inline constexpr int kPcxHeaderBytes = 128;
inline constexpr int kPcxKeptHeaderBytes = 68;
inline constexpr int kPcxPaletteBytes = 768;
inline constexpr int kPcxDataStart = 128;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

class PcxHeader {
 public:
  std::array<uint8_t, kPcxKeptHeaderBytes + kPcxPaletteBytes> bytes{};

  int version() const { return bytes[1]; }
  int encoding() const { return bytes[2]; }
  int bitsPerPixel() const { return bytes[3]; }
  int xmin() const { return word(4); }
  int ymin() const { return word(6); }
  int xmax() const { return word(8); }
  int ymax() const { return word(10); }
  int horizontalResolution() const { return word(12); }
  int verticalResolution() const { return word(14); }
  int planes() const { return bytes[65]; }
  int bytesPerLine() const { return word(66); }
  // May be zero or negative for a window whose end lies before its start.
  int width() const { return xmax() - xmin() + 1; }
  int height() const { return ymax() - ymin() + 1; }
  Rgb colour16(int c) const { return at(16 + 3 * (c & 15)); }
  Rgb colour256(int c) const { return at(kPcxKeptHeaderBytes + 3 * (c & 255)); }

 private:
  int word(int at) const {
    return bytes[static_cast<size_t>(at)] | bytes[static_cast<size_t>(at) + 1] << 8;
  }
  Rgb at(int offset) const {
    const auto o = static_cast<size_t>(offset);
    return {bytes[o], bytes[o + 1], bytes[o + 2]};
  }
};

enum class HeaderResult { kRead, kUnreadable, kNotRunLength };

// Reads the header (and for 8 bits per pixel the palette at the file end). A file shorter
// than the header is unreadable; one shorter than a palette gets what it has, the rest 0.
HeaderResult readPcxHeader(PictureSource& source, PcxHeader* header);

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_PCX_HEADER_H_
