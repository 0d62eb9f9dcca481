/*
 * Runs the problem report on a headless platform with a real program state and checks the text in
 * the window, the result and the settings file. Most tests use a made-up help file whose lines
 * carry their own numbers, so the screen tells which line was read; one uses the help file that
 * ships with the program. Keys and clicks are scripted before the call, and a report that waits
 * with nothing left in the script throws ScriptExhausted. Whether the name was set back is read
 * from the second record of the settings file.
 */
#include "desk/problem_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "programs/app.h"

namespace vlm {
namespace {

const std::string kSettings = "PELLMONT.SET";
const std::string kEsc(1, key::kEsc);

// A help file whose line n reads "HELP LINE n".
std::string helpFile(int lines) {
  // Lines end with a carriage return and a line feed.
  std::string out;
  for (int n = 1; n <= lines; ++n) out += "HELP LINE " + std::to_string(n) + "\r\n";
  return out;
}

// Records are 42 bytes long, so the second takes bytes 42 to 83. A shorter file gives an empty
// string, which fails the comparison instead of making substr throw.
std::string record2(const std::string& settings) {
  return settings.size() >= 84 ? settings.substr(42, 42) : std::string();
}

// 40 characters of name, then the flag 2 as two bytes, low byte first. The length is given because
// the literal holds a zero byte that would otherwise end it.
std::string defaultRecord() {
  std::string r = "CATALOG";
  r.resize(40, ' ');
  r += std::string("\x02\x00", 2);
  return r;
}

class ProblemReportTest : public ::testing::Test {
 protected:
  // The mouse is switched on because the report ignores clicks without one. 140 lines are more
  // than the 133 the report uses.
  ProblemReportTest() {
    app.toolbox.setMousePresent(true);
    rig.writeFile("PELLMONT.HLP", helpFile(140));
    app.toolbox.window(0, 1, kLargeRect, 7);  // as the error trap opens it
  }

  ProblemResult report(int code) { return showProblemReport(app, code); }
  std::string row(int r, int c, int n) { return rig.console.textAt(r, c, n); }
  std::string rowText(int r, int c) {
    // From column 7 this reads the 71 columns 7 to 77. Trailing blanks are dropped, so an empty
    // row compares equal to "".
    std::string t = row(r, c, 77 - c + 1);  // inside the window's frame
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }

  platform::HeadlessPlatform rig;
  // Made after the rig, whose platform it works on.
  App app{rig.platform};
};

// Codes with and without a reset, with the hint only (27), and with no explanation at all (26),
// where rows 10 and 11 stay empty.
TEST_F(ProblemReportTest, RunTimeErrors) {
  struct Case {
    int code;
    std::string first, second;  // rows 10 and 11
    bool hint;
    bool reset;
  } cases[] = {
      {53, "HELP LINE 114", "Changing filename... Filename set to default of CATALOG", true, true},
      {27, "HELP LINE 112", "HELP LINE 113", true, false},
      {11, "HELP LINE 102", "HELP LINE 103", false, false},
      {76, "HELP LINE 132", "Changing filename... Filename set to default of CATALOG", true, true},
      {61, "HELP LINE 116", "HELP LINE 117", false, false},
      {26, "", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // A new machine for each case: a settings file written by an earlier one would spoil the check
    // that no file exists.
    platform::HeadlessPlatform r2;
    App a2{r2.platform};
    r2.writeFile("PELLMONT.HLP", helpFile(140));
    a2.toolbox.window(0, 1, kLargeRect, 7);
    r2.console.type("x");
    EXPECT_EQ(showProblemReport(a2, c.code), ProblemResult::kContinue);
    auto text = [&](int r, int col) {
      std::string t = r2.console.textAt(r, col, 77 - col + 1);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      return t;
    };
    EXPECT_EQ(text(8, 6), "PROBLEM REPORT -");
    EXPECT_EQ(text(10, 7), c.first);
    EXPECT_EQ(text(11, 7), c.second);
    // Two blanks after the colon: one from the label and one that the number brings in front of
    // it.
    EXPECT_EQ(text(12, 7), "Error code:  " + std::to_string(c.code));
    EXPECT_EQ(text(13, 7), "Push any key (or ESC to exit)...");
    EXPECT_EQ(r2.console.textAt(20, 24, 37),
              c.hint ? " Push F1 to set filename to default. " : std::string(37, ' '));
    EXPECT_EQ(r2.console.attrAt(8, 6), 7);
    if (c.reset) {
      EXPECT_EQ(record2(r2.readFile(kSettings)), defaultRecord());
    } else {
      // The report opens the settings file only to set the name back, so without a reset the file
      // is not even created.
      EXPECT_FALSE(r2.fileExists(kSettings));
    }
  }
}

// The explanations of the help file that ships with the program: each error class finds
// its own two lines (a file or disk error that sets the name back shows that instead of
// its second line).
TEST(ProblemReportShippedHelp, EachErrorClassShowsItsOwnExplanation) {
  // Read in binary so that the line ends reach the report as they are in the file.
  std::ifstream in(std::string(VLM_SOURCE_ROOT) + "/support/PELLMONT.HLP", std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(shipped.empty());
  // An empty second text stands for the notice of the reset, which replaces that line for these
  // codes.
  struct Case {
    int code;
    std::string first, second;
  } cases[] = {
      {11, "The program met a problem it could not handle while working.",
       "Note the error code below; your catalog has been read again."},
      {6, "A number became too large to work with (overflow).",
       "Check the value lines of the entries used and try again."},
      {7, "There is not enough memory left for this work.",
       "Close other programs or use a smaller catalog, then try again."},
      {24, "The printer or another device did not answer in time.",
       "Check that it is switched on, connected and ready."},
      {25, "The printer or another device reported a fault.",
       "Check the device, its cable and its settings."},
      {27, "The printer is out of paper.",
       "Put paper in and push a key: printing goes on where it stopped."},
      {53, "A file could not be found or its name is not valid.", ""},
      {61, "The disk is full.", "Make room on the disk (or use another one) and try again."},
      {63, "A record number or file name in the catalog is not valid.",
       "The catalog files may be damaged; a backup may help."},
      {67, "Too many files are open at once.",
       "Raise FILES= in CONFIG.SYS or close other programs."},
      {68, "The device named is not available.",
       "Check the drive letter or device name and try again."},
      {70, "The disk or file is write-protected or access was refused.",
       "Remove the protection or check the file permissions."},
      {71, "The disk drive is not ready.", ""},
      {72, "The disk could not be read or written (media error).",
       "The disk may be damaged; copy what you can to another disk."},
      {75, "A path or file could not be reached.", ""},
      {76, "The folder (path) of the catalog was not found.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    platform::HeadlessPlatform rig;
    App app{rig.platform};
    rig.writeFile("PELLMONT.HLP", shipped);
    app.toolbox.window(0, 1, kLargeRect, 7);
    rig.console.type("x");
    EXPECT_EQ(showProblemReport(app, c.code), ProblemResult::kContinue);
    auto text = [&](int r) {
      std::string t = rig.console.textAt(r, 7, 71);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      return t;
    };
    EXPECT_EQ(text(10), c.first);
    EXPECT_EQ(text(11), c.second.empty() ? "Changing filename... Filename set to default of CATALOG"
                                         : c.second);
  }
}

// Both states of the settings file matter, because the reset opens it only when it is not open
// already.
TEST_F(ProblemReportTest, FileErrorResetsTheNameBeforeAnyKey) {
  for (bool alreadyOpen : {false, true}) {
    SCOPED_TRACE(alreadyOpen ? "settings file kept open by the program" : "settings file closed");
    app.settings.close();
    // Two records of zero bytes, with a mark at the start of the first and another catalog name at
    // offset 42, the start of the second.
    std::string settings(84, '\0');
    settings.replace(0, 5, "KEEP1");
    settings.replace(42, 10, "VIDEOS    ");
    rig.writeFile(kSettings, settings);
    if (alreadyOpen) {
      app.settings.open(rig.files);
      // Record 1 is the last one read when the report starts, yet the reset must go to record 2.
      app.settings.read(1);
    }
    // Nothing scripted: the report waits, and the name is already set back.
    EXPECT_THROW(report(53), platform::ScriptExhausted);
    EXPECT_EQ(rowText(11, 7), "Changing filename... Filename set to default of CATALOG");
    std::string now = rig.readFile(kSettings);
    EXPECT_EQ(record2(now), defaultRecord());
    EXPECT_EQ(now.substr(0, 5), "KEEP1") << "record 1 untouched";
  }
}

TEST_F(ProblemReportTest, Answers) {
  struct Case {
    const char* name;
    int code;
    std::string key;  // empty: a click
    int button;
    ProblemResult want;
    bool reset;
  } cases[] = {
      {"any key goes on", 27, "a", 0, ProblemResult::kContinue, false},
      {"F1 sets the name back, then goes on", 27, key::extended(key::kF1), 0,
       ProblemResult::kContinue, true},
      {"ESC ends the program", 27, kEsc, 0, ProblemResult::kEndProgram, false},
      {"F10 ends the program", 11, key::extended(key::kF10), 0, ProblemResult::kEndProgram, false},
      {"a left click goes on", 11, "", 1, ProblemResult::kContinue, false},
      {"a right click ends the program", 11, "", 2, ProblemResult::kEndProgram, false},
      {"F1 works for any run-time error", 11, key::extended(key::kF1), 0, ProblemResult::kContinue,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Closed before it is removed, so that a reset opens a new file. After that, the mere
    // existence of the file shows that a reset took place.
    app.settings.close();
    rig.files.remove(kSettings);
    if (c.key.empty()) {
      // The script counts 1 as the left button and 2 as the right, while the report asks for the
      // presses of buttons 0 and 1.
      rig.console.clickCell(5, 5, c.button);
    } else {
      rig.console.key(c.key);
    }
    EXPECT_EQ(report(c.code), c.want);
    EXPECT_EQ(rig.fileExists(kSettings), c.reset);
    if (c.reset) {
      EXPECT_EQ(record2(rig.readFile(kSettings)), defaultRecord());
      EXPECT_EQ(rowText(11, 7), "Changing filename... Filename set to default of CATALOG");
    }
  }
}

TEST_F(ProblemReportTest, FunctionKeysAreGivenBack) {
  platform::FunctionKeyTable mainKeys;
  // F1 to F9 get the characters 169 to 177 and F10 gets ESC, a table unlike the report's own,
  // where F1 has another character.
  for (int i = 0; i < 9; ++i) mainKeys[static_cast<size_t>(i)] = std::string(1, char(169 + i));
  mainKeys[9] = kEsc;
  rig.console.keyboard.program(mainKeys);
  rig.console.extended(key::kF2);
  // F2 has no meaning of its own in the report and goes on like other keys.
  EXPECT_EQ(report(11), ProblemResult::kContinue);
  EXPECT_EQ(rig.console.keyboard.programming(), mainKeys);
}

TEST_F(ProblemReportTest, StalePressesDoNotAnswer) {
  // A right click that still counted would end the program, so kContinue shows that the answer
  // came from the "a".
  rig.console.clickCell(5, 5, 2);
  rig.console.pump(0);
  rig.console.pump(0);  // the right button was pressed before the report
  rig.console.type("a");
  EXPECT_EQ(report(11), ProblemResult::kContinue);
}

TEST_F(ProblemReportTest, NoHelpFileShowsTheBareCode) {
  // Without the file there are no explanation lines, but the code and the reset must still appear.
  rig.files.remove("PELLMONT.HLP");
  rig.console.type("a");
  EXPECT_EQ(report(53), ProblemResult::kContinue);
  EXPECT_EQ(rowText(10, 7), "");
  EXPECT_EQ(rowText(12, 7), "Error code:  53");
  EXPECT_EQ(record2(rig.readFile(kSettings)), defaultRecord()) << "the reset does not need it";
}

TEST_F(ProblemReportTest, ShortOrHostileHelpFile) {
  std::string lines = helpFile(101) + std::string(5000, 'W') + "\r\n";
  rig.writeFile("PELLMONT.HLP", lines);
  rig.console.type("a");
  EXPECT_EQ(report(11), ProblemResult::kContinue);
  EXPECT_EQ(row(10, 7, 70), std::string(70, 'W'));
  // The text ends at column 76, which leaves column 77 blank and the frame in column 78 whole.
  EXPECT_EQ(row(10, 77, 2), " \xBA") << "an overlong line stops inside the window";
  EXPECT_EQ(rowText(11, 7), "") << "a missing line shows as empty";
}

TEST_F(ProblemReportTest, SettingsFileThatCannotBeWritten) {
  // A folder with the name of the settings file makes the reset fail, on any host and without
  // special rights.
  ASSERT_EQ(rig.files.makeDirectory(kSettings), 0);
  rig.console.type("a");
  EXPECT_EQ(report(53), ProblemResult::kContinue);
  EXPECT_EQ(rowText(11, 7), "Changing filename... PELLMONT.SET could not be written.")
      << "no success claimed when nothing was written";
}

// No keys are scripted, so a report that waited would throw here. Status 7 stands for the values
// without a text of their own.
TEST_F(ProblemReportTest, IndexProblems) {
  struct Case {
    int status;
    std::string first, second;
  } cases[] = {
      {125, "No indexes.  Reindex to create an index.", ""},
      {122, "End of index.", ""},
      {123, "End of index.", ""},
      {104, "Can't find the required index.", "Try reindexing."},
      {7, "OLD SEARCH CRITERIA IN EFFECT -", "RESETTING ( 7)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Clears what the case before wrote, since a shorter text would leave the end of a longer one
    // behind.
    app.toolbox.clearRectangle({3, 6, 21, 77}, 7);
    // The first line follows the cursor, so it is put in the column where the second line always
    // goes.
    app.toolbox.locate(10, 17);
    EXPECT_EQ(showProblemReport(app, kIndexProblem, c.status), ProblemResult::kContinue)
        << "returns without waiting";
    EXPECT_EQ(rowText(10, 17), c.first);
    EXPECT_EQ(rowText(11, 17), c.second);
  }
}

TEST_F(ProblemReportTest, NoPictureLine) {
  // Only the first line depends on this position; the five lines below have fixed places in rows
  // 11 to 15 and the prompt in row 17.
  app.toolbox.locate(10, 10);
  EXPECT_EQ(showProblemReport(app, kNoPictureLine), ProblemResult::kContinue);
  EXPECT_EQ(rowText(10, 10), "ERROR MESSAGE: Using filename:");
  EXPECT_EQ(rowText(11, 10), "There is no line 21 or there is no filename on line 21.");
  EXPECT_EQ(rowText(15, 10), "this catalog format does not include a line 21.");
  EXPECT_EQ(rowText(17, 10), "Push any key to continue...");
  // Code 2000 has nothing to do with the stored catalog name, so the settings file must not
  // appear.
  EXPECT_FALSE(rig.fileExists(kSettings));
}

}  // namespace
}  // namespace vlm
