#include "platform/terminal/terminal_console.h"

#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vlm::platform {

namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// Keys with Ctrl that would otherwise send a plain control character (Ctrl-ENTER comes as
// Ctrl-J) are reported with their modifiers: xterm's modifyOtherKeys at level 1, and the
// kitty keyboard protocol with its first flag pushed on the terminal's stack. Leaving
// resets the one and pops the other, on the screen they were set on.
constexpr const char* kKeyModesOn = "\x1b[>4;1m\x1b[>1u";
constexpr const char* kKeyModesOff = "\x1b[<u\x1b[>4m";

// How long the status row tells of a refused character.
constexpr auto kRefusalShown = std::chrono::seconds(3);
// White on red, as the program's warnings are.
constexpr uint8_t kRefusalAttribute = 0x4F;

std::string codePointText(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

TerminalConsole::TerminalConsole() : start_(Clock::now()) {
  if (!tty_.open(error_)) return;
  caps_ = chooseCaps(readTraits(tty_.outputFd()));
  if (!caps_.usable) {
    error_ = caps_.refusal;
    return;
  }
  writer_ = std::make_unique<ScreenWriter>(caps_.colourMode, caps_.cursorShapes);
  mouse.installed = caps_.mouse;
  ok_ = true;
  resume();
}

TerminalConsole::~TerminalConsole() {
  if (ok_) suspend();
}

std::string TerminalConsole::enterBytes() const {
  std::string s = caps_.enterScreen;
  s += "\x1b[?7l";   // no autowrap: the last column keeps the cursor
  s += "\x1b[?25l";  // cursor hidden until the screen says otherwise
  // xterm: ALT sends ESC before the key rather than setting the eighth bit (which would
  // come as an accented letter); the old setting is saved and put back on leaving.
  if (caps_.mouse) s += "\x1b[?1036s\x1b[?1036h";
  if (caps_.mouse) s += kMouseOn;
  if (caps_.keyboardModes) s += kKeyModesOn;
  s += "\x1b[0m\x1b[2J";
  return s;
}

std::string TerminalConsole::leaveBytes() const {
  std::string s;
  if (caps_.keyboardModes) s += kKeyModesOff;
  if (caps_.mouse) s += kMouseOff;
  if (caps_.mouse) s += "\x1b[?1036r";
  s += "\x1b[0m";
  if (caps_.cursorShapes) s += "\x1b[0 q";
  s += "\x1b[?7h\x1b[?25h";
  s += caps_.leaveScreen;
  return s;
}

void TerminalConsole::suspend() {
  if (!ok_ || !active_) return;
  tty_.leave();
  active_ = false;
  suspended_ = true;
}

void TerminalConsole::resume() {
  if (!ok_ || active_) return;
  tty_.enter(enterBytes(), leaveBytes());
  active_ = true;
  if (suspended_) {
    // Whatever the other program left unread is not ours to decode. (Keys typed before
    // the first start are kept: they are the user's typeahead.)
    bool hungUp = false;
    tty_.readAvailable(hungUp);
  }
  repaintAll();
}

void TerminalConsole::readSize() {
  int rows = 0, columns = 0;
  if (tty_.size(rows, columns)) {
    rows_ = rows;
    columns_ = columns;
  }
  bool small = rows_ < kRows || columns_ < kColumns;
  if (small != tooSmall_) messageShown_ = false;
  tooSmall_ = small;
}

void TerminalConsole::repaintAll() {
  readSize();
  if (!tooSmall_) tty_.write("\x1b[0m\x1b[2J");
  messageShown_ = false;
  writer_->invalidate();
  present();
}

void TerminalConsole::present() {
  if (!ok_ || !active_) return;
  if (tooSmall_) {
    if (!messageShown_) {
      tty_.write(tooSmallMessage(rows_, columns_));
      messageShown_ = true;
      writer_->invalidate();
    }
    return;
  }
  ScreenCells cells = video.cells();
  if (!refusal_.empty() && Clock::now() >= refusalUntil_) refusal_.clear();
  if (!refusal_.empty()) {
    Cell* row = &cells[static_cast<size_t>((kRows - 1) * kColumns)];
    for (size_t i = 0; i < static_cast<size_t>(kColumns); ++i) {
      row[i] =
          Cell{static_cast<uint8_t>(i < refusal_.size() ? refusal_[i] : ' '), kRefusalAttribute};
    }
  }
  if (mouse.visible()) {
    MouseStatus s = mouse.status();
    int row = s.y / 8 + 1;
    int column = s.x / 8 + 1;
    if (VideoMemory::inRange(row, column)) {
      Cell& c = cells[static_cast<size_t>((row - 1) * kColumns + (column - 1))];
      c = mouse.overlay(c);
    }
  }
  std::string out = writer_->frame(cells, video.cursor);
  if (!out.empty()) tty_.write(out);
}

int64_t TerminalConsole::nowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
}

uint32_t TerminalConsole::ticks() {
  double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(seconds * kTicksPerSecond));
}

void TerminalConsole::refuse(char32_t first, int count) {
  refusal_ = " Not typed: " + codePointText(first);
  if (count > 1) refusal_ += " and " + std::to_string(count - 1) + " more";
  refusal_ += count > 1 ? " have" : " has";
  // Kept short enough for the status row whatever the counts: the row shows 80 columns.
  refusal_ += " no form in code page 437 ";
  refusalUntil_ = Clock::now() + kRefusalShown;
  if (beepOnRefusal) beep();
}

bool TerminalConsole::deliver() {
  bool any = false;
  char32_t refused = 0;
  int refusals = 0;
  while (decoder_.hasEvent()) {
    InputEvent e = decoder_.next();
    if (e.kind == InputEvent::kKey) {
      keyboard.push(e.key);
      any = true;
    } else if (e.kind == InputEvent::kRefused) {
      if (refusals++ == 0) refused = e.character;
    } else if (mouse.installed) {
      mouse.report(mousePixelX(e.column), mousePixelY(e.row), e.buttons);
      any = true;
    }
  }
  // One word and one beep for all a paste refused.
  if (refusals > 0) refuse(refused, refusals);
  return any;
}

bool TerminalConsole::takeInput() {
  bool hungUp = false;
  std::string bytes = tty_.readAvailable(hungUp);
  if (!bytes.empty()) decoder_.feed(bytes, nowMs());
  if (hungUp) {
    // The terminal is gone; nobody can answer the program any more.
    tty_.leave();
    ::raise(SIGHUP);
    std::_Exit(129);
  }
  // An ESC times out only when nothing more is waiting behind it.
  if (bytes.empty()) decoder_.expire(nowMs());
  // While the request to enlarge the terminal is up, nobody can see what a key would do:
  // keys and clicks wait in the decoder until the screen is big enough again.
  if (tooSmall_) return false;
  return deliver();
}

void TerminalConsole::pump(int maxTicks) {
  if (!ok_) return;
  if (!active_) resume();
  present();
  if (takeInput() || maxTicks == 0) return;
  // The moment the clock reaches the tick we wait for.
  Clock::time_point until = Clock::time_point::max();
  if (maxTicks > 0) {
    uint32_t target = ticks() + static_cast<uint32_t>(maxTicks);
    until = start_ + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(target / kTicksPerSecond));
  }
  for (;;) {
    int timeoutMs = -1;
    Clock::time_point wake = until;
    if (std::optional<int64_t> d = decoder_.deadline()) {
      wake = std::min(wake, start_ + std::chrono::milliseconds(*d));
    }
    // The status row is given back to the program when the refusal has been read.
    if (!refusal_.empty()) wake = std::min(wake, refusalUntil_);
    if (wake != Clock::time_point::max()) {
      auto left = std::chrono::duration_cast<std::chrono::microseconds>(wake - Clock::now());
      timeoutMs = left.count() <= 0 ? 0 : static_cast<int>((left.count() + 999) / 1000);
    }
    TtyDevice::WaitResult w = tty_.wait(timeoutMs);
    if (w.continued) {
      repaintAll();
    } else if (w.resized) {
      int oldRows = rows_, oldColumns = columns_;
      readSize();
      if (rows_ != oldRows || columns_ != oldColumns) repaintAll();
    }
    if (takeInput()) return;
    if (Clock::now() >= until) return;
    present();
  }
}

void TerminalConsole::beep() {
  if (ok_ && active_) tty_.write("\a");
}

void TerminalConsole::playTune(std::string_view) { beep(); }

int TerminalConsole::adapterType() { return caps_.colourMode == ColourMode::kMono ? 6 : 7; }

}  // namespace vlm::platform
