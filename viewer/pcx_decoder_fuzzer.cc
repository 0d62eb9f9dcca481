// Feeds arbitrary bytes to the viewer as a picture file, on the EGA or the VGA set-up
// (chosen by the file's last byte), so any read or write outside the card's memory shows.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/graphics_adapter.h"
#include "viewer/display_picture.h"
#include "viewer/picture_source.h"
#include "viewer/viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vlm::platform::GraphicsAdapter card;
  const uint8_t last = size > 0 ? data[size - 1] : 0;
  const int code = vlm::viewer::setUpScreen(last & 1 ? 8 : 5, card);
  vlm::viewer::MemoryPictureSource source(data, size);
  // A row argument other than 0 now and then.
  const int row = last & 0x80 ? (last >> 1) & 0x3F : 0;
  vlm::viewer::displayPicture(source, 0, row, row, code, card);
  return 0;
}
