// A small PNG reader for the tests that compare decodes with reference pictures: 8-bit
// grey, 8-bit RGB and palette pictures of 1, 2, 4 or 8 bits, not interlaced.
#ifndef VLM_VIEWER_REFERENCE_PNG_H_
#define VLM_VIEWER_REFERENCE_PNG_H_

#include <string>

#include "platform/graphics/rgb_image.h"

namespace vlm::viewer {

struct ReferencePng {
  platform::IndexImage values;  // grey level or palette index per pixel
  platform::RgbImage rgb;       // the colours
};

// False (with a reason) when the file cannot be read or is not of a kind handled here.
bool readReferencePng(const std::string& path, ReferencePng* out, std::string* error);

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_REFERENCE_PNG_H_
