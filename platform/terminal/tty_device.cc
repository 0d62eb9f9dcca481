/*
 * Switches the terminal between its saved modes and raw mode, and gives it back when a signal or
 * exit interrupts the program. The saved modes, setup bytes and active flag sit in one file-wide
 * state shared by the class and the signal handlers. open() fills it and installs the handlers,
 * enter() and leave() then switch back and forth, and the destructor undoes the rest. Handlers
 * report resizes and continues as bytes in a pipe, which wait() turns into result flags.
 */
#include "platform/terminal/tty_device.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace vlm::platform {

namespace {

// Everything a signal handler needs to give the terminal back, kept where it can reach
// it without allocating.
struct RestoreState {
  int fd = -1;
  termios saved{};
  termios raw{};
  volatile sig_atomic_t active = 0;
  std::array<char, 512> enterBytes{};
  size_t enterLength = 0;
  std::array<char, 512> leaveBytes{};
  size_t leaveLength = 0;
  int pipeRead = -1;
  int pipeWrite = -1;
  bool installed = false;
  // Stays set after removeHandlers(), because an atexit() registration cannot be withdrawn and
  // must not be added twice.
  bool atexitDone = false;
};

RestoreState g;

constexpr std::array<int, 9> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                                               SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void writeRaw(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // The descriptor is non-blocking and full: wait up to 100 ms for room, then retry the same
        // bytes.
        pollfd pfd{fd, POLLOUT, 0};
        ::poll(&pfd, 1, 100);
        continue;
      }
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Called from handlers, so errno is put back for the code that was interrupted. The pipe is
// non-blocking: a full one drops the byte instead of hanging the handler.
void notify(char c) {
  int saved = errno;
  if (g.pipeWrite >= 0) {
    ssize_t ignored = ::write(g.pipeWrite, &c, 1);
    (void)ignored;
  }
  errno = saved;
}

// Async-signal-safe: write() and tcsetattr() only.
void restoreNow() {
  if (!g.active) return;
  // Cleared before the writes, so a signal arriving in the middle does not send the leave bytes
  // twice.
  g.active = 0;
  writeRaw(g.fd, g.leaveBytes.data(), g.leaveLength);
  ::tcsetattr(g.fd, TCSADRAIN, &g.saved);
}

void reenterNow() {
  ::tcsetattr(g.fd, TCSADRAIN, &g.raw);
  writeRaw(g.fd, g.enterBytes.data(), g.enterLength);
  g.active = 1;
}

void onEndingSignal(int sig) {
  int saved = errno;
  // While another program has the terminal, Ctrl-C and Ctrl-\ typed there are meant for
  // it, not for us (the terminal delivers them to the whole foreground group).
  if ((sig == SIGINT || sig == SIGQUIT) && !g.active && g.fd >= 0) return;
  restoreNow();
  // With the default action back and the signal raised again, the process ends by the signal
  // itself, and its parent can see that.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);  // takes effect when this handler returns
  errno = saved;
}

void onStop(int) {
  int saved = errno;
  bool wasActive = g.active;
  restoreNow();
  struct sigaction act {};
  act.sa_handler = SIG_DFL;
  sigemptyset(&act.sa_mask);
  ::sigaction(SIGTSTP, &act, nullptr);
  // A signal is blocked while its own handler runs; without unblocking it, the raise() below would
  // stay pending instead of stopping here.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  act.sa_handler = onStop;
  ::sigaction(SIGTSTP, &act, nullptr);
  // On waking, onContinue() finds the flag already cleared by restoreNow() and leaves the modes
  // alone, so raw mode is set again here, once.
  if (wasActive) reenterNow();
  notify('C');
  errno = saved;
}

void onContinue(int) {
  int saved = errno;
  // Stopped by something else than SIGTSTP: whoever had the terminal may have changed it.
  if (g.active) reenterNow();
  notify('C');
  errno = saved;
}

void onResize(int) { notify('W'); }

void restoreAtExit() { restoreNow(); }

void install(int sig, void (*handler)(int)) {
  struct sigaction act {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  // Without SA_RESTART, an interrupted read() or write() can fail with EINTR, which the loops here
  // retry.
  act.sa_flags = 0;
  ::sigaction(sig, &act, nullptr);
}

void installHandlers() {
  if (g.installed) return;
  for (int sig : kEndingSignals) {
    struct sigaction old {};
    ::sigaction(sig, nullptr, &old);
    // A signal the parent asked us to ignore (nohup) stays ignored.
    if (old.sa_handler == SIG_IGN) continue;
    install(sig, onEndingSignal);
  }
  install(SIGTSTP, onStop);
  install(SIGCONT, onContinue);
  install(SIGWINCH, onResize);
  if (!g.atexitDone) {
    std::atexit(restoreAtExit);
    g.atexitDone = true;
  }
  g.installed = true;
}

void removeHandlers() {
  if (!g.installed) return;
  for (int sig : kEndingSignals) {
    struct sigaction old {};
    ::sigaction(sig, nullptr, &old);
    // Signals that were ignored at install time never got our handler, so they stay ignored.
    if (old.sa_handler == onEndingSignal) install(sig, SIG_DFL);
  }
  install(SIGTSTP, SIG_DFL);
  install(SIGCONT, SIG_DFL);
  install(SIGWINCH, SIG_DFL);
  g.installed = false;
}

size_t copyBytes(std::array<char, 512>& to, const std::string& from) {
  size_t n = std::min(from.size(), to.size());
  std::memcpy(to.data(), from.data(), n);
  return n;
}

}  // namespace

TtyDevice::~TtyDevice() {
  leave();
  // The handlers go before the pipe does, or a late signal would write to a closed descriptor.
  removeHandlers();
  if (g.pipeRead >= 0) ::close(g.pipeRead);
  if (g.pipeWrite >= 0) ::close(g.pipeWrite);
  g.pipeRead = g.pipeWrite = -1;
  if (ownFd_ >= 0) ::close(ownFd_);
  g.fd = -1;
}

bool TtyDevice::open(std::string& error) {
  if (g.fd >= 0) {
    error = "The terminal is already in use.";
    return false;
  }
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    in_ = STDIN_FILENO;
    out_ = STDOUT_FILENO;
  } else {
    ownFd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ownFd_ < 0) {
      error = "This program needs a terminal.";
      return false;
    }
    in_ = out_ = ownFd_;
  }
  if (::tcgetattr(in_, &g.saved) != 0) {
    error = "The terminal settings cannot be read.";
    if (ownFd_ >= 0) ::close(ownFd_);
    ownFd_ = -1;
    return false;
  }
  int fds[2];
  // Non-blocking at both ends: handlers cannot hang on a full pipe, and the draining loop in
  // wait() stops at an empty one.
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = "Out of file handles.";
    if (ownFd_ >= 0) ::close(ownFd_);
    ownFd_ = -1;
    return false;
  }
  g.pipeRead = fds[0];
  g.pipeWrite = fds[1];
  g.fd = in_;
  termios raw = g.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // With ISIG off, Ctrl-C and Ctrl-Z arrive as input bytes instead of signals.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // reads return at once; poll() does the waiting
  raw.c_cc[VTIME] = 0;
  g.raw = raw;
  installHandlers();
  return true;
}

void TtyDevice::enter(const std::string& enterBytes, const std::string& leaveBytes) {
  // A second call while active changes nothing, so the stored leave bytes still match the enter
  // bytes that were sent.
  if (g.fd < 0 || g.active) return;
  g.enterLength = copyBytes(g.enterBytes, enterBytes);
  g.leaveLength = copyBytes(g.leaveBytes, leaveBytes);
  reenterNow();
}

void TtyDevice::leave() {
  if (g.fd < 0) return;
  restoreNow();
}

bool TtyDevice::entered() const { return g.active != 0; }

void TtyDevice::write(std::string_view bytes) {
  if (out_ < 0) return;
  writeRaw(out_, bytes.data(), bytes.size());
}

std::string TtyDevice::readAvailable(bool& hungUp) {
  hungUp = false;
  std::string out;
  if (in_ < 0) return out;
  std::array<char, 4096> buf;
  for (;;) {
    pollfd pfd{in_, POLLIN, 0};
    int r = ::poll(&pfd, 1, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    // A hangup is looked at only when no input is left, so the last bytes typed are still
    // delivered.
    if ((pfd.revents & POLLIN) == 0) {
      if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp = true;
      break;
    }
    ssize_t n = ::read(in_, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      hungUp = true;
      break;
    }
    if (n == 0) {
      // Readable yet nothing to read: end of file on a terminal that went away.
      hungUp = true;
      break;
    }
    out.append(buf.data(), static_cast<size_t>(n));
    // Tested after each read of up to 4096 bytes, so the result can pass 1,048,576 bytes by that
    // much; what remains waits for the next call.
    if (out.size() > (1 << 20)) break;  // enough for one go
  }
  return out;
}

bool TtyDevice::size(int& rows, int& columns) const {
  winsize ws{};
  // A zero size counts as unknown, and rows and columns are then left untouched.
  if (out_ < 0 || ::ioctl(out_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    return false;
  }
  rows = ws.ws_row;
  columns = ws.ws_col;
  return true;
}

TtyDevice::WaitResult TtyDevice::wait(int timeoutMs) {
  WaitResult result;
  std::array<pollfd, 2> fds = {{{in_, POLLIN, 0}, {g.pipeRead, POLLIN, 0}}};
  int r = ::poll(fds.data(), fds.size(), timeoutMs);
  if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) result.input = true;
  // Signal events, also when poll() was interrupted by the signal itself.
  char c;
  // Empties the pipe, so several resizes since the last call become one flag.
  while (g.pipeRead >= 0 && ::read(g.pipeRead, &c, 1) == 1) {
    if (c == 'W') result.resized = true;
    if (c == 'C') result.continued = true;
  }
  return result;
}

}  // namespace vlm::platform
