// The four decoders. Each writes the picture rows straight into video memory, exactly the
// header's bytes-per-line count of bytes per plane row, numbering the rows from 0 (the
// 256-colour decoder from Ymin) and stopping once row Ymax is complete or the data ends;
// rows the data does not reach keep what the memory held.
//
//   decoder   segment of page p       row r starts at
//   CGA       B800h + p * 16 KB       (r mod 2) * 2000h + (r div 2) * 80
//   planar    A000h + p * 32 KB       start + r * 80, one plane after the other
//   Hercules  B000h + p * 32 KB       (r mod 4) * 2000h + (r div 4) * 90
//   VGA 256   A000h + p * 32 KB       (r - Ymin) * 320
//
// Offsets wrap within the 64 KB segment, as the processor's do.
#ifndef VLM_VIEWER_DECODERS_H_
#define VLM_VIEWER_DECODERS_H_

#include "platform/graphics/graphics_adapter.h"
#include "viewer/pcx_header.h"
#include "viewer/run_length_reader.h"

namespace vlm::viewer {

inline constexpr int kPlanarBytesPerScreenRow = 80;

void decodeCga(const PcxHeader& header, RunLengthReader& data, platform::GraphicsAdapter& card,
               int page);
// The planar decoder sets the map mask to 1, 2, 4, 8 ... for the planes of each row. Bytes
// in which fewer than 8 pixels of the picture width remain go through the bit mask
// (leftmost bits only); bytes past the width are skipped. A row argument other than 0
// starts the picture at byte row * 80 + column - 1.
void decodePlanar(const PcxHeader& header, RunLengthReader& data, platform::GraphicsAdapter& card,
                  int page, int row, int column);
void decodeHercules(const PcxHeader& header, RunLengthReader& data, platform::GraphicsAdapter& card,
                    int page);
void decodeVga256(const PcxHeader& header, RunLengthReader& data, platform::GraphicsAdapter& card,
                  int page);

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_DECODERS_H_
