// Where control goes after an action. The one key loop reads it; no screen calls the main
// screen itself, so a long session keeps a flat stack.
#ifndef VLM_FRAME_STATE_NEXT_H_
#define VLM_FRAME_STATE_NEXT_H_

namespace vlm {

enum class Next {
  kKeyLoop,       // straight back to the key loop
  kRedrawKeyBar,  // redraw row 25 and reprogram the function keys, then the key loop
  kMainScreen,    // full redraw of the main screen
  kReload,        // main-screen state, settings and catalog read again, then the main screen
  kRestart,       // the same after the screen set-up (after a format change or a rename)
  kQuit,          // end the program
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_NEXT_H_
