#include "manual/manual_printer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/text/number_format.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/print_retry.h"
#include "frame/toolbox/toolbox.h"
#include "manual/info_screen.h"
#include "manual/manual_pages.h"
#include "platform/fault.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/record_file.h"

namespace vlm {
namespace {

constexpr int kFormLines = 80;
constexpr int kAfterFormTicks = 180;
constexpr const char* kFormFile = "ORDER.FRM";
constexpr const char* kManualFile = "VLM.DOC";
// Lines a page of continuous paper holds: 11 inches at 6 lines an inch.
constexpr int kPageLines = 66;

int pagesFor(int lines) { return std::max(1, (lines + kPageLines - 1) / kPageLines); }

// The pages a run prints, counted from the files as they are: the order form's (at most
// kFormLines lines, ended by a form feed) and the manual's, which starts with the line the
// form feed ends. 0 when the manual cannot be read yet; the run reports that when it gets
// there.
int printedPages(Toolbox& tb) {
  std::vector<std::string> form, manual;
  if (!platform::readTextLines(tb.files().hostPath(kManualFile), &manual).ok()) return 0;
  int formLines = 0;
  if (platform::readTextLines(tb.files().hostPath(kFormFile), &form).ok()) {
    formLines = std::min(static_cast<int>(form.size()), kFormLines);
  }
  return pagesFor(formLines) + pagesFor(1 + static_cast<int>(manual.size()));
}

// ESC at the error screen or during printing: the run ends.
struct Stop {};

// A text file read one line at a time.
class TextSource {
 public:
  // Raises the file's fault when it cannot be read.
  void open(Toolbox& tb, const char* dosName) {
    lines_.clear();
    next_ = 0;
    if (platform::Status code = platform::readTextLines(tb.files().hostPath(dosName), &lines_);
        !code.ok()) {
      throw platform::Fault{code.dosCode, dosName};
    }
  }
  bool atEnd() const { return next_ >= lines_.size(); }
  const std::string& readLine() { return lines_[next_++]; }
  void close() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

class ManualRun {
 public:
  ManualRun(Toolbox& tb, platform::Printer& printer)
      : tb_(tb), printer_(printer), retry_{tb, printer, [this](int code) {
                                             return askAfterError(code);
                                           }} {}

  ManualOutcome run() {
    try {
      tb_.clearRectangle(Rect{1, 1, 25, 80}, 7);
      if (!openingScreen()) return ManualOutcome::kStopped;
      printForm();
      printManual();
      tb_.printAtPos(25, 1, "Manual printing is complete.", 7);
      if (!endJobWithRetry(retry_)) throw Stop{};
      return ManualOutcome::kComplete;
    } catch (const Stop&) {
      // What was printed so far still goes out.
      printer_.flush();
      return ManualOutcome::kStopped;
    }
  }

 private:
  // The opening screen; false when the user pushed ESC at its prompt.
  bool openingScreen() {
    int pages = printedPages(tb_);
    std::string what = "This program prints the user manual of the software";
    if (pages > 0) what += ", about " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
    what += ".";
    const std::string lines[] = {
        "Kivora (VLM) - User's Manual Printer - Pellmont Software",
        "",
        what,
        "While the manual prints, an overview of the software is shown on the",
        "screen.",
        "",
        "Push ESC to stop printing the manual.",
        "",
        "If you are using a print buffer the screens may go by very quickly.",
        "",
    };
    int row = 2;
    for (const std::string& line : lines) tb_.printAtPos(row++, 1, line, 7);
    tb_.printAtPos(row, 1, "Push any key to print manual, ESC to exit: ", 7);
    std::string k = waitKey();
    return !(k.size() == 1 && k[0] == key::kEsc);
  }

  void printForm() {
    tb_.clearRectangle(Rect{1, 1, 25, 80}, 7);
    tb_.printAtPos(10, 1, "Printing order form.", 7);
    guarded([&] { source_.open(tb_, kFormFile); });
    for (int counter = 1; counter <= kFormLines; ++counter) {
      stopOnEscape();
      if (source_.atEnd()) break;
      printLine(source_.readLine(), 0);
    }
    print("\f\r\n");
    tb_.waitTicks(kAfterFormTicks);
    source_.close();
    guarded([&] { source_.open(tb_, kManualFile); });
  }

  // The batches, each after its information page. The manual may be shorter than the
  // batches together: printing ends with its last line.
  void printManual() {
    InfoColours colours = infoColours(tb_);
    for (const ManualBatch& batch : manualBatches()) {
      if (source_.atEnd()) break;
      showPage(colours, batch);
      for (int counter = 1; counter <= batch.lines; ++counter) {
        stopOnEscape();
        if (source_.atEnd()) break;
        int pause = 0;
        for (auto [at, ticks] : batch.pauses) {
          if (at == counter) pause = ticks;
        }
        printLine(source_.readLine(), pause);
      }
    }
  }

  void showPage(const InfoColours& colours, const ManualBatch& batch) {
    tb_.clearRectangle(Rect{1, 1, 25, 80}, 7);
    if (!batch.notice.empty()) {
      tb_.printAtPos(12, 20, batch.notice, 7);
      tb_.waitTicks(36);
    }
    drawInfoScreen(tb_, colours, batch.title, {});
    tb_.waitTicks(4);
    drawInfoScreen(tb_, colours, batch.title, batch.page);
    tb_.printAtPos(25, 60, "Printing...", 7);
  }

  void printLine(const std::string& line, int pauseTicks) {
    tb_.printAtPos(25, 60, "Printing... ", 7);
    if (pauseTicks > 0) tb_.waitTicks(pauseTicks);
    print(line + "\r\n");
    tb_.printAtPos(25, 60, std::string(11, ' '), 7);
  }

  void stopOnEscape() {
    platform::Console& console = tb_.console();
    if (!console.keyWaiting()) return;
    std::string k = console.readKey();
    if (k.size() == 1 && k[0] == key::kEsc) throw Stop{};
  }

  std::string waitKey() { return waitForKey(tb_); }

  // Runs a step; when it fails, the error screen, then ESC ends the run and any other key
  // runs the step again.
  template <class Step>
  void guarded(Step step) {
    for (;;) {
      try {
        step();
        return;
      } catch (const platform::Fault& f) {
        errorScreen(f.code);
      }
    }
  }

  void errorScreen(int code) {
    if (!askAfterError(code)) throw Stop{};
  }

  // The error screen; true when the user wants the failed step tried again, false for ESC.
  bool askAfterError(int code) {
    ScreenBuffer saved = tb_.saveRectangle(Rect{1, 1, 25, 80});
    tb_.clearRectangle(Rect{1, 1, 25, 80}, 7);
    static const char* const kLines[] = {
        "Error in printing the manual.  The print buffer may be full or the",
        "printer may be out of paper.",
        "",
        "Try waiting a minute or so and this message should clear from the",
        "screen.  If it does not, then try pushing ENTER.",
        "",
        "If that does not work, then the cause of the error is another",
        "problem (be sure your printer is turned on and is ON LINE).",
        "",
        "The manual can also be printed by typing COPY VLM.DOC LPT1:",
        "at the DOS prompt.",
        "",
    };
    tb_.printAtPos(1, 1, plainNumber(code), 7);
    int row = 3;
    for (const char* line : kLines) tb_.printAtPos(row++, 1, line, 7);
    tb_.printAtPos(row, 1, "Push any key to continue or ESC to exit... ", 7);
    std::string k = waitKey();
    if (k.size() == 1 && k[0] == key::kEsc) return false;
    tb_.restoreRectangle(Rect{1, 1, 25, 80}, saved);
    return true;
  }

  // Bytes into the one job of the run, through the printing path every program uses: a
  // printer that does not take them gets the error screen, then they are sent again.
  void print(const std::string& bytes) {
    if (!printWithRetry(retry_, bytes)) throw Stop{};
  }

  Toolbox& tb_;
  platform::Printer& printer_;
  PrintRetry retry_;
  TextSource source_;
};

}  // namespace

ManualOutcome runManualPrinter(Toolbox& tb, platform::Printer& printer) {
  return ManualRun(tb, printer).run();
}

}  // namespace vlm
