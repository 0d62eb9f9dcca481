// The program's one key loop.
//
// runProgram owns the loop: it acts on where the last action sent control (reload the
// catalog, redraw the main screen or the key bar, end), then runs one pass of the key loop,
// which waits for a key or a click and dispatches it. No screen calls the main screen or
// the loop itself, so the stack stays flat however long the session. Run-time faults from
// any action come back here, are shown on the problem screen, and the catalog is reloaded.
#ifndef VLM_FRAME_KEY_LOOP_H_
#define VLM_FRAME_KEY_LOOP_H_

#include <string>

#include "frame/state/modes.h"  // outputRunning

namespace vlm {

struct App;
enum class Next;

// One pass of the key loop: waits (blocking) for a key or a click, dispatches it and
// returns where control goes next.
Next keyLoop(App& app);

// Dispatches one key text as the key loop does.
Next dispatchKey(App& app, const std::string& key);
// Dispatches a left click at a pixel position (x 0-639, y 0-199).
Next dispatchClick(App& app, int x, int y);

// Shows the problem screen for a run-time error; returns false when the user ended the
// program there.
bool reportFault(App& app, int code);

// The program's loop, starting at `first`; returns when the program ends.
void runProgram(App& app, Next first);
void runProgram(App& app);

}  // namespace vlm

#endif  // VLM_FRAME_KEY_LOOP_H_
