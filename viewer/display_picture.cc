/*
 * Takes a picture from header to screen: the header picks a layout, the layout picks a mode, a
 * palette rule and a decoder, and the decoder draws from the run-length data. A header that is
 * refused ends the call before the card is touched.
 */
#include "viewer/display_picture.h"

#include "viewer/decoders.h"
#include "viewer/layout.h"
#include "viewer/palette_loader.h"
#include "viewer/pcx_header.h"
#include "viewer/run_length_reader.h"

namespace vlm::viewer {

PictureResult displayPicture(PictureSource& file, int page, int row, int column, int adapterCode,
                             platform::GraphicsAdapter& card) {
  PcxHeader header;
  switch (readPcxHeader(file, &header)) {
    case HeaderResult::kUnreadable:
      return PictureResult::kUnreadable;
    case HeaderResult::kNotRunLength:
      return PictureResult::kNotRunLength;
    case HeaderResult::kRead:
      break;
  }
  const int layout = chooseLayout(header);

  // Planar stays the choice for layouts 5 and 8, and also for layout 9 when the adapter code is
  // not 8.
  enum class Decoder { kCga, kHercules, kVga256, kPlanar } decoder = Decoder::kPlanar;
  switch (layout) {
    case kLayoutCga4:
      card.setMode(platform::kModeCga4);
      decoder = Decoder::kCga;
      break;
    case kLayoutCga2:
      card.setMode(platform::kModeCga2);
      decoder = Decoder::kCga;
      break;
    case kLayoutHercules:
      // With code 3 no mode is set here, so the card stays in the one it has.
      if (adapterCode != 3) card.setHerculesGraphics();
      decoder = Decoder::kHercules;
      break;
    case kLayoutVga256:
      if (adapterCode == 8) {
        card.setMode(platform::kModeVga256);
        decoder = Decoder::kVga256;
      }
      break;
    case kLayoutEga:
      // With other codes the current mode stays, as it does for layout 8.
      if (adapterCode == 8) card.setMode(platform::kModeEga16);
      break;
    default:
      break;
  }
  loadPalette(header, layout, adapterCode, card);

  RunLengthReader data(file, kPcxDataStart);
  switch (decoder) {
    case Decoder::kCga:
      decodeCga(header, data, card, page);
      break;
    case Decoder::kHercules:
      decodeHercules(header, data, card, page);
      break;
    case Decoder::kVga256:
      decodeVga256(header, data, card, page);
      break;
    case Decoder::kPlanar:
      decodePlanar(header, data, card, page, row, column);
      break;
  }
  return PictureResult::kShown;
}

}  // namespace vlm::viewer
