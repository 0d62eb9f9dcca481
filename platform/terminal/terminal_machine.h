// The machine a program runs on in a terminal: the terminal's console, the drives and the
// printer the environment names, and the host's command processor.
#ifndef VLM_PLATFORM_TERMINAL_TERMINAL_MACHINE_H_
#define VLM_PLATFORM_TERMINAL_TERMINAL_MACHINE_H_

#include <memory>
#include <optional>

#include "platform/command_processor.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/terminal/terminal_console.h"

namespace vlm::platform {

class TerminalMachine {
 public:
  // Takes the terminal. When it cannot be used, the standard error says why after the
  // program's name ("VLM: ...") and ok() is false; nothing else is set up then.
  explicit TerminalMachine(const char* program);
  TerminalMachine(const TerminalMachine&) = delete;
  TerminalMachine& operator=(const TerminalMachine&) = delete;

  bool ok() const { return machine_.has_value(); }
  Platform& platform() { return *machine_; }
  Printer& printer() { return *printer_; }

 private:
  TerminalConsole console_;
  std::optional<DosFiles> files_;
  std::unique_ptr<Printer> printer_;
  std::optional<HostCommandProcessor> commands_;
  std::optional<Platform> machine_;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_TERMINAL_TERMINAL_MACHINE_H_
