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

#include "frame/shell_context.h"
#include "frame/state/modes.h"  // outputRunning
#include "frame/state/next.h"

namespace vlm {

// One pass of the key loop: waits (blocking) for a key or a click, dispatches it and
// returns where control goes next.
Next keyLoop(ShellContext ctx);

// Dispatches one key text as the key loop does.
Next dispatchKey(ShellContext ctx, const std::string& key);
// Dispatches a left click at a pixel position (x 0-639, y 0-199).
Next dispatchClick(ShellContext ctx, int x, int y);

// Shows the problem screen for a run-time error; returns false when the user ended the
// program there.
bool reportFault(ShellContext ctx, int code);

// The program's loop, starting at `first`; returns when the program ends.
void runProgram(ShellContext ctx, Next first);
void runProgram(ShellContext ctx);

}  // namespace vlm

#endif  // VLM_FRAME_KEY_LOOP_H_
