/*
 * Fills a PcxHeader from the start of a source and, for 8 bits per pixel, from its end.
 */
#include "viewer/pcx_header.h"

namespace vlm::viewer {

HeaderResult readPcxHeader(PictureSource& source, PcxHeader* header) {
  // Clears what an earlier read left, so that a short palette read ends in zeros.
  header->bytes.fill(0);
  std::array<uint8_t, kPcxHeaderBytes> raw{};
  if (source.readAt(0, raw.data(), raw.size()) != raw.size()) return HeaderResult::kUnreadable;
  for (size_t i = 0; i < kPcxKeptHeaderBytes; ++i) header->bytes[i] = raw[i];
  if (header->encoding() != 1) return HeaderResult::kNotRunLength;
  if (header->bitsPerPixel() == 8) {
    const int64_t size = source.size();
    const int64_t from = size > kPcxPaletteBytes ? size - kPcxPaletteBytes : 0;
    source.readAt(from, header->bytes.data() + kPcxKeptHeaderBytes, kPcxPaletteBytes);
  }
  return HeaderResult::kRead;
}

}  // namespace vlm::viewer
