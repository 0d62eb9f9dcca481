/*
 * Plays a scripted queue of keys, mouse states, flag changes and pauses into the keyboard and
 * mouse, and keeps what the program shows, prints and runs for a test to compare. The script calls
 * append to the queue and return the console, so they chain. pump() takes items from the front,
 * moves the virtual clock and applies one item. The printer and command processor here do no real
 * work: they record each request and answer from counters or a preset result.
 */
#include "platform/headless/headless_console.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace vlm::platform {

HeadlessConsole::HeadlessConsole() { mouse.installed = true; }

HeadlessConsole& HeadlessConsole::key(const std::string& keyText) {
  script_.push_back(Item{Item::kKey, keyText});
  return *this;
}

HeadlessConsole& HeadlessConsole::type(std::string_view text) {
  for (char c : text) key(std::string(1, c));
  return *this;
}

// Before "::" only namespaces and types are looked up, so key:: reaches the namespace although key
// is also a method here.
HeadlessConsole& HeadlessConsole::extended(int scan) { return key(key::extended(scan)); }

HeadlessConsole& HeadlessConsole::mouseAt(int x, int y, int buttons) {
  Item it{Item::kMouse, {}};
  it.x = x;
  it.y = y;
  it.buttons = buttons;
  script_.push_back(it);
  return *this;
}

HeadlessConsole& HeadlessConsole::clickPixel(int x, int y, int button) {
  // Buttons are numbered from 1 here but reported as bits: 2 gives bit value 2, 3 gives 4, any
  // other number counts as left.
  int bit = button == 2 ? 2 : (button == 3 ? 4 : 1);
  mouseAt(x, y, bit);
  return mouseAt(x, y, 0);
}

HeadlessConsole& HeadlessConsole::clickCell(int row, int column, int button) {
  return clickPixel((column - 1) * 8, (row - 1) * 8, button);
}

HeadlessConsole& HeadlessConsole::pause(int ticks) {
  Item it{Item::kPause, {}};
  it.x = ticks;
  script_.push_back(it);
  return *this;
}

HeadlessConsole& HeadlessConsole::shiftFlags(uint8_t flags) {
  Item it{Item::kFlags, {}};
  it.x = flags;
  script_.push_back(it);
  return *this;
}

void HeadlessConsole::present() { ++presents; }

// A negative maxTicks means no limit; 0 takes only an item that is ready now and never moves the
// clock.
void HeadlessConsole::pump(int maxTicks) {
  while (!script_.empty() && script_.front().kind == Item::kPause) {
    Item& p = script_.front();
    if (maxTicks == 0) return;
    // The limit ends inside the pause: pause(10) under pump(4) leaves 6 ticks queued and delivers
    // nothing.
    if (maxTicks > 0 && maxTicks < p.x) {
      p.x -= maxTicks;
      clock_ += static_cast<uint32_t>(maxTicks);
      return;
    }
    clock_ += static_cast<uint32_t>(p.x);
    if (maxTicks > 0) maxTicks -= p.x;
    script_.pop_front();
    // A pause that uses up the limit exactly ends the call; the item behind it waits for the next
    // pump.
    if (maxTicks == 0) return;
  }
  if (script_.empty()) {
    if (maxTicks < 0) {
      if (stopWhenExhausted) throw ScriptExhausted{};
      return;
    }
    // Only the rest of the limit is added: a last pause of 10 under pump(75) adds 10 above and 65
    // here.
    clock_ += static_cast<uint32_t>(maxTicks);
    return;
  }
  Item it = script_.front();
  script_.pop_front();
  switch (it.kind) {
    case Item::kKey:
      keyboard.push(it.text);
      break;
    case Item::kMouse:
      if (mouse.installed) mouse.report(it.x, it.y, it.buttons);
      break;
    case Item::kFlags:
      keyboard.shiftFlags = static_cast<uint8_t>(it.x);
      break;
    // The loop above has already removed leading pauses, so this case only completes the switch.
    case Item::kPause:
      break;
  }
}

std::string HeadlessConsole::textAt(int row, int column, int count) const {
  return video.text(row, column, count);
}

uint8_t HeadlessConsole::attrAt(int row, int column) const { return video.at(row, column).attr; }

std::string HeadlessConsole::screenDump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = video.text(r, 1, kColumns);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    if (r < kRows) out += "\n";
  }
  return out;
}

std::string HeadlessConsole::rowUtf8(int row) const {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out += cp437ToUtf8(video.at(row, c).ch);
  return out;
}

bool CapturePrinter::write(std::string_view bytes) {
  if (outOfPaper) return false;
  if (failuresLeft > 0) {
    --failuresLeft;
    return false;
  }
  output.append(bytes);
  return true;
}

bool CapturePrinter::flush() {
  // A failed job end leaves jobStart alone, so its bytes stay in the open job and print with the
  // next flush that succeeds.
  if (jobFailuresLeft > 0) {
    --jobFailuresLeft;
    return false;
  }
  ++jobs;
  printedJobs.push_back(output.substr(jobStart));
  jobStart = output.size();
  return true;
}

int RecordingCommandProcessor::run(const std::string& program,
                                   const std::vector<std::string>& args) {
  std::vector<std::string> r{program};
  r.insert(r.end(), args.begin(), args.end());
  runs.push_back(std::move(r));
  return result;
}

int RecordingCommandProcessor::runCollecting(const std::string& folder, const std::string& program,
                                             const std::vector<std::string>& args,
                                             std::string& output, const GoingOn& goingOn) {
  folders.push_back(folder);
  output = collected;
  int status = run(program, args);
  // The run is already recorded when the turns start, so a stopped program still appears in runs.
  // An empty goingOn skips the loop.
  for (int turn = 0; goingOn && turn < goingOnTurns; ++turn) {
    if (!goingOn()) return 128 + 15;
  }
  return status;
}

int RecordingCommandProcessor::shell(const std::string& banner) {
  shells.push_back(banner);
  return result;
}

}  // namespace vlm::platform
