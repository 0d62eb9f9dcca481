/*
 * Drives the floppy backup utility from start to message with scripted keys and clicks, then
 * checks the screen text, the files on the mapped drives and the archiver calls. One group of
 * tests uses a command processor that only records its runs. The other starts the installed
 * archiver on copies of the sample catalog. Most scripts stop short of the last key, so the run
 * ends at a wait with its message still on screen, where the checks can read it. The state lasts
 * from one run to the next within a test, so loops reset files, floppy and recorded runs as they
 * need.
 */
#include "utilities/floppy_backup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "catalog/files/open_catalog.h"
#include "frame/state/next.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_stale.h"
#include "platform/command_processor.h"
#include "platform/disk_space.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"

namespace vlm::utilities {
namespace {

namespace fs = std::filesystem;

const char* const kCatalogFiles[] = {"CATALOG.SET", "CATALOG.MEM", "CATALOG.DAT"};

// Reads and writes are binary here and in writeHost, because the tests compare archives and
// catalog files byte for byte. A file that cannot be opened reads as an empty string, so a missing
// file shows up as a mismatch and not as an error of its own.
std::string readHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeHost(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A stored (unpacked) level-0 archive member, enough for the recovery's own checks.
std::string storedMember(const std::string& name, const std::string& data) {
  // Little-endian, lowest byte first: a size of 1 becomes 01 00 00 00.
  auto le = [](uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  auto n = static_cast<uint32_t>(data.size());
  // The fixed part is 22 bytes: method 5, three numbers of 4, attribute, level and name length 1
  // each, and 2 at the end. With CATALOG.SET (11 characters) the header is 33 bytes. Zero bytes
  // are made with std::string(1, '\0'), since a "\0" literal would end at once and add nothing.
  std::string h = "-lh0-" + le(n) + le(n) + le(0) + " " + std::string(1, '\0') +
                  static_cast<char>(name.size()) + name + std::string(2, '\0');
  // The size byte counts the header without itself and the checksum byte after it. The checksum
  // and the two bytes after the name are written as zero and not computed. Both the name length
  // and the header size must fit in one byte, so names have to stay short.
  return static_cast<char>(h.size()) + std::string(1, '\0') + h + data;
}

// Names in the listing an archiver program prints, one per line that ends with one of the
// catalog's file names.
std::vector<std::string> listedNames(const std::string& listing) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    // A last line without a newline runs to the end of the text; start then becomes size + 1 and
    // the loop ends.
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // The trailing blanks and CR are gone by now, so the last space stands before the last word. A
    // name with a blank in it is cut: a line ending in MY & CO.SET gives CO.SET.
    size_t space = line.rfind(' ');
    std::string last = space == std::string::npos ? line : line.substr(space + 1);
    // A dot is what marks a word as a file name, which drops headings and rulers without one. The
    // rfind with position 1 looks only at the first two positions, so a line that begins with
    // Total is left out without searching the rest.
    if (last.find('.') != std::string::npos && line.rfind("Total", 1) != 0) names.push_back(last);
    start = end + 1;
  }
  return names;
}

// Sets up a catalog folder as drive C: and a floppy as drive A: that is really the subfolder
// FLOPPY-A of it, so rig.path("FLOPPY-A/...") reaches the floppy too. Drive B: stays unmapped
// until a test maps it. The catalog name is whatever App starts with, CATALOG in these tests,
// unless setCatalog changes it.
class FloppyBackupTest : public ::testing::Test {
 protected:
  FloppyBackupTest() {
    app.toolbox.setMousePresent(true);
    rig.files.mapDrive('C', rig.folder());
    fs::create_directory(floppy());
    rig.files.mapDrive('A', floppy());
  }

  std::string floppy() const { return rig.folder() + "/FLOPPY-A"; }

  // Runs the utility; a script used up at a wait ends the run there, with the screen as
  // the wait left it.
  Next run(App& which) {
    // Windows an earlier run left open when its script ended are closed first.
    while (which.toolbox.windowLevel() > 0) which.toolbox.window(0, 0, Rect{}, 0);
    // Cleared for each run, since one test calls run many times and a stop seen earlier must not
    // count for this one.
    stoppedWaiting = false;
    try {
      return runFloppyBackup(which);
    } catch (const platform::ScriptExhausted&) {
      stoppedWaiting = true;
      // Read here, before the next run closes the windows. The value returned below is the same
      // kKeyLoop that a user's leaving gives, so stoppedWaiting, not the result, tells the two
      // apart.
      leftOpen = which.toolbox.windowLevel();
      return Next::kKeyLoop;
    }
  }
  Next run() { return run(app); }

  std::string text(int row, int col, int n) { return rig.console.textAt(row, col, n); }
  // The message window's lines.
  std::string messageLines() {
    // Takes 71 cells from column 5 of rows 8 to 12, cuts the blanks at the right and skips empty
    // rows. For a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the erase
    // empties the whole line.
    std::string all;
    for (int row = 8; row <= 12; ++row) {
      std::string line = text(row, 5, 71);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) all += line + "\n";
    }
    return all;
  }
  // The same as one text, the lines joined by spaces.
  std::string messageText() {
    // For messages that hold a host path, whose length decides where the lines break. The last
    // newline becomes a blank too, so an expected text has to end with one.
    std::string all = messageLines();
    for (char& c : all) {
      if (c == '\n') c = ' ';
    }
    return all;
  }

  // Changes only the names in app.state; no file is created or opened. The name may carry a DOS
  // folder, as C:\CATS\VIDEO does. Tests that run another App must copy app.state into it
  // afterwards.
  void setCatalog(const std::string& name) {
    app.state.catalogName = name;
    app.state.formatFileName = name + ".SET";
    app.state.memoFileName = name + ".MEM";
    app.state.dataFileName = name + ".DAT";
  }

  // Must stay above app, which is built from rig.platform: members are initialised in the order
  // they are declared.
  platform::HeadlessPlatform rig;
  App app{rig.platform};
  bool stoppedWaiting = false;
  int leftOpen = 0;  // window levels open where the script ended
};

// The first run has an empty script, so it stops at the first window's wait and leaves that window
// on screen for the text checks.
TEST_F(FloppyBackupTest, WindowsAndTheWayOut) {
  run();
  EXPECT_EQ(text(7, 10, 58), "This function provides a simple catalog backup system that");
  EXPECT_EQ(text(13, 10, 39), "meg of catalog files.  Push any key... ");
  EXPECT_EQ(rig.console.attrAt(6, 5), kPopupAttribute);

  struct Case {
    const char* what;
    std::function<void(platform::HeadlessConsole&)> leave;
  };
  // Each entry is one way out, played once the choice window is up. The last one first chooses a
  // backup and then right-clicks at the drive prompt, on a cell far from any choice.
  const Case cases[] = {
      {"E", [](auto& c) { c.key("E"); }},
      {"e", [](auto& c) { c.key("e"); }},
      {"right click", [](auto& c) { c.clickCell(3, 3, 2); }},
      {"click on Exit", [](auto& c) { c.clickCell(12, 20); }},
      {"right click at the drive", [](auto& c) { c.key("b").clickCell(1, 1, 2); }},
  };
  for (const auto& c : cases) {
    platform::HeadlessPlatform fresh;
    App other{fresh.platform};
    other.toolbox.setMousePresent(true);
    std::string before = fresh.console.screenDump();
    // The blank answers the first window; the rest must do nothing. "E - Exit" fills columns 13 to
    // 20 of row 12, so a click on column 20 leaves, while column 21 is just past it and row 11 is
    // just above it.
    fresh.console.key(" ").key("q").clickCell(12, 21).clickCell(11, 13);  // ignored
    c.leave(fresh.console);
    // Called directly and not through run, so a way out that fails to leave ends in an uncaught
    // ScriptExhausted and fails the test.
    ASSERT_EQ(runFloppyBackup(other), Next::kKeyLoop) << c.what;
    EXPECT_FALSE(fresh.fileExists("BU.BAT")) << c.what;
    EXPECT_TRUE(fresh.commands.runs.empty()) << c.what;
    EXPECT_EQ(fresh.console.screenDump(), before) << c.what << ": the screen is put back";
  }
}

TEST_F(FloppyBackupTest, ChoiceAndDrivePrompts) {
  // The first key passes the opening window and the second is no choice, so the run stops with the
  // choice window still showing.
  rig.console.key("x");
  rig.console.key("?");
  run();
  EXPECT_EQ(text(7, 20, 35), "CATALOG BACKUP AND RECOVERY UTILITY");
  EXPECT_EQ(text(10, 10, 52), "Push the letter that specifies what you want to do: ");
  EXPECT_EQ(text(12, 13, 45), "E - Exit       B - Backup        R - Recover ");

  struct Case {
    std::function<void(platform::HeadlessConsole&)> choose;
    const char* prompt;
  };
  // The blanks at the end of the prompts are part of the check. The question they replace is 52
  // cells wide and the backup prompt only 43, so its 10 blanks, 53 cells in all, prove that
  // nothing of the old text is left behind it.
  const Case cases[] = {
      {[](auto& c) { c.key("B"); }, "Push the letter for the drive to backup to.          "},
      {[](auto& c) { c.clickCell(12, 30); },
       "Push the letter for the drive to backup to.          "},
      {[](auto& c) { c.key("r"); }, "Push the letter for the drive to recover from.          "},
      {[](auto& c) { c.clickCell(12, 46); },
       "Push the letter for the drive to recover from.          "},
  };
  for (const auto& c : cases) {
    platform::HeadlessPlatform fresh;
    App other{fresh.platform};
    other.toolbox.setMousePresent(true);
    fresh.console.key("x");
    c.choose(fresh.console);
    // The script ends with the choice, so the exception comes from the wait for the drive, and the
    // prompt is still there to be read.
    EXPECT_THROW(runFloppyBackup(other), platform::ScriptExhausted);
    EXPECT_EQ(fresh.console.textAt(10, 10, static_cast<int>(std::string(c.prompt).size())),
              c.prompt);
    // The 48 cells cover the 45 of the line with E, B and R that stood here before.
    EXPECT_EQ(fresh.console.textAt(12, 13, 48), "A - floppy drive A        B - floppy drive B    ");
  }
}

// The batch file for a catalog kept in a folder: the file names keep their folder, the
// drive letter is used as typed, and every line ends with CR LF.
TEST_F(FloppyBackupTest, BatchFileLines) {
  ASSERT_TRUE(app.platform.files.makeDirectory("C:\\CATS").ok());
  setCatalog("C:\\CATS\\VIDEO");
  for (const char* ext : {".SET", ".MEM", ".DAT"})
    rig.writeFile(std::string("CATS/VIDEO") + ext, "x");
  // Both letters lead to the same folder, so each case can use either drive without more setup.
  rig.files.mapDrive('B', floppy());

  struct Case {
    std::function<void(platform::HeadlessConsole&)> choose;
    std::string batch;
  };
  // A typed letter keeps its case (a: or B:), while a click gives a capital. "B - Backup" starts
  // at column 28 and "R - Recover" at column 46; at the drive prompt A starts at column 13 and B
  // at column 39, so the click on column 40 means B. The recovery line keeps a blank after
  // GOBACKUP.
  const Case cases[] = {
      {[](auto& c) { c.key("b").key("B"); },
       "DEL B:GOBACKUP.LZH\r\nLHA A B:GOBACKUP C:\\CATS\\VIDEO.SET\r\n"
       "LHA A B:GOBACKUP C:\\CATS\\VIDEO.MEM\r\nLHA A B:GOBACKUP C:\\CATS\\VIDEO.DAT\r\nEXIT\r\n"},
      {[](auto& c) { c.key("b").key("a"); },
       "DEL a:GOBACKUP.LZH\r\nLHA A a:GOBACKUP C:\\CATS\\VIDEO.SET\r\n"
       "LHA A a:GOBACKUP C:\\CATS\\VIDEO.MEM\r\nLHA A a:GOBACKUP C:\\CATS\\VIDEO.DAT\r\nEXIT\r\n"},
      {[](auto& c) { c.clickCell(12, 28).clickCell(12, 40); },
       "DEL B:GOBACKUP.LZH\r\nLHA A B:GOBACKUP C:\\CATS\\VIDEO.SET\r\n"
       "LHA A B:GOBACKUP C:\\CATS\\VIDEO.MEM\r\nLHA A B:GOBACKUP C:\\CATS\\VIDEO.DAT\r\nEXIT\r\n"},
      {[](auto& c) { c.key("R").key("b"); }, "LHA E b:GOBACKUP \r\nEXIT\r\n"},
      {[](auto& c) { c.key("r").clickCell(12, 13); }, "LHA E A:GOBACKUP \r\nEXIT\r\n"},
  };
  for (const auto& c : cases) {
    rig.console.key("x");
    c.choose(rig.console);
    run();
    // BU.BAT is expected in the current folder, not in CATS, and with all its lines however the
    // run ended: here the recorded archiver saves nothing, and the recoveries find no archive on
    // the floppy.
    EXPECT_EQ(rig.readFile("BU.BAT"), c.batch);
  }
}

TEST_F(FloppyBackupTest, TheArchiverIsRunWithBareNamesInTheCatalogFolder) {
  ASSERT_TRUE(app.platform.files.makeDirectory("C:\\CATS").ok());
  setCatalog("C:\\CATS\\VIDEO");
  for (const char* ext : {".SET", ".MEM", ".DAT"})
    rig.writeFile(std::string("CATS/VIDEO") + ext, "x");
  // The recording archiver says it succeeded but writes nothing, as some do on a failure.
  rig.console.key("x").key("b").key("A");
  run();
  // One run for three files: once the first file turns out not to be saved, the others are not
  // tried.
  ASSERT_EQ(rig.commands.runs.size(), 1u);
  const auto& r = rig.commands.runs[0];
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], "lha");
  EXPECT_EQ(r[1], "a");
  EXPECT_EQ(fs::path(r[2]).filename(), "GOBACKUP.LZH");
  EXPECT_NE(fs::path(r[2]).parent_path(), fs::path(floppy())) << "built under a name of its own";
  // The path has the form FLOPPY-A/(work folder)/GOBACKUP.LZH. Being on the floppy itself, the
  // finished archive can take its final place by a rename within one folder tree, and the checks
  // above and here pin down exactly one level between.
  EXPECT_EQ(fs::path(r[2]).parent_path().parent_path(), fs::path(floppy()));
  EXPECT_EQ(r[3], "VIDEO.SET");
  // The catalog's folder is handed over as the folder to run in, which is what lets the name
  // passed to the archiver be bare. A recovery refuses archives whose members are in folders, so
  // the names must be stored without one.
  EXPECT_EQ(rig.commands.folders[0], rig.folder() + "/CATS");
  EXPECT_EQ(messageLines(),
            "The backup failed: LHA did not save C:\\CATS\\VIDEO.SET.\n"
            "No backup was written on A:.\n");
  EXPECT_TRUE(fs::is_empty(floppy())) << "nothing is left on the floppy";
  EXPECT_EQ(leftOpen, 4) << "the utility's window and the message";

  // The pause puts the last key after the archiver's run, so it counts as the answer to the
  // message. Without it the key would already be waiting during the run and be dropped, as the
  // script further down shows.
  rig.console.type("xbA").pause(20).key("x");
  // A failed backup returns kMainScreen just like a good one; only the message tells them apart.
  EXPECT_EQ(run(), Next::kMainScreen);
  EXPECT_EQ(app.toolbox.windowLevel(), 0);

  // A key typed while the archiver ran does not answer the message.
  rig.console.type("xbAx");
  run();
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(13, 5, 16), "Push any key... ");
}

// ESC while the archiver works stops it: the previous backup, or the catalog, stays as it
// was, and the message says the work was stopped.
TEST_F(FloppyBackupTest, EscWhileTheArchiverWorksStopsIt) {
  for (const char* f : kCatalogFiles) rig.writeFile(f, std::string("current ") + f);
  // Holds the three files of the current catalog, so the recovery case passes the checks on the
  // archive and gets as far as starting the archiver.
  const std::string previous = storedMember("CATALOG.SET", "s") + storedMember("CATALOG.MEM", "m") +
                               storedMember("CATALOG.DAT", "d");
  struct Case {
    const char* work;
    const char* message;
  };
  const Case cases[] = {
      {"b", "The backup was stopped.\nThe previous backup A:GOBACKUP.LZH is unchanged.\n"},
      {"r", "The recovery was stopped.\nThe catalog's files are unchanged.\n"},
  };
  // The recorded archiver has to be still at work when ESC is read; otherwise the key would come
  // too late to stop anything.
  rig.commands.goingOnTurns = 3;
  for (const Case& c : cases) {
    writeHost(floppy() + "/GOBACKUP.LZH", previous);
    rig.commands.runs.clear();
    // The three keys up to A start the work, and ESC is the first key read after that.
    rig.console.key("x").key(c.work).key("A").key("\x1b");
    run();
    // Exactly one run means that the archiver was started, and that after ESC no further file was
    // tried.
    EXPECT_EQ(rig.commands.runs.size(), 1u) << c.work;
    EXPECT_EQ(messageLines(), c.message) << c.work;
    EXPECT_EQ(readHost(floppy() + "/GOBACKUP.LZH"), previous) << c.work;
    for (const char* f : kCatalogFiles) {
      EXPECT_EQ(rig.readFile(f), std::string("current ") + f) << c.work;
    }
    EXPECT_EQ(text(25, 1, 20), std::string(20, ' ')) << "the archiver's line goes with it";
  }
  EXPECT_EQ(fs::directory_iterator(floppy())->path().filename(), "GOBACKUP.LZH");
}

TEST_F(FloppyBackupTest, DrivesThatAreNotThere) {
  struct Case {
    const char* keys;
    const char* message;
  };
  // The fixture maps only A: and C:, so B: has no folder. The second case types a small b, yet the
  // message names the drive with a capital, unlike BU.BAT, which keeps the letter as typed.
  const Case cases[] = {
      {"xbB",
       "Drive B: is not set up: VLM_DRIVE_B names no folder for it.\nNothing was backed up.\n"},
      {"xrb",
       "Drive B: is not set up: VLM_DRIVE_B names no folder for it.\nNothing was recovered.\n"},
  };
  for (const auto& c : cases) {
    rig.console.type(c.keys);
    run();
    EXPECT_EQ(messageLines(), c.message);
    EXPECT_TRUE(rig.commands.runs.empty());
  }
  // The mapping of A: stays while its folder goes, which is a different failure from a drive never
  // set up and has its own message. The remove works only on an empty folder, and nothing has been
  // written there.
  fs::remove(floppy());
  rig.console.type("xba");
  run();
  EXPECT_EQ(messageText(), "Drive A: is not ready: the folder " + floppy() +
                               " does not exist. Nothing was backed up. ");
}

// Recoveries that stop before anything is touched: the catalog stays open and its files as
// they were.
TEST_F(FloppyBackupTest, RecoveryRefusesAnArchiveThatIsNotABackupOfTheCatalog) {
  for (const char* f : kCatalogFiles) rig.writeFile(f, std::string("current ") + f);
  struct Case {
    const char* what;
    const char* archive;  // nullptr: no archive on the floppy
    std::string bytes;
    const char* message;
  };
  std::string three = storedMember("CATALOG.SET", "s") + storedMember("CATALOG.MEM", "m") +
                      storedMember("CATALOG.DAT", "d");
  // The archives differ in how far the checks get. The small-letter gobackup.lzh must still be
  // found, as its message speaks of the missing memo. With two complete foreign catalogs there is
  // no single one to restore, so the message falls back to the current catalog's first file. The
  // last case has a good archive, and only the waiting journal stops it.
  const Case cases[] = {
      {"none", nullptr, "",
       "There is no backup on A: (A:GOBACKUP.LZH was not found).\nNothing was recovered.\n"},
      {"garbage", "GOBACKUP.LZH", "Nothing like an archive.",
       "A:GOBACKUP.LZH is damaged or is not an LHA archive.\nNothing was recovered.\n"},
      {"memo missing", "gobackup.lzh",
       storedMember("CATALOG.SET", "s") + storedMember("CATALOG.DAT", "d"),
       "The backup on A: does not hold CATALOG.MEM.\nNothing was recovered.\n"},
      {"folders", "GOBACKUP.LZH", three + storedMember("..\\..\\EVIL.BAT", "x"),
       "A:GOBACKUP.LZH holds files in folders: it is not a catalog backup.\nNothing was "
       "recovered.\n"},
      {"empty", "GOBACKUP.LZH", "",
       "A:GOBACKUP.LZH is empty: it is not a catalog backup.\n"
       "Nothing was recovered.\n"},
      {"ten zero bytes", "GOBACKUP.LZH", std::string(10, '\0'),
       "A:GOBACKUP.LZH holds no files: it is not a catalog backup.\nNothing was recovered.\n"},
      {"ten letters", "GOBACKUP.LZH", "0123456789",
       "A:GOBACKUP.LZH is damaged or is not an LHA archive.\nNothing was recovered.\n"},
      {"two other catalogs", "GOBACKUP.LZH",
       storedMember("BOOKS.SET", "s") + storedMember("BOOKS.MEM", "m") +
           storedMember("BOOKS.DAT", "d") + storedMember("FILMS.SET", "s") +
           storedMember("FILMS.MEM", "m") + storedMember("FILMS.DAT", "d"),
       "The backup on A: does not hold CATALOG.SET.\nNothing was recovered.\n"},
      {"the settings file's name", "GOBACKUP.LZH",
       storedMember("PELLMONT.SET", "s") + storedMember("PELLMONT.MEM", "m") +
           storedMember("PELLMONT.DAT", "d"),
       "The backup on A: holds the catalog PELLMONT,\na name no catalog can have here.\n"
       "Nothing was recovered.\n"},
      {"a name with a digit", "GOBACKUP.LZH",
       storedMember("FILMS2.SET", "s") + storedMember("FILMS2.MEM", "m") +
           storedMember("FILMS2.DAT", "d"),
       "The backup on A: holds the catalog FILMS2,\na name no catalog can have here.\n"
       "Nothing was recovered.\n"},
      {"an earlier recovery not finished", "GOBACKUP.LZH", three,
       "An earlier recovery could not be finished (PELLMONT.RCV is there):\n"
       "VLM finishes or undoes it when it starts again.\nNothing was recovered.\n"},
  };
  for (const auto& c : cases) {
    // Emptied for each case: on a host that tells case apart, gobackup.lzh and GOBACKUP.LZH would
    // otherwise lie side by side, and the case without an archive would find the one before.
    for (const auto& e : fs::directory_iterator(floppy())) fs::remove(e.path());
    if (c.archive) writeHost(floppy() + "/" + c.archive, c.bytes);
    bool journal = std::string(c.what) == "an earlier recovery not finished";
    if (journal) rig.writeFile("PELLMONT.RCV", "VLM RECOVERY\r\n");
    // Opens the catalog before the run, so that isOpen afterwards shows the refusal came before
    // the step that closes its files.
    readCatalog(app.catalogFiles, app.platform.files, app.state.formatFileName,
                app.state.dataFileName, app.catalog);
    rig.console.type("xrA");
    run();
    EXPECT_EQ(messageLines(), c.message) << c.what;
    EXPECT_TRUE(app.catalogFiles.isOpen()) << c.what;
    EXPECT_TRUE(rig.commands.runs.empty()) << c.what;
    // The same refusal once more, this time with the message answered: the result is kReload even
    // though nothing was touched.
    rig.console.type("xrA").pause(20).key("x");
    EXPECT_EQ(run(), Next::kReload);
    EXPECT_FALSE(stoppedWaiting);
    if (journal) {
      EXPECT_EQ(rig.readFile("PELLMONT.RCV"), "VLM RECOVERY\r\n") << "left alone";
      // Removed after the check, so that a later case does not meet the journal and get this
      // message in place of its own.
      fs::remove(rig.path("PELLMONT.RCV"));
    }
  }
  app.catalogFiles.close();
  for (const char* f : kCatalogFiles) EXPECT_EQ(rig.readFile(f), std::string("current ") + f);
}

// --- With the real archiver ---

class RealArchiverTest : public FloppyBackupTest {
 protected:
  // Shares the rig's console, files and printer, but puts a command processor that starts real
  // programs where the recording one was. The App named real has its own state and toolbox, so the
  // mouse is switched on again here, and a catalog chosen with setCatalog reaches it only through
  // real.state = app.state.
  RealArchiverTest() : host(rig.console), machine{rig.console, rig.files, rig.printer, host} {
    real.toolbox.setMousePresent(true);
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test's body from running. lha does the work of the
    // utility; lhasa is a second program that reads its archives.
    ASSERT_EQ(::system("command -v lha >/dev/null && command -v lhasa >/dev/null"), 0)
        << "lha (jlha-utils) and lhasa must be installed: tools/install-deps.sh installs them";
  }

  // Gives the sample's three files the wanted name. Existing files are overwritten, so a loop can
  // call it again to start afresh.
  void copySample(const std::string& folder, const std::string& name) {
    for (const char* ext : {".SET", ".MEM", ".DAT"}) {
      fs::copy_file(std::string(VLM_SOURCE_ROOT) + "/support/CATALOG" + ext,
                    folder + "/" + name + ext, fs::copy_options::overwrite_existing);
    }
  }
  std::string sample(const char* ext) {
    return readHost(std::string(VLM_SOURCE_ROOT) + "/support/CATALOG" + ext);
  }
  // An archiver's listing of an archive.
  std::string list(const std::string& program, const std::string& archive) {
    std::string out;
    EXPECT_EQ(host.runCollecting("", program, {"l", archive}, out), 0) << program;
    return out;
  }
  // Returns the names of the work folders still there, told by their prefixes, so an empty result
  // is the good one.
  std::vector<std::string> nothingOfOurs(const std::string& folder) {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) {
      std::string n = e.path().filename().string();
      if (n.rfind("VLMBAK-", 0) == 0 || n.rfind("VLMREC-", 0) == 0) left.push_back(n);
    }
    return left;
  }

  // The number of keys in an index file (its name without .NDX), -1 when it cannot be read.
  int indexKeys(const std::string& name) {
    dbase::DbKit kit(rig.files);
    int16_t handle = 0, status = 0;
    kit.indexOpen(handle, status, name, 3, 0, "", 0, 0, 0);
    if (status != 0) return -1;
    int n = 0;
    std::string key;
    double record = 0;
    // The first move goes to the first key and the later ones step on. The count goes up only
    // after a move that succeeded: with three keys the fourth move fails and n is 3.
    for (int op = dbase::kMoveFirst;; op = 1, ++n) {
      kit.indexMove(handle, status, key, record, op);
      if (status != 0) break;
    }
    kit.indexClose(handle, status);
    return n;
  }
  int sampleEntryCount() {
    OpenCatalog files;
    CatalogDescription catalog;
    files.readCatalog(std::string(VLM_SOURCE_ROOT) + "/support/CATALOG.SET",
                      std::string(VLM_SOURCE_ROOT) + "/support/CATALOG.DAT", catalog);
    return catalog.entryCount;
  }
  // Record 22 of a format file names the report format.
  void nameReportFormat(const std::string& setPath, const std::string& format) {
    std::string bytes = readHost(setPath);
    // A record is 16 bytes, 14 of text and 2 more: LABELS is 6 characters plus 8 blanks. The name
    // must not be longer than 14, or the subtraction wraps round. The length 2 is given because
    // the literal holds a zero byte.
    std::string record = format + std::string(14 - format.size(), ' ') + std::string("\x02\x00", 2);
    // Record 22 starts at byte 21 * 16 = 336. As many bytes go in as come out, so the records
    // behind it stay where they are.
    bytes.replace(21 * 16, 16, record);
    writeHost(setPath, bytes);
  }

  // These three are declared in the order they depend on each other: machine takes host, and real
  // takes machine.
  platform::HostCommandProcessor host;
  platform::Platform machine;
  App real{machine};
};

// The macro file and the report format file the catalog names go with the backup and come
// back with the recovery, into a folder that had none of them; a second recovery keeps what
// it replaced.
TEST_F(RealArchiverTest, MacrosAndTheNamedReportFormatComeBack) {
  copySample(rig.folder(), "CATALOG");
  nameReportFormat(rig.path("CATALOG.SET"), "LABELS");
  fs::copy_file(std::string(VLM_SOURCE_ROOT) + "/support/CATALOG.MCR", rig.path("CATALOG.MCR"));
  fs::copy_file(std::string(VLM_SOURCE_ROOT) + "/support/STANDARD.FMT", rig.path("LABELS.FMT"));
  rig.writeFile("STANDARD.FMT", "another format");
  // The backup learns the name of the report format from the catalog as read, so the catalog has
  // to be read after record 22 was changed; the assertion below makes sure the name arrived.
  readCatalog(real.catalogFiles, real.platform.files, real.state.formatFileName,
              real.state.dataFileName, real.catalog);
  ASSERT_EQ(real.catalog.reportFormatName, "LABELS");
  const std::map<std::string, std::string> saved = {{"CATALOG.SET", rig.readFile("CATALOG.SET")},
                                                    {"CATALOG.MEM", rig.readFile("CATALOG.MEM")},
                                                    {"CATALOG.DAT", rig.readFile("CATALOG.DAT")},
                                                    {"CATALOG.MCR", rig.readFile("CATALOG.MCR")},
                                                    {"LABELS.FMT", rig.readFile("LABELS.FMT")}};

  rig.console.type("xbA");
  run(real);
  EXPECT_EQ(messageLines(), "Backup done: 5 files saved in A:GOBACKUP.LZH.\n");
  EXPECT_EQ(rig.readFile("BU.BAT"),
            "DEL A:GOBACKUP.LZH\r\nLHA A A:GOBACKUP CATALOG.SET\r\nLHA A A:GOBACKUP CATALOG.MEM\r\n"
            "LHA A A:GOBACKUP CATALOG.DAT\r\nLHA A A:GOBACKUP CATALOG.MCR\r\n"
            "LHA A A:GOBACKUP LABELS.FMT\r\nEXIT\r\n");
  using V = std::vector<std::string>;
  // The archive lists the files in the order in which BU.BAT adds them. STANDARD.FMT lies in the
  // same folder but is not named by the catalog, so it must not be among them.
  EXPECT_EQ(listedNames(list("lha", floppy() + "/GOBACKUP.LZH")),
            (V{"CATALOG.SET", "CATALOG.MEM", "CATALOG.DAT", "CATALOG.MCR", "LABELS.FMT"}));

  // A folder that lost everything gets all five back, and nothing is kept.
  real.catalogFiles.close();
  for (const auto& [name, bytes] : saved) fs::remove(rig.path(name));
  rig.console.type("xrA");
  run(real);
  EXPECT_EQ(messageLines(), "Recovery done: 5 files restored from A:GOBACKUP.LZH.\n");
  for (const auto& [name, bytes] : saved) EXPECT_EQ(rig.readFile(name), bytes) << name;
  EXPECT_EQ(rig.readFile("STANDARD.FMT"), "another format");
  for (const char* kept :
       {"CATALOG.SE~", "CATALOG.ME~", "CATALOG.DA~", "CATALOG.MC~", "LABELS.FM~"})
    EXPECT_FALSE(rig.fileExists(kept)) << kept;

  // Changed since: the recovery puts the backup back and keeps the files it replaced.
  rig.writeFile("CATALOG.MCR", "macros typed since");
  rig.writeFile("LABELS.FMT", "layout changed since");
  rig.console.type("xrA");
  run(real);
  EXPECT_EQ(messageLines(),
            "Recovery done: 5 files restored from A:GOBACKUP.LZH.\n"
            "The files it replaced are kept as CATALOG.SE~, CATALOG.ME~,\n"
            "CATALOG.DA~, CATALOG.MC~ and LABELS.FM~.\n");
  for (const auto& [name, bytes] : saved) EXPECT_EQ(rig.readFile(name), bytes) << name;
  EXPECT_EQ(rig.readFile("CATALOG.MC~"), "macros typed since");
  EXPECT_EQ(rig.readFile("LABELS.FM~"), "layout changed since");
  // The entries had not changed since the backup, yet the file is kept as well: what counts is
  // that a file was replaced, not that its bytes differ.
  EXPECT_EQ(rig.readFile("CATALOG.DA~"), saved.at("CATALOG.DAT"));
}

// An archive of another catalog restores that catalog beside the current one, in the current
// catalog's folder, and says which; the current catalog is not touched.
TEST_F(RealArchiverTest, AnArchiveOfAnotherCatalogRestoresThatCatalog) {
  copySample(rig.folder(), "BOOKS");
  setCatalog("BOOKS");
  // Only app was renamed by setCatalog; without this copy the run would still work on the catalog
  // real started with.
  real.state = app.state;
  rig.console.type("xbA");
  run(real);
  ASSERT_EQ(messageLines(), "Backup done: 3 files saved in A:GOBACKUP.LZH.\n");

  ASSERT_TRUE(rig.files.makeDirectory("C:\\CATS").ok());
  copySample(rig.folder() + "/CATS", "VIDEO");
  rig.writeFile("CATS/VIDEO.MEM", "the current catalog's memos");
  // The only file of BOOKS already in CATS, so it is the only one the recovery replaces and the
  // only kept name in the message.
  rig.writeFile("CATS/BOOKS.DAT", "an old copy of the entries");
  setCatalog("C:\\CATS\\VIDEO");
  real.state = app.state;
  rig.console.type("xrA");
  run(real);
  EXPECT_EQ(messageLines(),
            "Recovery done: catalog BOOKS restored from A:GOBACKUP.LZH (3 files).\n"
            "To work on it, choose it with Choose another catalog.\n"
            "The files it replaced are kept as BOOKS.DA~.\n");
  // BOOKS was saved from the top folder but must arrive in CATS, where the current catalog is.
  for (const char* ext : {".SET", ".MEM", ".DAT"}) {
    EXPECT_EQ(readHost(rig.folder() + "/CATS/BOOKS" + ext), sample(ext)) << ext;
  }
  EXPECT_EQ(rig.readFile("CATS/BOOKS.DA~"), "an old copy of the entries");
  EXPECT_EQ(rig.readFile("CATS/VIDEO.MEM"), "the current catalog's memos");
  // The stale mark goes to the catalog restored and not to the current one, whose entries did not
  // change.
  EXPECT_EQ(staleIndexLines(rig.files, "C:\\CATS\\BOOKS").count(1), 1u);
  EXPECT_TRUE(staleIndexLines(rig.files, "C:\\CATS\\VIDEO").empty());
  EXPECT_TRUE(nothingOfOurs(rig.folder() + "/CATS").empty());
}

TEST_F(RealArchiverTest, RoundTripOfTheSampleCatalog) {
  copySample(rig.folder(), "CATALOG");
  writeHost(floppy() + "/OTHER.LZH", "another archive");
  rig.console.type("xbA");
  run(real);
  EXPECT_EQ(messageLines(), "Backup done: 3 files saved in A:GOBACKUP.LZH.\n");
  // The first archiver command shows on the top row. It is 28 characters long, and the 6 blanks
  // check that nothing stands behind it.
  EXPECT_EQ(text(1, 1, 34), "LHA A A:GOBACKUP CATALOG.SET      ");
  std::string archive = floppy() + "/GOBACKUP.LZH";
  ASSERT_TRUE(fs::exists(archive));
  EXPECT_EQ(readHost(floppy() + "/OTHER.LZH"), "another archive");
  EXPECT_TRUE(nothingOfOurs(floppy()).empty());

  using V = std::vector<std::string>;
  EXPECT_EQ(listedNames(list("lha", archive)), (V{"CATALOG.SET", "CATALOG.MEM", "CATALOG.DAT"}));
  // lhasa prints the stored names in small letters, hence the different spelling for the same
  // archive.
  EXPECT_EQ(listedNames(list("lhasa", archive)), (V{"catalog.set", "catalog.mem", "catalog.dat"}));

  // Two files gone and one spoilt: recovery puts all three back as they were saved, with
  // the catalog closed while it does.
  readCatalog(real.catalogFiles, real.platform.files, real.state.formatFileName,
              real.state.dataFileName, real.catalog);
  // Only queues the keys; the files are removed and spoilt below, before the run, while the
  // catalog is open. The small a comes back in the message and in BU.BAT.
  rig.console.type("xra");
  fs::remove(rig.path("CATALOG.SET"));
  fs::remove(rig.path("CATALOG.MEM"));
  rig.writeFile("CATALOG.DAT", "entries typed since the backup");
  run(real);
  EXPECT_EQ(messageLines(),
            "Recovery done: 3 files restored from a:GOBACKUP.LZH.\n"
            "The files it replaced are kept as CATALOG.DA~.\n");
  EXPECT_FALSE(real.catalogFiles.isOpen());
  EXPECT_EQ(rig.readFile("BU.BAT"), "LHA E a:GOBACKUP \r\nEXIT\r\n");
  for (const char* ext : {".SET", ".MEM", ".DAT"}) {
    EXPECT_EQ(rig.readFile(std::string("CATALOG") + ext), sample(ext)) << ext;
  }
  EXPECT_EQ(rig.readFile("CATALOG.DA~"), "entries typed since the backup");
  EXPECT_TRUE(nothingOfOurs(rig.folder()).empty());
  EXPECT_FALSE(rig.fileExists("PELLMONT.RCV"));
  // The index of the indexed line is marked stale, and the catalog's reading fills it with
  // the entries recovered.
  EXPECT_EQ(staleIndexLines(rig.files, "CATALOG").count(1), 1u);
  readCatalog(real.catalogFiles, real.platform.files, real.state.formatFileName,
              real.state.dataFileName, real.catalog);
  // Opening the indexes is the step that fills the stale one. They are closed again before
  // indexKeys opens the file through a DbKit of its own.
  EXPECT_EQ(openCatalogIndexes(real.toolbox, real.indexes, real.catalog, "CATALOG", "CATALOG.DAT"),
            IndexOpenResult::kOpened);
  closeCatalogIndexes(real.indexes);
  real.catalogFiles.close();
  // The expected number is read from the sample, so it holds if the sample's entries change. It
  // shows that the index was filled from the recovered entries and not from the text that had
  // replaced them.
  EXPECT_EQ(indexKeys("CATALO01"), sampleEntryCount());
}

TEST_F(RealArchiverTest, NamesWithShellCharacters) {
  // Blanks, &, $HOME and parentheses would each be split or expanded if a command line went
  // through a shell; as plain arguments they arrive unchanged.
  std::string dir = "DATA & $HOME (1)";
  ASSERT_TRUE(rig.files.makeDirectory("C:\\" + dir).ok());
  copySample(rig.folder() + "/" + dir, "MY & CO");
  setCatalog("C:\\" + dir + "\\MY & CO");
  real.state = app.state;
  rig.console.type("xbA");
  run(real);
  EXPECT_EQ(messageLines(), "Backup done: 3 files saved in A:GOBACKUP.LZH.\n");
  // Searches the whole listing, because listedNames would cut these names at their last blank.
  std::string listing = list("lhasa", floppy() + "/GOBACKUP.LZH");
  for (const char* name : {"my & co.set", "my & co.mem", "my & co.dat"}) {
    EXPECT_NE(listing.find(name), std::string::npos) << name << " in\n" << listing;
  }

  for (const char* ext : {".SET", ".MEM", ".DAT"})
    fs::remove(rig.folder() + "/" + dir + "/MY & CO" + ext);
  rig.console.type("xrA");
  run(real);
  EXPECT_EQ(messageLines(), "Recovery done: 3 files restored from A:GOBACKUP.LZH.\n");
  for (const char* ext : {".SET", ".MEM", ".DAT"}) {
    EXPECT_EQ(readHost(rig.folder() + "/" + dir + "/MY & CO" + ext), sample(ext)) << ext;
  }
}

// An archiver that fails, at once or half way: the previous backup stays as it was and the
// message names the file and gives the archiver's words.
TEST_F(RealArchiverTest, AFailingArchiverKeepsThePreviousBackup) {
  copySample(rig.folder(), "CATALOG");
  std::string bin = rig.folder() + "/BIN";
  fs::create_directory(bin);
  struct Case {
    const char* script;
    const char* message;
  };
  // The stubs fail in three ways: at once with words on the error output, at the second file, and
  // by a signal. The archiver is called with a, the archive and the file, so $3 is the file name,
  // and in the second case CATALOG.SET is saved before CATALOG.MEM fails. Signal 9 is reported as
  // 128 + 9 = 137.
  const Case cases[] = {
      {"#!/bin/sh\necho 'LHa: Fatal error: no room left on the disk' >&2\nexit 1\n",
       "The backup failed: LHA did not save CATALOG.SET.\n"
       "LHA: LHa: Fatal error: no room left on the disk\n"
       "The previous backup A:GOBACKUP.LZH is unchanged.\n"},
      {"#!/bin/sh\ncase \"$3\" in *.MEM) echo 'write error'; exit 1;; esac\nexec lha \"$@\"\n",
       "The backup failed: LHA did not save CATALOG.MEM.\nLHA: write error\n"
       "The previous backup A:GOBACKUP.LZH is unchanged.\n"},
      {"#!/bin/sh\nkill -9 $$\n",
       "The backup failed: LHA did not save CATALOG.SET.\nLHA ended with status 137.\n"
       "The previous backup A:GOBACKUP.LZH is unchanged.\n"},
  };
  const char* path = ::getenv("PATH");
  // Copied into a string before PATH is changed, since the pointer from getenv need not stay valid
  // after setenv.
  std::string oldPath = path ? path : "";
  std::string realArchiver;
  // Walks the PATH entries for the first folder that holds lha. The last entry has no colon behind
  // it, so min turns npos into the length; start then passes the end and stops the loop. An empty
  // entry gives a path without a parent and is skipped.
  for (size_t start = 0; start <= oldPath.size() && realArchiver.empty();) {
    size_t end = std::min(oldPath.find(':', start), oldPath.size());
    fs::path candidate = fs::path(oldPath.substr(start, end - start)) / "lha";
    if (!candidate.parent_path().empty() && fs::exists(candidate)) realArchiver = candidate;
    start = end + 1;
  }
  // Checked before PATH is changed, so a failure that leaves the test here leaves the environment
  // as it was.
  ASSERT_FALSE(realArchiver.empty());
  ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  // Plain text, not an archive: a backup must leave the old file alone without having to read it.
  std::string previous = "the backup of last week";
  for (const auto& c : cases) {
    writeHost(floppy() + "/GOBACKUP.LZH", previous);
    // The stub stands in for the archiver; the real one stays reachable under its full path.
    std::string script = c.script;
    // The stub comes first on PATH, so exec lha would start the stub again and again. The 8
    // characters of "exec lha" are replaced by a call with the full path.
    if (size_t at = script.find("exec lha"); at != std::string::npos) {
      script.replace(at, 8, "exec " + realArchiver);
    }
    writeHost(bin + "/lha", script);
    fs::permissions(bin + "/lha", fs::perms::owner_all);
    rig.console.type("xbA");
    run(real);
    EXPECT_EQ(messageLines(), c.message);
    EXPECT_EQ(readHost(floppy() + "/GOBACKUP.LZH"), previous);
    EXPECT_TRUE(nothingOfOurs(floppy()).empty());
  }

  // No archiver at all.
  fs::remove(bin + "/lha");
  ::setenv("PATH", bin.c_str(), 1);
  // PATH now holds just the emptied BIN folder, so no lha can be found. The old PATH is put back
  // right after the run, before the checks.
  rig.console.type("xbA");
  run(real);
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(messageLines(),
            "The archiver LHA (the program \"lha\") could not be started.\n"
            "It is in the Debian package jlha-utils.\n"
            "The previous backup A:GOBACKUP.LZH is unchanged.\n");
  EXPECT_EQ(readHost(floppy() + "/GOBACKUP.LZH"), previous);
}

// A disk that fills at any point of the recovery: the catalog ends as it was, with a message
// saying so, or recovered whole with its indexes marked stale; no journal or work folder is
// left.
TEST_F(RealArchiverTest, AFullDiskLeavesTheCatalogAsItWasOrRecovered) {
  copySample(rig.folder(), "CATALOG");
  rig.console.type("xbA");
  run(real);
  ASSERT_EQ(messageLines(), "Backup done: 3 files saved in A:GOBACKUP.LZH.\n");
  std::string current = sample(".DAT");
  // As long as the sample but with other last 10 bytes, so the content of CATALOG.DAT alone tells
  // afterwards whether the recovery took place.
  current.replace(current.size() - 10, 10, "TYPED LATE");
  bool sawUnchanged = false, sawWhole = false;
  // Free space from none to 1 MiB (1 << 20), in small steps at first, so that the disk fills at
  // different points of the work, and at the top end not at all.
  for (int64_t free :
       {0, 10, 25, 60, 150, 300, 400, 500, 700, 1000, 1500, 2500, 4000, 8000, 16000, 1 << 20}) {
    SCOPED_TRACE(free);
    for (const char* kept : {"CATALOG.SE~", "CATALOG.ME~", "CATALOG.DA~"})
      fs::remove(rig.path(kept));
    copySample(rig.folder(), "CATALOG");
    rig.writeFile("CATALOG.DAT", current);
    fs::remove(rig.path("CATALOG.IXS"));
    rig.console.type("xrA");
    {
      // The limit on the folder lasts only for this block; the checks and the next turn's setup
      // write files and need the space back.
      platform::DiskSpaceGuard full({free, rig.folder()});
      run(real);
    }
    std::string said = messageText();
    EXPECT_FALSE(rig.fileExists("PELLMONT.RCV"));
    EXPECT_TRUE(nothingOfOurs(rig.folder()).empty());
    // Decides which of the two allowed ends this turn has to match in full: old entries with
    // nothing kept, or every file recovered, the old entries kept and the index marked stale.
    if (rig.readFile("CATALOG.DAT") == current) {
      sawUnchanged = true;
      EXPECT_TRUE(said.find("unchanged") != std::string::npos ||
                  said.find("Nothing was recovered.") != std::string::npos)
          << said;
      EXPECT_FALSE(rig.fileExists("CATALOG.DA~"));
      continue;
    }
    EXPECT_EQ(said.rfind("Recovery done: 3 files restored", 0), 0u) << said;
    for (const char* ext : {".SET", ".MEM", ".DAT"}) {
      EXPECT_EQ(rig.readFile(std::string("CATALOG") + ext), sample(ext)) << ext;
    }
    EXPECT_EQ(rig.readFile("CATALOG.DA~"), current);
    EXPECT_EQ(staleIndexLines(rig.files, "CATALOG").count(1), 1u);
    sawWhole = true;
  }
  // Guards the list of sizes itself: if all turns ended the same way, one of the two branches
  // above would never have been checked.
  EXPECT_TRUE(sawUnchanged && sawWhole);
}

// At start the work folders of killed backups and recoveries go: those in the current
// folder (which may be the floppy) and on the floppies, but not one that holds folders or is
// named otherwise.
TEST_F(FloppyBackupTest, TheStartRemovesWorkFoldersNoJournalNeeds) {
  rig.files.mapDrive('B', rig.folder() + "/FLOPPY-B");
  fs::create_directory(rig.folder() + "/FLOPPY-B");
  // The names that go have six characters after the prefix; toolong1 has eight. On the floppies
  // the VLMBAK- folders go, while a VLMREC- folder there stays, as recoveries work beside the
  // catalog. VLMREC-dddddd has a fitting name but gets a folder inside below, which keeps it.
  for (const char* f :
       {"VLMREC-aaaaaa", "FLOPPY-A/VLMBAK-bbbbbb", "FLOPPY-B/VLMBAK-cccccc", "VLMREC-dddddd",
        "VLMREC-eeeeee", "VLMREC-toolong1", "FLOPPY-A/VLMREC-ffffff"}) {
    fs::create_directory(rig.path(f));
    rig.writeFile(std::string(f) + "/GOBACKUP.LZH", "part of an archive");
  }
  fs::create_directory(rig.path("VLMREC-dddddd/INNER"));
  // No journal exists here, so none of the folders is still needed by one.
  finishBackupWork(rig.files);
  for (const char* gone :
       {"VLMREC-aaaaaa", "FLOPPY-A/VLMBAK-bbbbbb", "FLOPPY-B/VLMBAK-cccccc", "VLMREC-eeeeee"}) {
    EXPECT_FALSE(fs::exists(rig.path(gone))) << gone;
  }
  for (const char* stays : {"VLMREC-dddddd", "VLMREC-toolong1", "FLOPPY-A/VLMREC-ffffff"}) {
    EXPECT_TRUE(fs::exists(rig.path(stays))) << stays;
  }
}

}  // namespace
}  // namespace vlm::utilities
