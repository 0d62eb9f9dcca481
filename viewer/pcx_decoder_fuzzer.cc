// Feeds arbitrary bytes to the viewer as a picture file, on the EGA and the VGA set-ups,
// and scans the screen out, so any read or write outside the card's memory shows.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/graphics_adapter.h"
#include "viewer/display_picture.h"
#include "viewer/picture_source.h"
#include "viewer/viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int detected : {5, 8}) {
    vlm::platform::GraphicsAdapter card;
    const int code = vlm::viewer::setUpScreen(detected, card);
    vlm::viewer::MemoryPictureSource source(data, size);
    // A row argument other than 0 now and then, from the file's last byte.
    const int row = size > 0 && (data[size - 1] & 0x80) ? data[size - 1] & 0x7F : 0;
    vlm::viewer::displayPicture(source, 0, row, row, code, card);
    (void)card.scanOut();
  }
  return 0;
}
