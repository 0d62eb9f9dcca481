// A console for tests: the cells stay in memory, input comes from a script, and the clock
// is virtual. A wait with nothing scripted moves the clock on at once, so waitTicks(75)
// costs no time. When the program waits for input with no limit and the script is used up,
// pump() throws ScriptExhausted, which ends the run being tested.
#ifndef VLM_PLATFORM_HEADLESS_HEADLESS_CONSOLE_H_
#define VLM_PLATFORM_HEADLESS_HEADLESS_CONSOLE_H_

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_processor.h"
#include "platform/console.h"
#include "platform/printer.h"

namespace vlm::platform {

struct ScriptExhausted {};

class HeadlessConsole : public Console {
 public:
  HeadlessConsole();

  // --- Script. Items are delivered in order, one per pump. ---
  // Keys: each call queues one key text. F1..F10 (extended key texts) are delivered through
  // the programmed-key table in force when they arrive, as the terminal console delivers
  // them: script the key the user presses, not what the table makes of it.
  HeadlessConsole& key(const std::string& keyText);
  // Queues each character of a text as its own key.
  HeadlessConsole& type(std::string_view text);
  HeadlessConsole& extended(int scan);
  // Mouse: move the pointer to a cell (row, column) or pixel, press or release buttons.
  HeadlessConsole& mouseAt(int x, int y, int buttons);
  // A click is a press and then a release, as a mouse gives it.
  HeadlessConsole& clickCell(int row, int column, int button = 1);
  HeadlessConsole& clickPixel(int x, int y, int button = 1);
  // Lets the virtual clock run for n ticks before the next item.
  HeadlessConsole& pause(int ticks);
  // Sets shift-flag bits (Caps Lock etc.) when the item is reached.
  HeadlessConsole& shiftFlags(uint8_t flags);
  bool scriptEmpty() const { return script_.empty(); }

  // --- Console ---
  void present() override;
  void pump(int maxTicks) override;
  uint32_t ticks() override { return clock_; }
  void beep() override { ++beeps; }
  void playTune(std::string_view tune) override { tunes.emplace_back(tune); }
  int adapterType() override { return adapter; }
  void suspend() override { ++suspensions; }
  void resume() override {}

  void advanceClock(uint32_t n) { clock_ += n; }

  // --- Inspection ---
  std::string textAt(int row, int column, int count) const;
  uint8_t attrAt(int row, int column) const;
  // All 25 rows, trailing spaces cut, joined with "\n".
  std::string screenDump() const;
  // Characters of a row as Unicode (code page 437 shown as on screen).
  std::string rowUtf8(int row) const;

  int adapter = 7;
  int beeps = 0;
  int presents = 0;
  int suspensions = 0;
  std::vector<std::string> tunes;
  // Throw ScriptExhausted when the program waits with no limit and nothing is left.
  bool stopWhenExhausted = true;

 private:
  struct Item {
    enum Kind { kKey, kMouse, kPause, kFlags } kind;
    std::string text;
    int x = 0, y = 0, buttons = 0;
  };
  std::deque<Item> script_;
  uint32_t clock_ = 0;
};

// A printer that keeps what it was given; can be told to fail (out of paper).
class CapturePrinter : public Printer {
 public:
  bool ready() override { return !outOfPaper; }
  bool write(std::string_view bytes) override;
  bool flush() override;
  std::string describe() override { return "the test printer"; }
  std::string output;
  bool outOfPaper = false;
  int failuresLeft = 0;     // this many writes fail before writes succeed again
  int jobFailuresLeft = 0;  // this many job ends fail before jobs print again
  int jobs = 0;             // jobs ended
  size_t jobStart = 0;      // where the output of the open job begins
  // The output of each job that printed, in order.
  std::vector<std::string> printedJobs;
};

// Records the programs it was asked to run.
class RecordingCommandProcessor : public CommandProcessor {
 public:
  int run(const std::string& program, const std::vector<std::string>& args) override;
  int shell(const std::string& banner) override;
  // Recorded in runs as well; gives back `collected` as the program's output. goingOn is
  // asked once for each of `goingOnTurns` turns while the program "runs"; false stops it,
  // and it then ends with status 128 + 15.
  int runCollecting(const std::string& folder, const std::string& program,
                    const std::vector<std::string>& args, std::string& output,
                    const GoingOn& goingOn = {}) override;
  int goingOnTurns = 0;
  std::vector<std::vector<std::string>> runs;  // program, then its arguments
  std::vector<std::string> folders;            // the folder of each collecting run
  std::string collected;
  std::vector<std::string> shells;
  int result = 0;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_HEADLESS_HEADLESS_CONSOLE_H_
