// Waiting for the user on the main screen's dialogs: a key or a mouse button.
#ifndef VLM_FRAME_TOOLBOX_INPUT_WAIT_H_
#define VLM_FRAME_TOOLBOX_INPUT_WAIT_H_

#include <string>

namespace vlm {

class Toolbox;

// Drops the press and release counts that earlier clicks left behind, so a wait that
// follows does not take an old click for a new one.
void forgetClicks(Toolbox& tb);

// Blocks until every mouse button is up, then forgets the clicks. A click is a press and a
// release: a screen that acts on the press takes the release with it this way, so that the
// release reaches neither the screen itself again nor the screen after it (a menu that
// opens under the pointer chooses on a release).
void waitForRelease(Toolbox& tb);

// Blocks until a key arrives or a mouse button is pressed. Returns the key text, or ""
// for a click (the button, 0 left, 1 right, goes to *button and the pixel where it was
// pressed to *x, *y when asked for). A click is returned once its release came too.
std::string waitKeyOrClick(Toolbox& tb, int* button = nullptr, int* x = nullptr, int* y = nullptr);

// Blocks until a key arrives and returns it: the wait of a screen that takes keys only.
// Clicks meanwhile stay counted for the screen after it.
std::string waitForKey(Toolbox& tb);

// The look of a long piece of work at the keyboard between two stretches of it: true when
// ESC is among the keys typed since the last look. The keys up to the ESC are dropped, those
// after it stay for whoever reads next. Never waits.
bool escapeTyped(Toolbox& tb);

}  // namespace vlm

#endif  // VLM_FRAME_TOOLBOX_INPUT_WAIT_H_
