#include "desk/calculator.h"

#include <cctype>
#include <cmath>
#include <string>

#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/modal_driver.h"
#include "platform/keys.h"

namespace vlm {

namespace {

constexpr int kFieldAttribute = 112;  // black on light grey
constexpr int kFieldWidth = 13;
constexpr double kLargestEntry = 10'000'000'000.0;
constexpr double kLargestResult = 99'899'998'208.0;
constexpr int kPrinterRetryTicks = 9;
constexpr const char* kEntryPattern = "##########.##";
constexpr const char* kResultPattern = "###########.##";
constexpr const char* kOverflow = "%%%%%%%%%%%%%%";

const std::string kTitle = "\xB5 Calculator \xC6";
const std::string kEnterCalculation =
    "\xB5"
    "Enter Calculation"
    "\xC6\xCD";
const std::string kTurnPrinterOn = "\xB5 Turn printer on \xC6";
const std::string kPrinting = "\xCD\xCD\xCD\xCD\xCD\xB5 Print \xC6\xCD\xCD\xCD\xCD\xCD";
const std::string kAnotherOrQuit = "\xB5(A)nother / (Q)uit\xC6";

// How an entry ended.
enum class EntryEnd { kOperator, kEnter, kPrintToggle, kEscape };

struct Entry {
  EntryEnd end = EntryEnd::kEscape;
  char op = '=';
  double value = 0;
};

// The calculator answers keys only; clicks meanwhile stay counted for the screen after it.
ModalRules keysOnly() {
  ModalRules rules;
  rules.takesPresses = false;
  return rules;
}

// Colours whose text and background are the same (the monochrome scheme gives grey on
// grey) would hide the tape: such a window is shown black on light grey instead.
int readable(int attribute) {
  return (attribute & 0x0F) == ((attribute >> 4) & 0x07) ? kFieldAttribute : attribute;
}

class Calculator {
 public:
  Calculator(CalculatorContext& c, int top, int left, int foreground, int background)
      : tb_(c.toolbox),
        printer_(c.printer),
        beepOn_(c.beepOn),
        top_(top),
        left_(left),
        attr_(readable(Toolbox::makeAttribute(foreground, background))) {}

  void run() {
    Rect window{top_, left_, top_ + 17, left_ + 21};
    ScreenBuffer saved = tb_.saveRectangle(window);
    platform::Cursor cursor = tb_.video().cursor;
    tb_.clearRectangle(window, attr_);
    tb_.drawBox(window, 2, attr_);
    tb_.printAtPos(top_, left_ + (22 - static_cast<int>(kTitle.size())) / 2, kTitle, attr_);
    startCalculation();
    for (;;) {
      Entry e = readEntry();
      if (e.end == EntryEnd::kEscape) break;
      if (e.end == EntryEnd::kPrintToggle) {
        togglePrinting();
        continue;
      }
      if (takeNumber(e) && !another()) break;
    }
    endPrintJob();
    tb_.restoreRectangle(window, saved);
    tb_.video().cursor = cursor;
  }

 private:
  void errorTones() {
    if (beepOn_) tb_.console().playTune(kCalculatorErrorTune);
  }

  void showBottomBorder() {
    if (printing_) {
      tb_.printAtPos(top_ + 17, left_ + 1, "\xCD", attr_);
      tb_.printAtPos(top_ + 17, left_ + 2, kPrinting, attr_);
    } else {
      tb_.printAtPos(top_ + 17, left_ + 1, kEnterCalculation, attr_);
    }
  }

  void startCalculation() {
    tb_.clearRectangle(Rect{top_ + 1, left_ + 1, top_ + 16, left_ + 20}, attr_);
    showBottomBorder();
    result_ = 0;
    line_ = top_ + 2;
    first_ = true;
    pending_ = '=';
  }

  // The number entry field on the tape line; ends with an operator, ENTER, F7 or ESC.
  Entry readEntry() {
    std::string text(kFieldWidth, ' ');
    int pos = 0;
    bool insert = false;
    tb_.setCursorShape(false);
    tb_.showCursor(true);
    auto show = [&] {
      tb_.printAtPos(line_, left_ + 5, text, kFieldAttribute);
      tb_.locate(line_, left_ + 5 + pos);
    };
    Entry entry;
    auto ends = [&](Entry e) {
      tb_.showCursor(false);
      entry = e;
      return modalDone(0);
    };
    show();
    runModal(
        tb_,
        [&](const ModalEvent& event) {
          const std::string& k = event.key;
          int scan = key::scanOf(k);
          char c = k.size() == 1 ? k[0] : '\0';
          if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            if (insert) {
              text.insert(static_cast<size_t>(pos), 1, c);
              text.pop_back();
            } else {
              text[static_cast<size_t>(pos)] = c;
            }
            if (pos < kFieldWidth - 1) ++pos;
          } else if (c == key::kBackspace) {
            if (pos == kFieldWidth - 1 && text.back() != ' ') {
              text.back() = ' ';
            } else if (pos > 0) {
              text[static_cast<size_t>(--pos)] = ' ';
            }
          } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '=' || c == key::kEnter) {
            double value = readLeadingNumber(text);
            // A number too large, or a division by 0: the tones, and the entry goes on.
            if (value > kLargestEntry || (!first_ && pending_ == '/' && value == 0)) {
              errorTones();
            } else if (c == key::kEnter) {
              return ends(Entry{EntryEnd::kEnter, '=', value});
            } else {
              return ends(Entry{EntryEnd::kOperator, c, value});
            }
          } else if (c == key::kEsc) {
            return ends(Entry{EntryEnd::kEscape});
          } else if (scan == key::kF7) {
            return ends(Entry{EntryEnd::kPrintToggle});
          } else if (scan == key::kIns) {
            insert = !insert;
            tb_.setCursorShape(insert);
          } else if (scan == key::kLeft) {
            if (pos > 0) --pos;
          } else if (scan == key::kRight) {
            if (pos < kFieldWidth - 1) ++pos;
          } else if (scan == key::kHome) {
            pos = 0;
          } else if (scan == key::kEnd) {
            size_t last = text.find_last_not_of(' ');
            pos = last == std::string::npos ? 0
                                            : std::min(static_cast<int>(last) + 1, kFieldWidth - 1);
          } else if (scan == key::kDel) {
            text.erase(static_cast<size_t>(pos), 1);
            text.push_back(' ');
          }
          show();
          return kModalGoesOn;
        },
        keysOnly());
    return entry;
  }

  // Takes the entered number onto the tape; true when the calculation is finished.
  bool takeNumber(const Entry& e) {
    tb_.printAtPos(line_, left_ + 5, formatNumber(e.value, kEntryPattern), attr_);
    if (first_) {
      first_ = false;
      result_ = e.value;
      pending_ = e.op;
      showResult(line_, false);
      advance();
      return false;
    }
    printTapeLine(line_);
    bool finished = e.end == EntryEnd::kEnter || pending_ == '=';
    switch (pending_) {
      case '+':
        result_ += e.value;
        break;
      case '-':
        result_ -= e.value;
        break;
      case '*':
        result_ *= e.value;
        break;
      case '/':
        result_ /= e.value;
        break;
      default:
        break;
    }
    showResult(line_ + 1, true);
    if (finished) return true;
    pending_ = e.op;
    advance();
    return false;
  }

  // R on a tape row, with "=" before it after the first line; then the row is printed.
  void showResult(int row, bool equals) {
    tb_.printAtPos(row, left_ + 3, equals ? "=" : " ", attr_);
    std::string shown = std::isfinite(result_) && result_ <= kLargestResult
                            ? formatNumber(result_, kResultPattern)
                            : std::string();
    if (shown.empty() || shown.size() != std::string(kResultPattern).size()) {
      errorTones();
      shown = kOverflow;
    }
    tb_.printAtPos(row, left_ + 4, shown, attr_);
    printTapeLine(row);
  }

  void advance() {
    line_ += 2;
    if (line_ > top_ + 15) {
      tb_.scrollUp(Rect{top_ + 2, left_ + 1, top_ + 16, left_ + 20}, 2);
      line_ = top_ + 15;
    }
    tb_.printAtPos(line_, left_ + 3, std::string(1, pending_), attr_);
  }

  // While the print flag is on, a tape row goes to the printer as it is shown. A printer
  // that stops taking lines turns the flag off.
  void printTapeLine(int row) {
    if (!printing_) return;
    std::string text = tb_.readScreenText(row, left_ + 1, 20);
    text.erase(text.find_last_not_of(' ') + 1);
    if (printer_.write(text + "\r\n")) {
      tapePrinted_ = true;
    } else {
      printing_ = false;
      errorTones();
      showBottomBorder();
    }
  }

  // Ends the print job that holds the tape printed since the last one; a job that does
  // not print turns the flag off with the tones.
  void endPrintJob() {
    if (!tapePrinted_) return;
    tapePrinted_ = false;
    if (!printer_.flush()) {
      printing_ = false;
      errorTones();
    }
  }

  // F7: the print flag on once the printer takes a space and a backspace (tried until it
  // does or a key is pressed), or off again.
  void togglePrinting() {
    if (printing_) {
      printing_ = false;
      endPrintJob();
      showBottomBorder();
      return;
    }
    tb_.printAtPos(top_ + 17, left_ + 1, "\xCD", attr_);
    tb_.printAtPos(top_ + 17, left_ + 2, kTurnPrinterOn, attr_);
    class TurnPrinterOn : public ModalScreen {
     public:
      explicit TurnPrinterOn(platform::Printer& p) : printer_(p) {}
      ModalAnswer ready() override {
        bool on = printer_.ready() && printer_.write(" ") && printer_.write("\b");
        return on ? modalDone(1) : kModalGoesOn;
      }
      ModalAnswer answer(const ModalEvent&) override { return modalDone(0); }

     private:
      platform::Printer& printer_;
    } turnOn(printer_);
    ModalRules retry = keysOnly();
    retry.waitTicks = kPrinterRetryTicks;
    if (runModal(tb_, turnOn, retry) == 1) printing_ = true;
    showBottomBorder();
  }

  // The end of a calculation: true for another one, false to close the calculator.
  bool another() {
    if (printing_) {
      if (printer_.write("\r\n")) {
        endPrintJob();
      } else {
        printing_ = false;
        errorTones();
      }
    }
    tb_.printAtPos(top_ + 17, left_ + 1, kAnotherOrQuit, attr_);
    platform::Console& con = tb_.console();
    // A key typed before the question was asked closes the calculator.
    if (con.keyWaiting()) {
      con.readKey();
      return false;
    }
    int chosen = runModal(
        tb_,
        [](const ModalEvent& event) {
          const std::string& k = event.key;
          char c = k.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])))
                                 : '\0';
          if (c == 'A') return modalDone(1);
          if (c == 'Q' || c == key::kEsc) return modalDone(0);
          return kModalGoesOn;
        },
        keysOnly());
    if (chosen == 0) return false;
    startCalculation();
    return true;
  }

  Toolbox& tb_;
  platform::Printer& printer_;
  bool beepOn_;
  int top_;
  int left_;
  int attr_;
  double result_ = 0;
  int line_ = 0;
  bool first_ = true;
  char pending_ = '=';
  bool printing_ = false;
  bool tapePrinted_ = false;  // tape lines went to the printer since its job last ended
};

}  // namespace

void runCalculator(CalculatorContext& context, int top, int left, int foreground, int background) {
  // The calculator reads the function keys as themselves (F7 toggles printing), whatever the
  // screen it was opened from programmed them to deliver; F10 stays ESC, as on the main
  // screen. That screen gets its keys back.
  platform::FunctionKeyTable keys = ownFunctionKeys();
  keys[9] = std::string(1, key::kEsc);
  ProgrammedKeys own(context.toolbox.console().keyboard, keys);
  Calculator(context, top, left, foreground, background).run();
}

}  // namespace vlm
