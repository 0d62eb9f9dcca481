// The terminal device: raw mode, reads and writes, its size, and the signals that concern
// it. Raw mode is undone on every way out of the program: normal exit, SIGTERM, SIGHUP,
// SIGINT, SIGQUIT and the crash signals (after which the signal takes its usual course).
// SIGTSTP gives the terminal back before stopping; on SIGCONT raw mode returns. While the
// terminal is given away (leave()), SIGINT and SIGQUIT are left to the program that has it.
//
// One device may be open at a time.
#ifndef VLM_PLATFORM_TERMINAL_TTY_DEVICE_H_
#define VLM_PLATFORM_TERMINAL_TTY_DEVICE_H_

#include <string>
#include <string_view>

namespace vlm::platform {

class TtyDevice {
 public:
  TtyDevice() = default;
  ~TtyDevice();
  TtyDevice(const TtyDevice&) = delete;
  TtyDevice& operator=(const TtyDevice&) = delete;

  // Finds the terminal (standard input and output, else /dev/tty) and installs the signal
  // handlers. False, with a message, when there is none.
  bool open(std::string& error);
  int inputFd() const { return in_; }
  int outputFd() const { return out_; }

  // Raw mode on, and the bytes that set the terminal up for us (sent now, and again after
  // a stop); leave() sends leaveBytes and restores the modes found at open().
  void enter(const std::string& enterBytes, const std::string& leaveBytes);
  void leave();
  bool entered() const;

  // Writes everything (retrying short writes).
  void write(std::string_view bytes);
  // Reads what is waiting without blocking; "" when nothing. Sets hungUp when the
  // terminal has gone away.
  std::string readAvailable(bool& hungUp);

  // Rows and columns of the terminal; false when they cannot be read.
  bool size(int& rows, int& columns) const;

  // Waits for input or a signal event for at most timeoutMs (-1: no limit). Returns
  // true when the terminal has input (or hung up).
  struct WaitResult {
    bool input = false;
    bool resized = false;    // SIGWINCH
    bool continued = false;  // back from a stop: everything must be redrawn
  };
  WaitResult wait(int timeoutMs);

 private:
  int in_ = -1;
  int out_ = -1;
  int ownFd_ = -1;  // /dev/tty when we opened it
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_TERMINAL_TTY_DEVICE_H_
