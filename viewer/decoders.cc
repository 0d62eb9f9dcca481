#include "viewer/decoders.h"

#include <vector>

namespace vlm::viewer {

namespace {

using platform::GraphicsAdapter;

uint16_t wrap(long v) { return static_cast<uint16_t>(v & 0xFFFF); }

// Decodes rows first..last, bytesPerLine bytes each, handing each row's bytes to put(row,
// bytes, count). Stops early when the data ends (the part of a row that came is put).
template <typename Put>
void decodeRows(const PcxHeader& header, RunLengthReader& data, int first, int last, Put put) {
  const size_t bpl = static_cast<size_t>(header.bytesPerLine());
  if (bpl == 0) return;
  std::vector<uint8_t> row(bpl);
  for (int r = first; r <= last; ++r) {
    const size_t got = data.read(row.data(), bpl);
    put(r, row.data(), got);
    if (got < bpl) return;
  }
}

}  // namespace

void decodeCga(const PcxHeader& header, RunLengthReader& data, GraphicsAdapter& card, int page) {
  const auto segment = static_cast<uint16_t>(0xB800 + page * 0x400);
  decodeRows(header, data, 0, header.ymax(), [&](int r, const uint8_t* bytes, size_t n) {
    const long start = (r & 1) * 0x2000L + (r >> 1) * 80L;
    for (size_t i = 0; i < n; ++i)
      card.write(segment, wrap(start + static_cast<long>(i)), bytes[i]);
  });
}

void decodeHercules(const PcxHeader& header, RunLengthReader& data, GraphicsAdapter& card,
                    int page) {
  const auto segment = static_cast<uint16_t>(0xB000 + page * 0x800);
  decodeRows(header, data, 0, header.ymax(), [&](int r, const uint8_t* bytes, size_t n) {
    const long start = (r & 3) * 0x2000L + (r >> 2) * 90L;
    for (size_t i = 0; i < n; ++i)
      card.write(segment, wrap(start + static_cast<long>(i)), bytes[i]);
  });
}

void decodeVga256(const PcxHeader& header, RunLengthReader& data, GraphicsAdapter& card, int page) {
  const auto segment = static_cast<uint16_t>(0xA000 + page * 0x800);
  const int ymin = header.ymin();
  decodeRows(header, data, ymin, header.ymax(), [&](int r, const uint8_t* bytes, size_t n) {
    const long start = static_cast<long>(r - ymin) * 320L;
    for (size_t i = 0; i < n; ++i)
      card.write(segment, wrap(start + static_cast<long>(i)), bytes[i]);
  });
}

void decodePlanar(const PcxHeader& header, RunLengthReader& data, GraphicsAdapter& card, int page,
                  int row, int column) {
  using namespace platform;
  const auto segment = static_cast<uint16_t>(0xA000 + page * 0x800);
  const long start = row != 0 ? static_cast<long>(row) * kPlanarBytesPerScreenRow + column - 1 : 0;
  const int planes = header.planes();
  const int width = header.width();
  auto gc = [&card](int index, uint8_t value) {
    card.outWord(kGraphicsIndex, static_cast<uint16_t>(value << 8 | index));
  };
  auto mapMask = [&card](uint8_t value) {
    card.outWord(kSequencerIndex, static_cast<uint16_t>(value << 8 | kSeqMapMask));
  };
  mapMask(0x0F);
  gc(kGcSetResetEnable, 0);
  gc(kGcColourCompare, 0);
  gc(kGcRotateFunction, 0);
  gc(kGcMode, 0);
  gc(kGcColourDontCare, 0x0F);
  gc(kGcBitMask, 0xFF);

  if (planes > 0) {
    // Each decoded "row" here is one plane row; screen row and plane follow from its number.
    const long planeRows = (static_cast<long>(header.ymax()) + 1) * planes;
    decodeRows(header, data, 0, static_cast<int>(planeRows - 1),
               [&](int n, const uint8_t* bytes, size_t count) {
                 const int r = n / planes;
                 const int plane = n % planes;
                 mapMask(plane < 8 ? static_cast<uint8_t>(1u << plane) : 0);
                 const long base = start + static_cast<long>(r) * kPlanarBytesPerScreenRow;
                 // Whole bytes of the picture go as one block; then a byte that is partly
                 // picture goes through the bit mask; the rest is past the width.
                 const long whole = width > 0 ? width / 8 : 0;
                 const size_t full =
                     static_cast<size_t>(whole) < count ? static_cast<size_t>(whole) : count;
                 card.writeBlock(segment, wrap(base), bytes, full);
                 const long remaining = width - static_cast<long>(full) * 8;
                 if (full < count && remaining > 0 && remaining < 8) {
                   const uint16_t at = wrap(base + static_cast<long>(full));
                   gc(kGcBitMask, static_cast<uint8_t>(0xFF << (8 - remaining)));
                   card.read(segment, at);  // the latches keep the bits outside the mask
                   card.write(segment, at, bytes[full]);
                   gc(kGcBitMask, 0xFF);
                 }
               });
  }

  gc(kGcSetResetEnable, 0);
  gc(kGcRotateFunction, 0);
  gc(kGcBitMask, 0xFF);
  mapMask(0x0F);
}

}  // namespace vlm::viewer
