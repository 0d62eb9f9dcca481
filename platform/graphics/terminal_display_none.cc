// Built when libchafa is not there: the terminal shows no picture (a PPM file still can).
#include "platform/graphics/graphics_display.h"

namespace vlm::platform {

bool TerminalGraphicsDisplay::show(const RgbImage&) { return false; }

}  // namespace vlm::platform
