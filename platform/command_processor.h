// The command processor: runs another program with its arguments, directly (never through
// a shell, so an argument is only ever an argument), or an interactive shell for the DOS
// shell feature. The console is given back around it and taken again afterwards.
#ifndef VLM_PLATFORM_COMMAND_PROCESSOR_H_
#define VLM_PLATFORM_COMMAND_PROCESSOR_H_

#include <functional>
#include <string>
#include <vector>

namespace vlm::platform {

class Console;

class CommandProcessor {
 public:
  virtual ~CommandProcessor() = default;
  // Runs program with args; returns its exit status, or -1 when it could not be started.
  virtual int run(const std::string& program, const std::vector<std::string>& args) = 0;
  // Runs an interactive shell ($SHELL, else /bin/sh) on a cleared screen, after showing a
  // banner line and an empty line at its top.
  virtual int shell(const std::string& banner) = 0;
  // Runs program with args in the host folder `folder` ("" for the current one), its input
  // empty and its output and error text collected into `output` (the last 64 KB) instead
  // of shown; the console stays with this program. While it runs, goingOn (when given) is
  // called about every kGoingOnMs; false ends the program. Returns the exit status, 128 +
  // the signal for a program that was killed, or -1 when it could not be started.
  static constexpr int kGoingOnMs = 100;
  using GoingOn = std::function<bool()>;
  virtual int runCollecting(const std::string& folder, const std::string& program,
                            const std::vector<std::string>& args, std::string& output,
                            const GoingOn& goingOn = {});
};

// The real one: fork and exec, with the console suspended while the child runs. Programs
// named without a folder are looked up beside the running program first, then on PATH.
class HostCommandProcessor : public CommandProcessor {
 public:
  explicit HostCommandProcessor(Console& console) : console_(console) {}
  int run(const std::string& program, const std::vector<std::string>& args) override;
  int shell(const std::string& banner) override;
  int runCollecting(const std::string& folder, const std::string& program,
                    const std::vector<std::string>& args, std::string& output,
                    const GoingOn& goingOn = {}) override;

 private:
  Console& console_;
};

// The folder the running program was started from (for finding its companions).
std::string programFolder();

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_COMMAND_PROCESSOR_H_
