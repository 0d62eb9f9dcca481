// The eXit menu's ways out: the DOS shell, the user's own utility command and the end of
// the program.
#ifndef VLM_FRAME_SHELL_COMMANDS_H_
#define VLM_FRAME_SHELL_COMMANDS_H_

#include "frame/shell_context.h"
#include "frame/state/next.h"

namespace vlm {

inline constexpr const char* kShellBanner = "Type EXIT to return to VLM.";
inline constexpr const char* kUserUtilityCommand = "Utility";

// Gives the terminal to an interactive shell; afterwards the screen is put back as it was.
Next dosShell(ShellContext ctx);
// Runs the command "Utility", then reloads the catalog.
Next runUserUtility(ShellContext ctx);
// Marks the program as ending.
Next exitProgram(ShellContext ctx);

}  // namespace vlm

#endif  // VLM_FRAME_SHELL_COMMANDS_H_
