#include "desk/problem_report.h"

#include <string>
#include <vector>

#include "desk/default_catalog.h"
#include "desk/error_table.h"
#include "desk/problem_context.h"
#include "frame/help_text.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"
#include "platform/record_file.h"
#include "platform/support_files.h"

namespace vlm {

namespace {

constexpr int kReportAttribute = 7;
// F1 delivers this character while the report waits.
constexpr char kF1Character = static_cast<char>(kReportF1);
// Explanations stop short of the frame of the window around them.
constexpr int kExplanationColumn = 7;
// Columns 7 to 76.
constexpr int kExplanationWidth = 70;
// Lines of the help file the report reads: everything up to the last explanation.
constexpr size_t kHelpLinesRead = 133;

void put(Toolbox& tb, int row, int column, const std::string& text) {
  tb.printAtPos(row, column, text, kReportAttribute);
}

// The two explanation lines of a code, or none when the help file cannot be read.
std::vector<std::string> explanation(ProblemContext ctx, int code) {
  // Two lines are returned or none at all.
  int first = errorHelpLine(code);
  if (first == 0) return {};
  std::vector<std::string> lines;
  if (!platform::readTextLines(platform::supportFilePath(ctx.platform.files, kHelpFileName), &lines)
           .ok())
    return {};
  if (lines.size() > kHelpLinesRead) lines.resize(kHelpLinesRead);
  std::vector<std::string> out;
  for (int n = first; n <= first + 1; ++n) {
    // A help file that is too short gives an empty text here, so the result still has its two
    // lines.
    std::string line = n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n - 1)] : "";
    if (line.size() > kExplanationWidth) line.resize(kExplanationWidth);
    out.push_back(std::move(line));
  }
  return out;
}

void resetCatalogName(ProblemContext ctx) {
  Toolbox& tb = ctx.toolbox;
  const std::string notice = "Changing filename... ";
  // The notice takes the place of the second explanation line: none of it may show past
  // the notice's end.
  put(tb, 11, kExplanationColumn, std::string(kExplanationWidth, ' '));
  put(tb, 11, kExplanationColumn, notice);
  // The notice is 21 characters long, so the outcome starts at column 28.
  int after = kExplanationColumn + static_cast<int>(notice.size());
  if (writeDefaultCatalogName(ctx.settings, ctx.platform.files)) {
    put(tb, 11, after, "Filename set to default of CATALOG ");
  } else {
    put(tb, 11, after, "PELLMONT.SET could not be written. ");
  }
}

// Throws away button presses made before the report was on screen.
void forgetPresses(Toolbox& tb) {
  // The counts are read and dropped, so that waitForAnswer sees only presses made later.
  if (!tb.mousePresent()) return;
  tb.console().mouse.presses(0);
  tb.console().mouse.presses(1);
}

enum class Answer { kGoOn, kResetName, kEnd };

// A left click goes on and a right click ends.
Answer waitForAnswer(Toolbox& tb) {
  ModalEvent e = waitModalEvent(tb);
  if (!e.isKey()) return e.button == 0 ? Answer::kGoOn : Answer::kEnd;
  const std::string& k = e.key;
  if (k == std::string(1, key::kEsc) || k == key::extended(key::kF10)) return Answer::kEnd;
  if (k == std::string(1, kF1Character)) return Answer::kResetName;
  return Answer::kGoOn;
}

ProblemResult runTimeError(ProblemContext ctx, int code) {
  Toolbox& tb = ctx.toolbox;
  auto& keyboard = tb.console().keyboard;
  // F1 answers the report; the screen the report interrupted gets its own keys back.
  ProgrammedKeys programmed(keyboard, problemReportKeys(keyboard.programming()));

  // This is only the hint. F1 is accepted for every code that comes here, because waitForAnswer
  // does not know the code.
  if (offersNameReset(code)) {
    const std::string blank(37, ' ');
    put(tb, 19, 24, blank);
    put(tb, 20, 24, " Push F1 to set filename to default. ");
    put(tb, 21, 24, blank);
  }
  put(tb, 8, 6, "PROBLEM REPORT -");
  std::vector<std::string> lines = explanation(ctx, code);
  for (size_t i = 0; i < lines.size(); ++i) {
    put(tb, 10 + static_cast<int>(i), kExplanationColumn, lines[i]);
  }
  // Must follow the explanation, whose second line would otherwise cover the notice in row 11. It
  // comes before the wait, so the name is set back whatever the user answers.
  if (resetsNameAtOnce(code)) resetCatalogName(ctx);
  put(tb, 12, kExplanationColumn, "Error code: " + plainNumber(code));
  put(tb, 13, kExplanationColumn, "Push any key (or ESC to exit)... ");

  forgetPresses(tb);
  Answer answer = waitForAnswer(tb);
  if (answer == Answer::kResetName) resetCatalogName(ctx);
  return answer == Answer::kEnd ? ProblemResult::kEndProgram : ProblemResult::kContinue;
}

// The first line goes at the cursor, but the second has a fixed place at row 11, column 17, so
// callers should have the cursor in row 10. A status not listed is shown as a number.
void indexProblem(Toolbox& tb, int status) {
  auto second = [&](const std::string& text) { tb.printAtPos(11, 17, text, kKeepAttribute); };
  if (status == 125) {
    tb.printAt("No indexes.  Reindex to create an index.", kKeepAttribute);
  } else if (status == 122 || status == 123) {
    tb.printAt("End of index. ", kKeepAttribute);
  } else if (status == 104) {
    tb.printAt("Can't find the required index.", kKeepAttribute);
    second("Try reindexing.");
  } else {
    tb.printAt("OLD SEARCH CRITERIA IN EFFECT -", kKeepAttribute);
    second("RESETTING (" + plainNumber(status) + ")");
  }
}

void noPictureLine(Toolbox& tb) {
  tb.printAt("ERROR MESSAGE: Using filename: ", kKeepAttribute);
  constexpr const char* kLines[] = {
      "There is no line 21 or there is no filename on line 21.",
      "Line #21 is used to identify the filename used to specify",
      "the graphic file to be displayed.  Either the filename on",
      "on line 21 does not specify a valid graphic file or this",
      "this catalog format does not include a line 21.",
  };
  int row = 11;
  for (const char* line : kLines) tb.printAtPos(row++, 10, line, kKeepAttribute);
  tb.printAtPos(17, 10, "Push any key to continue... ", kKeepAttribute);
}

}  // namespace

ProblemResult showProblemReport(ProblemContext ctx, int code, int indexStatus) {
  // Both special codes return before runTimeError, so they never touch the settings file or the
  // function keys.
  if (code == kIndexProblem) {
    indexProblem(ctx.toolbox, indexStatus);
    return ProblemResult::kContinue;
  }
  if (code == kNoPictureLine) {
    noPictureLine(ctx.toolbox);
    return ProblemResult::kContinue;
  }
  return runTimeError(ctx, code);
}

}  // namespace vlm
