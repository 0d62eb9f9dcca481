/*
 * Asks isatty about standard error; a failed check counts as no terminal.
 */
#include "platform/std_streams.h"

#include <unistd.h>

namespace vlm::platform {

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace vlm::platform
