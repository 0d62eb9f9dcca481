// The console on a real terminal: the text screen shown with code page 437 as Unicode and
// the VGA colours, the keyboard and the mouse read from the terminal's escape sequences,
// the clock from a monotonic timer.
//
// The terminal must be at least 80 x 25; the screen is drawn at its top-left. While it is
// smaller, a request to enlarge it is shown instead, and keys and clicks are held until it
// is big enough again. Caps Lock and Num Lock cannot be read from a terminal, so
// keyboard.shiftFlags stays 0.
//
// A character typed or pasted that code page 437 has no form for makes no key: the status
// row shows for a few seconds which one was refused, over what the program put there
// (video memory keeps it), and the bell rings when beepOnRefusal is set.
//
// Environment: TERM (terminfo entry; "dumb", none, or one without cursor addressing is
// refused), COLORTERM ("truecolor" or "24bit": exact VGA colours), VLM_MONO=1 or NO_COLOR
// set (monochrome).
#ifndef VLM_PLATFORM_TERMINAL_TERMINAL_CONSOLE_H_
#define VLM_PLATFORM_TERMINAL_TERMINAL_CONSOLE_H_

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/tty_device.h"

namespace vlm::platform {

class TerminalConsole : public Console {
 public:
  // Takes the terminal (raw mode, alternate screen, mouse reporting). Check ok().
  TerminalConsole();
  ~TerminalConsole() override;  // gives the terminal back as it was

  // False when there is no terminal, or one that cannot show the screen; error() says why.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  void present() override;
  // Takes the terminal back first if it was given away with suspend().
  void pump(int maxTicks) override;
  uint32_t ticks() override;
  void beep() override;
  void playTune(std::string_view tune) override;
  int adapterType() override;
  void suspend() override;
  void resume() override;

  const TerminalCaps& caps() const { return caps_; }

 private:
  using Clock = std::chrono::steady_clock;
  std::string enterBytes() const;
  std::string leaveBytes() const;
  void readSize();
  void repaintAll();
  // Reads what the terminal sent, lets an ESC time out when nothing more is waiting, and
  // passes decoded events on. True when a key or mouse event was delivered.
  bool takeInput();
  bool deliver();
  int64_t nowMs() const;
  // The refusal shown on the status row, "" when none; until when it stays.
  void refuse(char32_t first, int count);
  std::string refusal_;
  Clock::time_point refusalUntil_{};

  TtyDevice tty_;
  TerminalCaps caps_;
  std::unique_ptr<ScreenWriter> writer_;
  InputDecoder decoder_;
  Clock::time_point start_;
  bool ok_ = false;
  bool active_ = false;
  bool suspended_ = false;  // suspend() was called at least once
  std::string error_;
  int rows_ = 25;
  int columns_ = 80;
  bool tooSmall_ = false;
  bool messageShown_ = false;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_TERMINAL_TERMINAL_CONSOLE_H_
