// The installer: the directory answer, the FILES line of CONFIG.SYS, and whole runs on
// drives mapped to folders of a scratch machine.
#include "installer/installer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/toolbox/toolbox.h"
#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

namespace fs = std::filesystem;

// The rows cover the default, the two ways to name the root, a space as second character, a
// missing backslash, a nested path, and a colon both with and without a backslash before it.
TEST(InstallerDirectory, AnswersAreNormalisedAndDriveLettersRefused) {
  struct Case {
    const char* typed;
    const char* directory;
  } cases[] = {
      {"\\VLM", "\\VLM"},   {"", "\\"},           {"\\", "\\"},  {"\\ X", "\\"},
      {"GAMES", "\\GAMES"}, {"\\A\\B", "\\A\\B"}, {"C:\\X", ""}, {"\\C:", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(normaliseTargetDirectory(c.typed), c.directory) << c.typed;
}

// Covers both sides of the limit, with 20 enough and 15 not, and files with no FILES line or no
// lines at all.
TEST(InstallerConfig, FilesLinesBelowTwentyOrMissingGetOneAppended) {
  struct Case {
    std::vector<std::string> lines;
    bool append;
  } cases[] = {
      {{"BUFFERS=20", "FILES=30"}, false},
      {{"FILES=20"}, false},
      {{"FILES=15"}, true},
      {{"BUFFERS=20"}, true},
      {{}, true},
      {{"FILES = 40", "FILES=5"}, false},  // the first FILES line counts
  };
  for (const Case& c : cases) {
    // The row without lines has no first element to show, so its failure message uses an empty
    // text.
    EXPECT_EQ(configNeedsFiles(c.lines), c.append) << (c.lines.empty() ? "" : c.lines[0]);
  }
}

// A distribution folder as drive D:, the hard disk root as C: and another disk as E:.
class InstallerRun : public ::testing::Test {
 protected:
  // Ends with D: as the current drive, because the installer takes its source from there. The
  // script needs no real content: the rig records the commands, and the tests inspect that record.
  InstallerRun() {
    for (const char* d : {"dist", "c", "e"}) fs::create_directories(rig.path(d));
    rig.writeFile("dist/PELLMONT.HLP", "help");
    rig.writeFile("dist/QZT01XP.BAT", "#!/bin/sh\n");
    rig.files.mapDrive('C', rig.path("c"));
    rig.files.mapDrive('D', rig.path("dist"));
    rig.files.mapDrive('E', rig.path("e"));
    rig.files.changeDrive('D');
  }
  // A script with too few keys becomes a test failure that shows the screen at which the installer
  // was waiting. kEscaped is returned only because some outcome must be.
  InstallOutcome run() {
    try {
      return runInstaller(tb);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the installer waited for more keys:\n" << rig.console.screenDump();
      return InstallOutcome::kEscaped;
    }
  }
  // The keys up to the CONFIG.SYS question: welcome, drive, directory.
  platform::HeadlessConsole& toDirectory(char drive, const std::string& directory) {
    // The first key leaves the welcome screen, the second answers the drive question.
    rig.console.key(" ").key(std::string(1, drive));
    // ALT-C clears the field, then the directory is typed.
    rig.console.key(std::string{'\0', static_cast<char>(46)}).type(directory).key("\r");
    // Handing back the console lets a test chain the answers that follow.
    return rig.console;
  }
  std::string config() { return rig.readFile("c/CONFIG.SYS"); }

  // Must be declared before tb, which is built from it and has to be destroyed first.
  platform::HeadlessPlatform rig;
  Toolbox tb{rig.platform};
};

TEST_F(InstallerRun, InstallsIntoANewDirectoryAndRunsTheUnpackingScriptThere) {
  // "n" declines the CONFIG.SYS check, "y" confirms the choices and the space answers the closing
  // wait.
  toDirectory('E', "\\VLM").key("n").key("y").key(" ");
  EXPECT_EQ(run(), InstallOutcome::kComplete);
  EXPECT_TRUE(fs::is_directory(rig.path("e/VLM")));
  EXPECT_EQ(rig.readFile("e/VLM/PELLMONT.HLP"), "help");
  ASSERT_EQ(rig.commands.runs.size(), 1u);
  const std::vector<std::string>& r = rig.commands.runs[0];
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], "/bin/sh");
  EXPECT_EQ(r[1], rig.path("dist") + "/QZT01XP.BAT");
  // The source is the root of D:, so it ends in one backslash and not two.
  EXPECT_EQ(r[2], "D:\\");
  EXPECT_EQ(r[3], "E:");
  // The process itself has moved into the target, which is how a script started from it finds the
  // folder to unpack into.
  EXPECT_EQ(fs::current_path(), fs::path(rig.path("e/VLM"))) << "the script runs in the target";
  // Row 6 holds the COPYING line and row 7 is left blank, so the closing text is on row 8.
  EXPECT_EQ(tb.readScreenText(8, 10, 51), "INSTALLATION COMPLETE.  To start the software, type");
  // Holds while the scratch path needs no shell quotes and the command fits on one row, which is
  // at most 60 characters after the two spaces.
  std::string command = "  cd " + rig.path("e/VLM") + " && ./VLM";
  EXPECT_EQ(tb.readScreenText(9, 10, static_cast<int>(command.size())), command);
  EXPECT_EQ(tb.readScreenText(2, 12, 37), " Kivora (VLM) - Installation Utility ")
      << "the title of the first screen";
}

// A space, a quote, "$" and ";" each force quoting, a plain path stays as it is, and an empty name
// becomes a pair of quotes.
TEST(InstallerCommand, FolderNamesAreQuotedForTheShellWhenNeeded) {
  struct Case {
    const char* folder;
    const char* word;
  } cases[] = {
      {"/home/ann/VLM", "/home/ann/VLM"},
      {"/tmp/my tapes/VLM", "'/tmp/my tapes/VLM'"},
      {"/tmp/ann's/VLM", "'/tmp/ann'\\''s/VLM'"},
      {"/tmp/$HOME;x", "'/tmp/$HOME;x'"},
      {"", "''"},
  };
  for (const Case& c : cases) EXPECT_EQ(shellWord(c.folder), c.word) << c.folder;
}

TEST_F(InstallerRun, TheRootInstallsWithoutMakingADirectory) {
  for (const char* typed : {"\\", ""}) {
    // Drops the command recorded for the previous answer, so each pass starts with an empty
    // record.
    rig.commands.runs.clear();
    toDirectory('E', typed).key("n").key("y").key(" ");
    EXPECT_EQ(run(), InstallOutcome::kComplete) << typed;
    EXPECT_EQ(rig.readFile("e/PELLMONT.HLP"), "help");
    EXPECT_EQ(fs::current_path(), fs::path(rig.path("e")));
    // The run ended in the root of E:. Without going back to D: the next pass would take E: as its
    // source.
    rig.files.changeDrive('D');
    rig.files.changeDirectory("\\");
  }
}

TEST_F(InstallerRun, ADriveLetterInTheDirectoryIsRefusedAndAskedAgain) {
  // The space dismisses the refusal. Only the directory is asked for again, so no drive letter
  // follows in the script.
  toDirectory('E', "C:\\X").key(" ");
  // The field starts with \VLM again after a refusal, so it has to be cleared a second time.
  rig.console.key(std::string{'\0', static_cast<char>(46)}).type("\\OK").key("\r");
  rig.console.key("n").key("y").key(" ");
  EXPECT_EQ(run(), InstallOutcome::kComplete);
  EXPECT_TRUE(fs::is_directory(rig.path("e/OK")));
}

TEST_F(InstallerRun, AnUnknownDriveIsRefusedAndAskedAgain) {
  // No folder is mapped to Q:, so this key brings up the refusal, which the next space dismisses.
  // The lower-case "e" then also checks that small letters are accepted.
  rig.console.key(" ").key("q");
  rig.console.key(" ").key("e");
  rig.console.key("\r").key("n").key("y").key(" ");
  EXPECT_EQ(run(), InstallOutcome::kComplete);
  EXPECT_TRUE(fs::is_directory(rig.path("e/VLM")));
}

TEST_F(InstallerRun, ConfigSysIsCheckedOnlyWhenAskedAndNeverForAOrB) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no CONFIG.SYS
    std::vector<std::string> answers;
    const char* after;  // nullptr: still none
  } cases[] = {
      {"FILES=30 is left alone", "FILES=30\r\n", {"y"}, "FILES=30\r\n"},
      {"FILES=15 gets FILES=20", "FILES=15\r\n", {"y"}, "FILES=15\r\nFILES=20\r\n"},
      {"a last line without its line end keeps its own line",
       "FILES=12",
       {"y"},
       "FILES=12\r\nFILES=20\r\n"},
      {"nor does a lone LF", "BUFFERS=9\n", {"y"}, "BUFFERS=9\nFILES=20\r\n"},
      {"no FILES line gets one", "BUFFERS=9\r\n", {"y"}, "BUFFERS=9\r\nFILES=20\r\n"},
      {"none, and Y writes the generic one", nullptr, {"y", "y"}, "FILES=25\r\nBUFFERS=20\r\n"},
      {"none, and N leaves it so", nullptr, {"y", "n"}, nullptr},
      {"not checked", "FILES=15\r\n", {"n"}, "FILES=15\r\n"},
  };
  for (const Case& c : cases) {
    // The cases share one scratch disk, so the file left by the case before is removed first; a
    // null "before" then really means no CONFIG.SYS.
    fs::remove(rig.path("c/CONFIG.SYS"));
    if (c.before) rig.writeFile("c/CONFIG.SYS", c.before);
    toDirectory('E', "\\VLM");
    // These keys answer only the questions about CONFIG.SYS; the confirmation and the closing key
    // are the same for each case.
    for (const std::string& a : c.answers) rig.console.key(a);
    rig.console.key("y").key(" ");
    EXPECT_EQ(run(), InstallOutcome::kComplete) << c.name;
    if (c.after) {
      EXPECT_EQ(config(), c.after) << c.name;
    } else {
      EXPECT_FALSE(fs::exists(rig.path("c/CONFIG.SYS"))) << c.name;
    }
    // The installer left E:\VLM current, and the next case must start from the distribution again.
    rig.files.changeDrive('D');
    rig.files.changeDirectory("\\");
  }

  // Drive A: no question at all.
  fs::create_directories(rig.path("a"));
  rig.files.mapDrive('A', rig.path("a"));
  rig.writeFile("c/CONFIG.SYS", "FILES=15\r\n");
  // No key is scripted for a CONFIG.SYS question. If one came, "y" would answer it, the space
  // would count as NO at the confirmation, and the run would start over and run out of keys.
  toDirectory('A', "\\VLM").key("y").key(" ");
  EXPECT_EQ(run(), InstallOutcome::kComplete);
  // FILES=15 is below the limit, so a check that did take place would show as an added line.
  EXPECT_EQ(config(), "FILES=15\r\n");
}

// The answer stands after the question, which stays whole.
TEST_F(InstallerRun, TheAnswerIsShownAfterTheQuestion) {
  rig.writeFile("c/CONFIG.SYS", "FILES=30\r\n");
  toDirectory('E', "\\VLM").key("y");
  try {
    // Called directly and not through run(), since running out of keys is expected here and leaves
    // the box on the screen to be read.
    runInstaller(tb);  // stops at the confirmation, for want of keys
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_NE(rig.console.screenDump().find("Do you want to check for a CONFIG.SYS file (Y/N)? YES"),
            std::string::npos)
      << rig.console.screenDump();
  // What the check found follows its announcement on the same line, which stays whole.
  EXPECT_NE(rig.console.screenDump().find("Checking the C: drive...  CONFIG.SYS found.  "),
            std::string::npos)
      << rig.console.screenDump();
  EXPECT_NE(rig.console.screenDump().find(" Found FILES=30"), std::string::npos)
      << rig.console.screenDump();
}

// C: as the root of this machine (no VLM_DRIVE_C) is no DOS disk: the installer says the
// FILES setting is not needed, asks nothing and writes nothing there.
TEST_F(InstallerRun, NoConfigSysQuestionWhenCIsTheHostRoot) {
  rig.files.mapDrive('C', "/");
  toDirectory('E', "\\VLM");
  // With the question left out, the confirmation is the next prompt, and no key is left for it.
  EXPECT_THROW(runInstaller(tb), platform::ScriptExhausted);
  EXPECT_EQ(tb.readScreenText(8, 10, 61),
            "The FILES setting of CONFIG.SYS is not needed on this system.");
  // The message is on row 8 and the confirmation leaves one row blank, which puts it on row 10.
  EXPECT_EQ(tb.readScreenText(10, 10, 28), "Is the above correct (Y/N)? ");
  // The broken-off run had already changed to E: when the drive was chosen. It made no directory,
  // so changing the drive is enough.
  rig.files.changeDrive('D');
  toDirectory('E', "\\VLM").key("y").key(" ");
  EXPECT_EQ(run(), InstallOutcome::kComplete);
  EXPECT_TRUE(fs::is_directory(rig.path("e/VLM")));
}

// A CONFIG.SYS the disk refuses (here a folder stands in its place) is said, not taken
// for written.
TEST_F(InstallerRun, AConfigSysThatCannotBeWrittenIsSaid) {
  // A folder cannot be read as text, so the installer treats CONFIG.SYS as not found and offers
  // the generic one. The second "y" accepts that, and the write then fails on the same folder.
  fs::create_directories(rig.path("c/CONFIG.SYS"));
  toDirectory('E', "\\VLM").key("y").key("y");
  try {
    runInstaller(tb);  // stops at the confirmation, for want of keys
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_NE(rig.console.screenDump().find("CONFIG.SYS could not be written: add FILES=20 to it."),
            std::string::npos)
      << rig.console.screenDump();
}

TEST_F(InstallerRun, NoAtTheConfirmationStartsAgain) {
  toDirectory('E', "\\ONE").key("n").key("n");
  // The second round begins at the welcome screen, so the whole dialogue is scripted again, this
  // time with ENTER for the default directory.
  rig.console.key(" ").key("e").key("\r").key("n").key("y").key(" ");
  EXPECT_EQ(run(), InstallOutcome::kComplete);
  // Shows that the directory is made only after the confirmation.
  EXPECT_FALSE(fs::exists(rig.path("e/ONE")));
  EXPECT_TRUE(fs::is_directory(rig.path("e/VLM")));
}

TEST_F(InstallerRun, FailuresAreReported) {
  // The unpacking script fails: the manual way is shown and nothing is copied.
  rig.commands.result = 1;
  toDirectory('E', "\\VLM").key("n").key("y").key(" ");
  EXPECT_EQ(run(), InstallOutcome::kUnpackFailed);
  // The third of the four lines of advice; its drive letter is that of the source, not of the
  // target.
  EXPECT_EQ(tb.readScreenText(8, 10, 40), "set the DOS prompt to the D: drive and e");
  EXPECT_FALSE(fs::exists(rig.path("e/VLM/PELLMONT.HLP")));

  // The help file is missing: the tone, the reason and the end message.
  rig.commands.result = 0;
  // The failed run had already made and entered E:\VLM, so the source has to be made current
  // again. The run below then also installs into a directory that exists.
  rig.files.changeDrive('D');
  rig.files.changeDirectory("\\");
  fs::remove(rig.path("dist/PELLMONT.HLP"));
  toDirectory('E', "\\VLM").key("n").key("y").key(" ");
  EXPECT_EQ(run(), InstallOutcome::kCopyFailed);
  // The six spaces at the end check that the rest of the row is blank.
  EXPECT_EQ(tb.readScreenText(7, 10, 60),
            "Error in copying PELLMONT.HLP. Can't find source file.      ");
  EXPECT_EQ(tb.readScreenText(9, 10, 49), "Errors encountered.  All files may not be copied.");
  EXPECT_FALSE(rig.console.tunes.empty());
}

// One script for each prompt in turn: welcome, drive, directory, CONFIG.SYS check and
// confirmation. The later ones leave E: current, which does no harm because no run gets as far as
// using its source.
TEST_F(InstallerRun, EscEndsAtEveryPrompt) {
  std::vector<std::vector<std::string>> scripts = {{"\x1b"},
                                                   {" ", "\x1b"},
                                                   {" ", "e", "\x1b"},
                                                   {" ", "e", "\r", "\x1b"},
                                                   {" ", "e", "\r", "n", "\x1b"}};
  for (const auto& keys : scripts) {
    for (const std::string& k : keys) rig.console.key(k);
    EXPECT_EQ(run(), InstallOutcome::kEscaped) << keys.size();
    EXPECT_TRUE(rig.commands.runs.empty());
  }
}

}  // namespace
}  // namespace vlm
