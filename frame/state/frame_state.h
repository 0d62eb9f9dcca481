// What the main screen keeps for the whole run: the menu texts loaded from the help file,
// and the problem report its error trap shows.
#ifndef VLM_FRAME_STATE_FRAME_STATE_H_
#define VLM_FRAME_STATE_FRAME_STATE_H_

#include "frame/state/problem_reporter.h"
#include "frame/state/screen_config.h"

namespace vlm {

struct FrameState {
  // The texts as loaded; the setting texts are laid over a copy each time a menu opens.
  MenuTable menus;
  // Why the start could not go on (the help file missing), for the program to say again
  // once the screen is given back; empty when it could.
  std::string startFailure;
  ProblemReporter* problemReporter = nullptr;  // the error trap's problem report
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_FRAME_STATE_H_
