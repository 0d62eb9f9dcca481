// The pictures of the sample catalog (its PICTURE FILE line names them), drawn by code:
// 640 x 350 pictures in 16 colours for the EGA layout and 320 x 200 pictures in 256 colours
// for the VGA layout.
#ifndef VLM_TOOLS_SAMPLE_PICTURES_H_
#define VLM_TOOLS_SAMPLE_PICTURES_H_

#include <string>
#include <vector>

#include "tools/pcx_writer.h"

namespace vlm::tools {

struct SamplePicture {
  std::string fileName;  // as the catalog names it, e.g. "HARBOUR.PCX"
  Picture picture;
};

std::vector<SamplePicture> samplePictures();

}  // namespace vlm::tools

#endif  // VLM_TOOLS_SAMPLE_PICTURES_H_
