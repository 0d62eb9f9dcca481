// Filling the screen configuration table that the menu engine and other screens read.
#ifndef VLM_FRAME_SCREEN_SETUP_H_
#define VLM_FRAME_SCREEN_SETUP_H_

#include "frame/state/screen_config.h"

namespace vlm {

// Entry 1 the adapter type, 2-9 the menu attributes for it, 10 the mouse flag (-1 present).
void fillScreenConfig(ScreenConfig& config, int adapterType, bool mousePresent);

}  // namespace vlm

#endif  // VLM_FRAME_SCREEN_SETUP_H_
