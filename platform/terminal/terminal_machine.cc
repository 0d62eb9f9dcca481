/*
 * Sets up the machine in stages: a failed console leaves everything else empty, and machine_ is
 * filled last because it is built from the other parts.
 */
#include "platform/terminal/terminal_machine.h"

#include <cstdio>

namespace vlm::platform {

TerminalMachine::TerminalMachine(const char* program) {
  if (!console_.ok()) {
    std::fprintf(stderr, "%s: %s\n", program, console_.error().c_str());
    return;
  }
  files_.emplace(DosFiles::fromEnvironment());
  printer_ = printerFromEnvironment();
  commands_.emplace(console_);
  machine_.emplace(Platform{console_, *files_, *printer_, *commands_});
}

}  // namespace vlm::platform
