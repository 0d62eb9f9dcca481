// Building PCX files in memory for the viewer's tests.
#ifndef VLM_VIEWER_PCX_TEST_FILES_H_
#define VLM_VIEWER_PCX_TEST_FILES_H_

#include <cstdint>
#include <vector>

namespace vlm::viewer {

struct PcxShape {
  int version = 5;
  int encoding = 1;
  int bitsPerPixel = 1;
  int xmin = 0, ymin = 0, xmax = 639, ymax = 349;
  int hres = 640, vres = 350;
  int planes = 4;
  int bytesPerLine = 80;
};

inline void putWord(std::vector<uint8_t>& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A 128-byte header for the shape; the 16-colour palette is left zero.
inline std::vector<uint8_t> pcxHeader(const PcxShape& s) {
  std::vector<uint8_t> b(128, 0);
  b[0] = 10;
  b[1] = static_cast<uint8_t>(s.version);
  b[2] = static_cast<uint8_t>(s.encoding);
  b[3] = static_cast<uint8_t>(s.bitsPerPixel);
  putWord(b, 4, s.xmin);
  putWord(b, 6, s.ymin);
  putWord(b, 8, s.xmax);
  putWord(b, 10, s.ymax);
  putWord(b, 12, s.hres);
  putWord(b, 14, s.vres);
  b[65] = static_cast<uint8_t>(s.planes);
  putWord(b, 66, s.bytesPerLine);
  return b;
}

// Run-length codes bytes the plain way: runs of up to 63, and bytes of 192 and up as runs
// of one, so the stream holds no bare byte of 193 or more.
inline void appendRunLength(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t n = 1;
    while (i + n < bytes.size() && bytes[i + n] == bytes[i] && n < 63) ++n;
    if (n > 1 || bytes[i] >= 192) {
      out.push_back(static_cast<uint8_t>(192 + n));
    }
    out.push_back(bytes[i]);
    i += n;
  }
}

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_PCX_TEST_FILES_H_
