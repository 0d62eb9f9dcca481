// Showing one PCX picture: header, layout, screen mode, palette, decoder.
#ifndef VLM_VIEWER_DISPLAY_PICTURE_H_
#define VLM_VIEWER_DISPLAY_PICTURE_H_

#include "platform/graphics/graphics_adapter.h"
#include "viewer/picture_source.h"

namespace vlm::viewer {

enum class PictureResult { kShown, kUnreadable, kNotRunLength };

// Shows the picture of an open file on a page of the card, starting at a text row and
// column (0, 0: the top-left corner). adapterCode is the code the screen was set up for;
// it decides which modes the layouts may switch to. The mode is set before the palette is
// loaded, so the colours the picture brings survive the mode set.
PictureResult displayPicture(PictureSource& file, int page, int row, int column, int adapterCode,
                             platform::GraphicsAdapter& card);

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_DISPLAY_PICTURE_H_
