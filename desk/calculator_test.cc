/*
 * Drives the calculator with scripted keystrokes on a headless platform and checks the screen,
 * tones, keyboard table and printer output it leaves. A test queues keys on the console, calls
 * runCalculator directly or through the fixture's run(), and then reads back what is shown. A
 * script that runs dry while the calculator waits raises ScriptExhausted, which is how a test
 * stops at a chosen moment with the window still drawn. Tests that loop over cases needing a clean
 * machine build a platform, toolbox and context for each case, while the others share the
 * fixture's rig.
 */
#include "desk/calculator.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"

namespace vlm {
namespace {

constexpr int T = kCalculatorTop;
constexpr int C = kCalculatorLeft;
const std::string kEnter(1, key::kEnter);
const std::string kEsc(1, key::kEsc);

// Fourteen characters: eleven places, the point and two decimals. An entered number has one place
// fewer, thirteen in all, which is also the width of the entry field.
std::string result(double v) { return formatNumber(v, "###########.##"); }
std::string entered(double v) { return formatNumber(v, "##########.##"); }
// Tape rows: a result line (blank or "=", then R) and a number line (operator, then A).
std::string resultRow(const std::string& mark, double r) { return "  " + mark + result(r) + "   "; }
// Both row builders give exactly 20 characters, the width tape() reads: here 2 + 1 + 1 + 13 + 3,
// in resultRow 2 + 1 + 14 + 3. The numbers end in the same column, so their decimal points line
// up. Changing a format above means changing the padding too.
std::string numberRow(char op, double a) {
  return "  " + std::string(1, op) + " " + entered(a) + "   ";
}

// The main screen opens the calculator with its own keys programmed (F1..F9 deliver
// 169..177); keys are scripted as the keyboard sends them and go through that table.
void asFromTheMainScreen(platform::HeadlessPlatform& p) {
  p.console.keyboard.program(mainScreenKeys());
}

// The constructor programs the main screen's keys before each test body, so a function key reaches
// the calculator only if it changes that table itself.
class CalculatorTest : public ::testing::Test {
 protected:
  CalculatorTest() { asFromTheMainScreen(rig); }

  // Runs the calculator; a script used up while it waits ends the run there, with the
  // screen as it was at that wait. True when the calculator closed by itself.
  bool run(bool beepOn = true) {
    // Each call opens a new calculator, but the screen, keyboard, printer and list of tunes belong
    // to the rig and carry over from one run to the next within a test.
    CalculatorContext context{tb, rig.printer, beepOn};
    try {
      runCalculator(context, T, C, 14, 1);
      return true;
    } catch (const platform::ScriptExhausted&) {
      // Only the end of the script is caught; any other exception leaves run() and fails the test.
      return false;
    }
  }
  // Columns C + 1 to C + 20 of a row: the tape.
  std::string tape(int row) { return rig.console.textAt(row, C + 1, 20); }
  std::string bottom() { return rig.console.textAt(T + 17, C + 1, 20); }

  // Must stay declared before the toolbox, which is constructed from its platform member; members
  // are initialised in the order of declaration.
  platform::HeadlessPlatform rig;
  Toolbox tb{rig.platform};
  const int windowAttr = Toolbox::makeAttribute(14, 1);
};

// With no keys queued, the run stops at the very first wait, so this is the window as it opens.
TEST_F(CalculatorTest, OpensWithItsFrameAndAnEmptyField) {
  EXPECT_FALSE(run());
  EXPECT_EQ(rig.console.textAt(T, C, 22), "\xC9\xCD\xCD\xCD\xB5 Calculator \xC6\xCD\xCD\xCD\xBB");
  // The literal is split after \xB5 because a hex escape takes in every hex digit that follows it:
  // the E of Enter would otherwise become part of the character code. The same split recurs
  // wherever this caption is compared.
  EXPECT_EQ(rig.console.textAt(T + 17, C, 22),
            "\xC8\xB5"
            "Enter Calculation\xC6\xCD\xBC");
  EXPECT_EQ(rig.console.attrAt(T + 1, C + 1), windowAttr);
  EXPECT_EQ(rig.console.attrAt(T + 2, C + 4), windowAttr);
  // The field covers the 13 columns from C + 5 to C + 17 in black on light grey (112 is 0x70); the
  // columns on either side keep the window's colours.
  for (int col = C + 5; col <= C + 17; ++col) EXPECT_EQ(rig.console.attrAt(T + 2, col), 112);
  EXPECT_EQ(rig.console.attrAt(T + 2, C + 18), windowAttr);
  EXPECT_TRUE(rig.console.video.cursor.visible);
  EXPECT_EQ(rig.console.video.cursor.row, T + 2);
  EXPECT_EQ(rig.console.video.cursor.column, C + 5);
}

// Calls runCalculator itself because run() fixes the colours at 14 on 1. Light grey on light grey
// (7 on 7) would make the text invisible.
TEST_F(CalculatorTest, ColoursThatWouldHideTheTapeAreReplaced) {
  CalculatorContext context{tb, rig.printer, true};
  EXPECT_THROW(runCalculator(context, T, C, 7, 7), platform::ScriptExhausted);
  EXPECT_EQ(rig.console.attrAt(T + 1, C + 1), 0x70) << "black on light grey";
}

// A calculation typed in, and the tape it leaves at the Another / Quit question.
struct TapeCase {
  const char* what;
  std::string keys;
  // Only the rows listed are compared, so a case may leave out lines that do not matter to it.
  std::vector<std::pair<int, std::string>> rows;  // tape row (from T) and its text
};

class CalculatorTapes : public CalculatorTest, public ::testing::WithParamInterface<TapeCase> {};

// The script must end exactly when the calculation does: the bottom line and the hidden cursor
// show that the run stopped at the question and not in an open field.
TEST_P(CalculatorTapes, ShowTheTape) {
  const TapeCase& c = GetParam();
  rig.console.type(c.keys);
  EXPECT_FALSE(run());
  for (const auto& [row, text] : c.rows) EXPECT_EQ(tape(T + row), text) << c.what << " row " << row;
  EXPECT_EQ(bottom(), "\xB5(A)nother / (Q)uit\xC6");
  EXPECT_FALSE(rig.console.video.cursor.visible);
}

// The first number stands on row 2, and number n after it on row 2n with its result below, so the
// seventh is on rows 14 and 15. The eighth would need row 17, the frame, so the tape moves up two
// rows and it goes on 15 and 16; the ninth moves it again. That leaves the seventh on rows 10 and
// 11 and a blank row 12. ENTER after a second or later number ends the calculation, while "="
// takes one more entry that leaves the result alone.
INSTANTIATE_TEST_SUITE_P(
    Calculations, CalculatorTapes,
    ::testing::Values(
        TapeCase{"5 + 3",
                 "5+3" + kEnter,
                 {{2, resultRow(" ", 5)},
                  {3, std::string(20, ' ')},
                  {4, numberRow('+', 3)},
                  {5, resultRow("=", 8)},
                  {6, std::string(20, ' ')}}},
        TapeCase{"12 = then any entry",
                 "12=7+",
                 {{2, resultRow(" ", 12)}, {4, numberRow('=', 7)}, {5, resultRow("=", 12)}}},
        TapeCase{"12 ENTER waits for one more entry too",
                 "12" + kEnter + "99" + kEnter,
                 {{2, resultRow(" ", 12)}, {4, numberRow('=', 99)}, {5, resultRow("=", 12)}}},
        TapeCase{"0 - 7",
                 "0-7" + kEnter,
                 {{2, resultRow(" ", 0)}, {4, numberRow('-', 7)}, {5, resultRow("=", -7)}}},
        TapeCase{"each operator on the running result",
                 "2*3.5-1/4=0=",
                 {{2, resultRow(" ", 2)},
                  {4, numberRow('*', 3.5)},
                  {5, resultRow("=", 7)},
                  {6, numberRow('-', 1)},
                  {7, resultRow("=", 6)},
                  {8, numberRow('/', 4)},
                  {9, resultRow("=", 1.5)},
                  {10, numberRow('=', 0)},
                  {11, resultRow("=", 1.5)}}},
        TapeCase{
            "a result too large to show", "9999999999*100" + kEnter, {{5, "  =%%%%%%%%%%%%%%   "}}},
        TapeCase{"nine numbers scroll the tape two rows at a time",
                 "1+2+3+4+5+6+7+8+9" + kEnter,
                 {{2, numberRow('+', 3)},
                  {3, resultRow("=", 6)},
                  {4, numberRow('+', 4)},
                  {5, resultRow("=", 10)},
                  {10, numberRow('+', 7)},
                  {11, resultRow("=", 28)},
                  {12, std::string(20, ' ')},
                  {13, numberRow('+', 8)},
                  {14, resultRow("=", 36)},
                  {15, numberRow('+', 9)},
                  {16, resultRow("=", 45)}}}));

// 9999999999 * 100 is 999999999900, twelve digits where the result format has room for eleven, so
// the line fills with percent signs. The first number, with ten digits, still fits.
TEST_F(CalculatorTest, TheOverflowSoundsTheTones) {
  rig.console.type("9999999999*100" + kEnter);
  run();
  EXPECT_EQ(rig.console.textAt(T + 2, C + 4, 14), result(9999999999.0)) << "still shown";
  EXPECT_EQ(rig.console.textAt(T + 5, C + 4, 14), "%%%%%%%%%%%%%%");
  EXPECT_EQ(rig.console.tunes, std::vector<std::string>{kCalculatorErrorTune});
}

// Entries the calculator refuses keep the field open, with the two tones where the beep is
// on; nothing else happens until a number it takes.
TEST_F(CalculatorTest, RefusedEntriesKeepTheFieldOpen) {
  struct Case {
    const char* what;
    std::string keys;
    bool beepOn;
    // Row 2 when the first number is refused, row 4 when it is the second.
    int row;  // the field's row
    std::string field;
  };
  const Case cases[] = {
      {"above ten thousand million", "10000000001" + kEnter, true, 2, "10000000001  "},
      {"the same without the beep", "10000000001" + kEnter, false, 2, "10000000001  "},
      {"division by 0", "1/0" + kEnter, true, 4, "0            "},
      {"division by nothing", "1/=", true, 4, "             "},
  };
  // A new platform for each case keeps the tone count and the screen of one case out of the next.
  for (const auto& c : cases) {
    platform::HeadlessPlatform fresh;
    asFromTheMainScreen(fresh);
    Toolbox other{fresh.platform};
    CalculatorContext context{other, fresh.printer, c.beepOn};
    fresh.console.type(c.keys);
    EXPECT_THROW(runCalculator(context, T, C, 14, 1), platform::ScriptExhausted) << c.what;
    EXPECT_EQ(fresh.console.tunes.size(), c.beepOn ? 1u : 0u) << c.what;
    EXPECT_EQ(fresh.console.textAt(T + c.row, C + 5, 13), c.field) << c.what;
    EXPECT_EQ(fresh.console.attrAt(T + c.row, C + 5), 112) << c.what;
    EXPECT_TRUE(fresh.console.video.cursor.visible) << c.what;
    // The row under the field is still blank, so no result was worked out for the refused number.
    EXPECT_EQ(fresh.console.textAt(T + c.row + 1, C + 1, 20), std::string(20, ' ')) << c.what;
  }
  // A division by 0 is corrected in the open field.
  rig.console.type("1/0").key(kEnter).key(std::string(1, key::kBackspace)).type("4" + kEnter);
  // Backspace removes the refused 0 and 4 takes its place, giving 1 / 4 = 0.25; the 1 and the
  // division survive the refusal.
  EXPECT_FALSE(run());
  EXPECT_EQ(tape(T + 5), resultRow("=", 0.25));
}

// The entry field's keys, each sequence followed by "=" so that the first line shows the
// number the field gave.
TEST_F(CalculatorTest, FieldKeys) {
  const std::string home = key::extended(key::kHome), end = key::extended(key::kEnd);
  const std::string left = key::extended(key::kLeft), right = key::extended(key::kRight);
  const std::string ins = key::extended(key::kIns), del = key::extended(key::kDel);
  const std::string bs(1, key::kBackspace);
  struct Case {
    std::vector<std::string> keys;
    double value;
  };
  // Typing replaces the character under the cursor (923) until INS makes it insert (9123). LEFT in
  // the first column and Backspace in an empty field do nothing. Reading stops at a second point:
  // dropping it would give 1.57, not 1.5. In the last two cases thirteen characters fill the
  // field, and the first Backspace must erase the 1 itself; erasing the zero before it would give
  // 17 instead of 7.
  const Case cases[] = {
      {{"1", "2", "3"}, 123},
      {{"1", "2", "3", home, "9"}, 923},
      {{"1", "2", "3", home, ins, "9"}, 9123},
      {{"1", "2", "3", left, del}, 12},
      {{"1", "2", "3", home, del}, 23},
      {{"1", "2", "3", bs}, 12},
      {{"1", "2", bs, bs, bs, "7"}, 7},
      {{"1", "2", home, left, "4"}, 42},
      {{"1", "2", home, end, "3"}, 123},
      {{"1", "2", home, right, right, right, "5"}, 12},  // a blank before the 5 ends the number
      {{"x", "1", "a", "2"}, 12},
      {{"1", ".", "5", ".", "7"}, 1.5},
      {{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", bs, "7"}, 7},
      {{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", bs, bs, "5"}, 5},
  };
  for (const auto& c : cases) {
    platform::HeadlessPlatform fresh;
    asFromTheMainScreen(fresh);
    Toolbox other{fresh.platform};
    CalculatorContext context{other, fresh.printer, true};
    for (const auto& k : c.keys) fresh.console.key(k);
    fresh.console.key("=");
    EXPECT_THROW(runCalculator(context, T, C, 14, 1), platform::ScriptExhausted);
    EXPECT_EQ(fresh.console.textAt(T + 2, C + 4, 14), result(c.value)) << c.value;
  }
}

TEST_F(CalculatorTest, LeavingPutsBackTheScreenAndTheCursor) {
  // Every row gets its own letter, B to Z, and neighbouring rows differ in colour, so text put
  // back on the wrong row would show in the comparison.
  for (int row = 1; row <= 25; ++row) {
    tb.printAtPos(row, 1, std::string(80, static_cast<char>('A' + row)), 16 + row % 7);
  }
  // The position, the hidden state and the line shape are all set, since the calculator shows the
  // cursor in its field and has to restore each of them.
  tb.locate(3, 9);
  tb.showCursor(false);
  tb.setCursorLines(2, 5);
  std::string before = rig.console.screenDump();
  std::vector<uint8_t> attrs;
  for (int col = 1; col <= 80; ++col) attrs.push_back(rig.console.attrAt(T + 3, col));
  platform::Cursor cursor = rig.console.video.cursor;

  struct Case {
    const char* what;
    std::function<void(platform::HeadlessConsole&)> keys;
  };
  // The pauses let the question appear before its answer comes. Without one, the "a" is already
  // waiting when the question is reached, and it closes the calculator instead of starting another
  // tape.
  const Case cases[] = {
      {"ESC in the field", [](auto& c) { c.type("12").key(kEsc); }},
      {"Q at the question", [](auto& c) { c.type("5+3" + kEnter).pause(2).key("q"); }},
      {"ESC at the question", [](auto& c) { c.type("5+3" + kEnter).pause(2).key(kEsc); }},
      {"a key already waiting", [](auto& c) { c.type("5+3" + kEnter).key("a"); }},
      {"another, then quit",
       [](auto& c) {
         c.type("5+3" + kEnter).pause(2).key("A").type("1+1" + kEnter).pause(2).key("Q");
       }},
  };
  for (const auto& c : cases) {
    c.keys(rig.console);
    EXPECT_TRUE(run()) << c.what;
    // Leftover keys would mean that the calculator closed sooner than the case intends.
    EXPECT_TRUE(rig.console.scriptEmpty()) << c.what;
    EXPECT_EQ(rig.console.screenDump(), before) << c.what;
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(rig.console.attrAt(T + 3, col), attrs[static_cast<size_t>(col - 1)]) << c.what;
    }
    EXPECT_EQ(rig.console.video.cursor, cursor) << c.what;
  }
}

// The "x" is not an answer to the question and is passed over; the "a" then clears the tape, so
// row 2 holds the 2 of the second calculation and not the 5 of the first.
TEST_F(CalculatorTest, AnotherStartsAClearTape) {
  rig.console.type("5+3" + kEnter).pause(2).key("x").key("a").type("2*4" + kEnter);
  EXPECT_FALSE(run());
  EXPECT_EQ(tape(T + 2), resultRow(" ", 2));
  EXPECT_EQ(tape(T + 4), numberRow('*', 4));
  EXPECT_EQ(tape(T + 5), resultRow("=", 8));
  rig.console.pause(2).key("a");
  EXPECT_FALSE(run());
  EXPECT_EQ(bottom(),
            "\xB5"
            "Enter Calculation\xC6\xCD");
}

// The calculator reads F7 as itself under the main screen's keys, which are back when it
// closes, however it closes.
TEST_F(CalculatorTest, FunctionKeysAreItsOwnWhileItIsOpen) {
  rig.console.key(key::extended(key::kF7));
  EXPECT_FALSE(run());
  EXPECT_EQ(rig.printer.output, " \b") << "the printer was tried";
  // This run ended by an exception, so the main screen's keys have to come back while the stack
  // unwinds as well as on a normal return.
  EXPECT_EQ(rig.console.keyboard.programming(), mainScreenKeys());
  rig.console.key(key::extended(key::kF7)).key(key::extended(key::kF10));
  EXPECT_TRUE(run()) << "F10 closes it, as ESC does";
  EXPECT_EQ(rig.console.keyboard.programming(), mainScreenKeys());
  rig.console.key(key::extended(key::kF7));
  // F1 to F9 deliver 169 to 177, so F7 gives 175, which is 0xAF.
  EXPECT_EQ(rig.console.waitKey(), "\xAF") << "the main screen's F7 again";
}

// F7: the printer is tried with a space and a backspace; while the flag is on each tape
// line is printed as it is shown, and each calculation is one print job.
TEST_F(CalculatorTest, PrintingTheTape) {
  const std::string f7 = key::extended(key::kF7);
  rig.console.key(f7);
  EXPECT_FALSE(run());
  EXPECT_EQ(rig.console.textAt(T + 17, C + 1, 20),
            "\xCD\xCD\xCD\xCD\xCD\xCD\xB5 Print \xC6\xCD\xCD\xCD\xCD\xCD");
  EXPECT_EQ(rig.printer.output, " \b");

  struct Case {
    const char* what;
    std::function<void(platform::HeadlessConsole&)> keys;
    std::vector<std::string> jobs;
  };
  // Printed lines drop the three blanks that end a tape row on screen, and a finished calculation
  // adds an empty line. The space and backspace of the printer trial are part of the first job.
  const std::string tape =
      " \b   " + result(5) + "\r\n" + "  + " + entered(3) + "\r\n" + "  =" + result(8) + "\r\n\r\n";
  const Case cases[] = {
      {"a calculation",
       [&](auto& c) { c.key(f7).type("5+3" + kEnter).pause(2).key("a").type("1" + kEsc); },
       {tape}},
      {"ESC during a calculation ends the job",
       [&](auto& c) { c.key(f7).type("5+").key(kEsc); },
       {" \b   " + result(5) + "\r\n"}},
      {"on and off again: nothing to print", [&](auto& c) { c.key(f7).key(f7).key(kEsc); }, {}},
  };
  for (const auto& c : cases) {
    platform::HeadlessPlatform fresh;
    asFromTheMainScreen(fresh);
    Toolbox other{fresh.platform};
    CalculatorContext context{other, fresh.printer, true};
    c.keys(fresh.console);
    // These scripts all end with ESC, so the call returns by itself and the jobs are complete when
    // they are compared. In the first case the "1" of the second calculation was never accepted,
    // so it adds no job.
    runCalculator(context, T, C, 14, 1);
    EXPECT_EQ(fresh.printer.printedJobs, c.jobs) << c.what;
  }

  // A job that does not print turns the flag off with the tones.
  rig.printer.jobFailuresLeft = 1;
  rig.console.key(f7).type("5+3" + kEnter).pause(2).key("a");
  EXPECT_FALSE(run());
  // One failed job gives one tune. The "a" opens a new calculation, whose bottom line would read
  // Print if the flag were still on.
  EXPECT_EQ(rig.console.tunes.size(), 1u);
  EXPECT_EQ(bottom(),
            "\xB5"
            "Enter Calculation\xC6\xCD");
}

TEST_F(CalculatorTest, APrinterThatIsNotReadyLeavesTheFlagOff) {
  rig.printer.outOfPaper = true;
  // The printer is tried again while no key comes; the key that gives up is not typed.
  rig.console.key(key::extended(key::kF7)).pause(40).key("7").type("1" + kEnter);
  EXPECT_FALSE(run());
  EXPECT_EQ(bottom(),
            "\xB5"
            "Enter Calculation\xC6\xCD");
  // The 7 was used up in giving up on the printer; had it reached the field, the number would be
  // 71.
  EXPECT_EQ(tape(T + 2), resultRow(" ", 1));
  EXPECT_EQ(rig.printer.output, "");
}

// A printer that takes a number of writes and then no more.
class StoppingPrinter : public platform::Printer {
 public:
  explicit StoppingPrinter(int writes) : writesLeft(writes) {}
  bool ready() override { return writesLeft > 0; }
  // Counts calls, not bytes: a refused write adds nothing to the output, and ready() turns false
  // as soon as the last permitted write is made.
  bool write(std::string_view bytes) override {
    if (writesLeft <= 0) return false;
    --writesLeft;
    output.append(bytes);
    return true;
  }
  bool flush() override { return true; }
  int writesLeft;
  std::string output;
};

// The second tape line is the one that fails. A single tune shows that the "= 8" line was not
// tried on the printer again, because the flag was already off by then.
TEST_F(CalculatorTest, APrinterThatStopsTurnsTheFlagOffWithTheTones) {
  StoppingPrinter printer(3);  // the space, the backspace and the first tape line
  CalculatorContext context{tb, printer, true};
  rig.console.key(key::extended(key::kF7)).type("5+3" + kEnter);
  EXPECT_THROW(runCalculator(context, T, C, 14, 1), platform::ScriptExhausted);
  EXPECT_EQ(printer.output, " \b   " + result(5) + "\r\n");
  EXPECT_EQ(rig.console.tunes.size(), 1u);
  EXPECT_EQ(tape(T + 5), resultRow("=", 8)) << "the calculation goes on";

  // A new printer with its own three writes, on the same rig; this time the script goes on to
  // another calculation to show the bottom line without Print.
  StoppingPrinter again(3);
  CalculatorContext second{tb, again, true};
  rig.console.key(key::extended(key::kF7)).type("5+3" + kEnter).pause(2).key("a");
  EXPECT_THROW(runCalculator(second, T, C, 14, 1), platform::ScriptExhausted);
  EXPECT_EQ(bottom(),
            "\xB5"
            "Enter Calculation\xC6\xCD")
      << "the flag stays off";
}

}  // namespace
}  // namespace vlm
