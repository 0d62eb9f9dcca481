// Waiting for the user on the main screen's dialogs: a key or a mouse button.
#ifndef VLM_FRAME_TOOLBOX_INPUT_WAIT_H_
#define VLM_FRAME_TOOLBOX_INPUT_WAIT_H_

#include <string>

namespace vlm {

class Toolbox;

// Drops the press and release counts that earlier clicks left behind, so a wait that
// follows does not take an old click for a new one.
void forgetClicks(Toolbox& tb);

// Blocks until the left button is up, then forgets the clicks: a click that opens a
// dialog is not taken again by that dialog.
void waitForRelease(Toolbox& tb);

// Blocks until a key arrives or a mouse button is pressed. Returns the key text, or ""
// for a click (the button, 0 left, 1 right, goes to *button when asked for).
std::string waitKeyOrClick(Toolbox& tb, int* button = nullptr);

}  // namespace vlm

#endif  // VLM_FRAME_TOOLBOX_INPUT_WAIT_H_
