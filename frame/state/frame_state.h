// What the main screen keeps for the whole run: the menu texts loaded from the help file.
#ifndef VLM_FRAME_STATE_FRAME_STATE_H_
#define VLM_FRAME_STATE_FRAME_STATE_H_

#include "frame/state/screen_config.h"

namespace vlm {

struct FrameState {
  // The texts as loaded; the setting texts are laid over a copy each time a menu opens.
  MenuTable menus;
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_FRAME_STATE_H_
