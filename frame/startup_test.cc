/*
 * Runs the start, reload and end of the program on a headless machine and checks the state, the
 * settings file, the screen and the order of the hooks. Each case writes the bytes of PELLMONT.SET
 * itself, calls one of the startup functions, and reads the file back to see what was or was not
 * changed. Messages that vanish before the call returns are found in the screens the console kept
 * at each wait. Hooks append their names to a shared list, which stands in for the modules they
 * would call.
 */
#include "frame/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/settings_file.h"
#include "frame/state/next.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"

namespace vlm {
namespace {

// A console that keeps a copy of the screen each time the program waits, so that what a
// window showed before it closed can be checked.
struct SnoopConsole : platform::HeadlessConsole {
  // A pump of 0 ticks is no wait and leaves no copy. The copy is taken before the base class runs,
  // so it holds the screen as it stood when the wait began, with any window still open.
  void pump(int maxTicks) override {
    if (maxTicks != 0) seen.push_back(screenDump());
    HeadlessConsole::pump(maxTicks);
  }
  // Looks through every screen kept since the list was last cleared, so a test with several cases
  // clears it before each one. The text has to lie within one row, because rows are separated by
  // line breaks.
  bool wasShown(const std::string& text) const {
    for (const auto& s : seen) {
      if (s.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> seen;
};

const char kNameError[] = " Error in catalog name - setting to default of CATALOG ";

class StartupTest : public ::testing::Test {
 protected:
  platform::HeadlessPlatform rig;
  SnoopConsole console;
  // Uses the snooping console in place of the rig's own, with the rig's files, printer and
  // commands. Members are built in the order they are declared, so this has to stay after rig and
  // console and before app.
  platform::Platform platform{console, rig.files, rig.printer, rig.commands};
  App app{platform};
  StartupHooks hooks;
  std::vector<std::string> calls;

  // removeLeftWorkFiles and endOpenReport stay empty, so these tests also cover skipped hooks, and
  // neither name appears in the expected call lists.
  StartupTest() {
    hooks.finishInterruptedRename = [this]() { calls.push_back("rename"); };
    hooks.finishBackupWork = [this]() { calls.push_back("backup work"); };
    hooks.loadMenuTexts = [this]() { return calls.push_back("menus"), true; };
    hooks.clearSearchState = [this]() { calls.push_back("clear"); };
    hooks.loadReportFormat = [this]() { calls.push_back("format"); };
    hooks.loadMacros = [this]() { calls.push_back("macros"); };
    // False means the catalog name was accepted, so openCatalog finishes after one round.
    hooks.openCatalogIndexes = [this]() {
      calls.push_back("indexes");
      return false;
    };
    hooks.closeCatalogIndexes = [this]() { calls.push_back("close indexes"); };
  }

  // PELLMONT.SET with the colour code, the catalog name record and the beep word.
  void writeSettings(int colourCode, const std::string& name, int flag, int beep = 0,
                     int word1 = 0) {
    // The file is 29 records of 42 bytes, and record n starts at 42 * (n - 1). The name therefore
    // fills bytes 42 to 81, its flag starts at byte 82, and the beep word starts at byte 1176.
    // Words are stored low byte first: code 300 becomes 0x2C, 0x01.
    std::string b(42 * 29, '\0');
    b[0] = static_cast<char>(word1);
    b[2] = static_cast<char>(colourCode & 0xFF);
    b[3] = static_cast<char>((colourCode >> 8) & 0xFF);
    std::string n = name;
    // Pads with spaces, so an empty name becomes the field of forty spaces that the check refuses.
    n.resize(40, ' ');
    b.replace(42, 40, n);
    b[82] = static_cast<char>(flag);
    b[42 * 28] = static_cast<char>(beep);
    rig.writeFile("PELLMONT.SET", b);
  }
  std::string storedName() { return rig.readFile("PELLMONT.SET").substr(42, 40); }
  // Records and words both count from 1: storedWord(1, 2) reads bytes 2 and 3, the colour code. A
  // word beyond the end of the file counts as 0, and 0xFFFF comes back as -1.
  int storedWord(int record, int word) {
    std::string b = rig.readFile("PELLMONT.SET");
    size_t at = static_cast<size_t>(42 * (record - 1) + 2 * (word - 1));
    if (at + 1 >= b.size()) return 0;
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) |
                                (static_cast<uint8_t>(b[at + 1]) << 8));
  }
};

TEST_F(StartupTest, MissingOrEmptySettingsFileStartsCatalogWithColoursByAdapter) {
  struct Case {
    bool fileExists;
    int adapter;
    int storedCode;
    int textFore, textBack;
  };
  // Adapter 7 counts as a colour adapter and gets code 2; adapters 1 and 2 get code 1. A missing
  // file and an empty one must give the same result.
  const Case cases[] = {
      {false, 7, 2, 15, 1}, {false, 2, 1, 7, 0}, {true, 7, 2, 15, 1}, {true, 1, 1, 7, 0}};
  for (const auto& c : cases) {
    std::filesystem::remove(rig.path("PELLMONT.SET"));
    if (c.fileExists) rig.writeFile("PELLMONT.SET", "");
    console.adapter = c.adapter;
    // A fresh App for each case, so nothing left in the state by the case before can make the
    // checks pass.
    App a{platform};
    EXPECT_EQ(startProgram(a, "", hooks), Next::kMainScreen);
    EXPECT_EQ(a.state.catalogName, "CATALOG");
    EXPECT_EQ(a.state.formatFileName, "CATALOG.SET");
    EXPECT_EQ(a.state.dataFileName, "CATALOG.DAT");
    EXPECT_EQ(a.state.memoFileName, "CATALOG.MEM");
    EXPECT_EQ(a.state.macroFileName, "CATALOG.MCR");
    EXPECT_EQ(a.state.beepOn, 0);
    EXPECT_EQ(a.state.colours.textFore, c.textFore) << c.adapter;
    EXPECT_EQ(a.state.colours.textBack, c.textBack) << c.adapter;
    EXPECT_EQ(storedWord(1, 2), c.storedCode) << "the colour code is repaired";
    EXPECT_FALSE(a.catalog.hasFormat);
    EXPECT_FALSE(console.wasShown(kNameError)) << "zero bytes are not a refused name";
    EXPECT_EQ(a.state.screenMode, 13);
    EXPECT_EQ(a.state.outputDestination, 1);
  }
}

TEST_F(StartupTest, TruncatedOrGarbageSettingsFileStartsCatalog) {
  // Ten bytes end inside record 1, and 43 bytes end one byte into record 2. With 0xFF throughout,
  // the code, flag and beep words are all -1; with 0x02 the colour code is 514. Each of these
  // codes is out of range and is repaired to 2, hence scheme 1.
  const std::string cases[] = {std::string(10, '\xFF'), std::string(42 * 29, '\xFF'),
                               std::string(43, '\x02')};
  for (const auto& bytes : cases) {
    rig.writeFile("PELLMONT.SET", bytes);
    App a{platform};
    EXPECT_EQ(startProgram(a, "", hooks), Next::kMainScreen);
    EXPECT_EQ(a.state.catalogName, "CATALOG") << bytes.size();
    EXPECT_EQ(a.state.beepOn, 0) << bytes.size();
    EXPECT_EQ(a.state.colourScheme, 1) << "the bad colour code is repaired";
    // Writing record 1 extends the 10-byte file to 42 bytes. The longer files keep their size,
    // because without a command-line tail the name record is not written.
    EXPECT_EQ(rig.readFile("PELLMONT.SET").size(), std::max<size_t>(bytes.size(), 42))
        << "only record 1 is written";
  }
}

TEST_F(StartupTest, TitleScreenShowsForItsTicksAndRepairsOnlyBadColourCodes) {
  // Each pair is the stored code and the code expected afterwards. 0 and 6 lie just outside the
  // accepted range, while 1 and 5 are its ends and must survive.
  const std::pair<int, int> cases[] = {{0, 2}, {-1, 2}, {6, 2}, {1, 1}, {3, 3}, {5, 5}};
  for (const auto& [stored, after] : cases) {
    writeSettings(stored, "", 0);
    console.seen.clear();
    uint32_t before = console.ticks();
    ASSERT_TRUE(showTitleScreen(app, hooks));
    EXPECT_GE(console.ticks() - before, 32u);
    EXPECT_EQ(storedWord(1, 2), after) << stored;
    EXPECT_TRUE(console.wasShown("K i v o r a"));
    EXPECT_EQ(console.textAt(6, 21, 25), "              Video Tapes");
  }
}

TEST_F(StartupTest, MissingSupportFilesEndTheProgram) {
  // Replaces the fixture's loader, so startProgram returns before the settings are applied or a
  // catalog is opened.
  hooks.loadMenuTexts = []() { return false; };
  EXPECT_EQ(startProgram(app, "", hooks), Next::kQuit);
}

TEST_F(StartupTest, ColourCodeSelectsTheScheme) {
  struct Case {
    int code;
    int scheme;
    int textFore, textBack, accentFore, frameFore, memoBack, pointerA;
  };
  // applySettings is called without the title screen, so bad codes arrive unrepaired. Code 0 gives
  // -1, clamped to scheme 0, and code 300 gives 299, clamped to 5.
  const Case cases[] = {
      {0, 0, 7, 0, 7, 7, 7, -2},  {1, 0, 7, 0, 7, 7, 7, -2},  {2, 1, 15, 1, 14, 2, 3, 0},
      {3, 2, 15, 6, 14, 2, 3, 0}, {4, 3, 15, 2, 0, 14, 3, 0}, {5, 4, 1, 3, 0, 14, 5, 0},
      {6, 5, 7, 0, 0, 7, 7, 0},   {300, 5, 7, 0, 0, 7, 7, 0},
  };
  for (const auto& c : cases) {
    // Word 1 starts as 77 so that the later check for 0 proves it was written.
    writeSettings(c.code, "", 0, 0, 77);
    applySettings(app);
    const ColourRoles& r = app.state.colours;
    EXPECT_EQ(app.state.colourScheme, c.scheme) << c.code;
    EXPECT_EQ(r.textFore, c.textFore) << c.code;
    EXPECT_EQ(r.textBack, c.textBack) << c.code;
    EXPECT_EQ(r.accentFore, c.accentFore) << c.code;
    EXPECT_EQ(r.frameFore, c.frameFore) << c.code;
    EXPECT_EQ(r.memoBack, c.memoBack) << c.code;
    EXPECT_EQ(r.pointerA, c.pointerA) << c.code;
    EXPECT_EQ(storedWord(1, 1), 0) << "word 1 is written as 0";
    EXPECT_EQ(storedWord(1, 2), c.code) << "the code itself is kept";
  }
}

TEST_F(StartupTest, BeepIsOnOnlyForOne) {
  // Values other than 1 must count as off, so testing for nonzero would fail here on 2 and 255.
  for (int beep : {0, 1, 2, 255}) {
    writeSettings(2, "", 0, beep);
    applySettings(app);
    EXPECT_EQ(app.state.beepOn, beep == 1 ? 1 : 0) << beep;
  }
}

TEST_F(StartupTest, CommandLineArgumentIsStoredAtOnceButUsedOnlyWithTheFlag) {
  writeSettings(2, "OLDNAME", 0);
  startProgram(app, "VIDEOS", hooks);
  // VIDEOS has 6 characters, so 34 spaces fill the field and nothing of OLDNAME is left behind.
  EXPECT_EQ(storedName(), "VIDEOS" + std::string(34, ' '));
  EXPECT_EQ(rig.readFile("PELLMONT.SET")[82], 0) << "the flag is left as it was";
  EXPECT_EQ(app.state.catalogName, "CATALOG");
  EXPECT_TRUE(app.state.commandTail.empty());

  writeSettings(2, "OLDNAME", 2);
  App b{platform};
  // The spaces around the tail must be trimmed before it is stored, since a leading space would
  // have the name refused.
  startProgram(b, " VIDEOS ", hooks);
  EXPECT_EQ(b.state.catalogName, "VIDEOS");
  EXPECT_EQ(b.state.formatFileName, "VIDEOS.SET");
  EXPECT_TRUE(rig.fileExists("VIDEOS.DAT"));

  // Re-entry does not apply the tail again.
  writeSettings(2, "OTHER", 2);
  reloadCatalog(b, hooks);
  EXPECT_EQ(b.state.catalogName, "OTHER");
}

TEST_F(StartupTest, RefusedNamesShowTheTwoErrorLinesAndOpenCatalog) {
  struct Case {
    const char* what;
    std::string name;
    int flag;
    std::string shown;
  };
  // Forty spaces are refused with either flag, and the message then shows no name. The other names
  // need flag 2, because with another flag they would be passed over without an error.
  const Case cases[] = {
      {"forty spaces, flag 2", "", 2, ""},
      {"forty spaces, flag 0", "", 0, ""},
      {"inner space", "MY VIDEOS", 2, "MY VIDEOS"},
      {"leading space", " VIDEOS", 2, " VIDEOS"},
      {"bad character", "VID*EOS", 2, "VID*EOS"},
      {"a dot", "VIDEOS.X", 2, "VIDEOS.X"},
      {"bare drive", "A:", 2, "A:"},
  };
  for (const auto& c : cases) {
    writeSettings(2, c.name, c.flag);
    std::string before = rig.readFile("PELLMONT.SET");
    console.seen.clear();
    uint32_t start = console.ticks();
    applySettings(app);
    // Taken after applySettings, which itself writes record 1, so the later comparison covers
    // openCatalog alone.
    before = rig.readFile("PELLMONT.SET");
    openCatalog(app, hooks);
    EXPECT_EQ(app.state.catalogName, "CATALOG") << c.what;
    EXPECT_EQ(app.state.dataFileName, "CATALOG.DAT") << c.what;
    EXPECT_TRUE(console.wasShown(" Catalog name is set to: " + c.shown)) << c.what;
    EXPECT_TRUE(console.wasShown(kNameError)) << c.what;
    EXPECT_GE(console.ticks() - start, 75u) << c.what;
    EXPECT_EQ(rig.readFile("PELLMONT.SET"), before) << c.what << ": settings unchanged";
    // The second message line began at this spot, so blanks here show that the popup gave the
    // screen back.
    EXPECT_EQ(console.textAt(11, 14, 10), std::string(10, ' ')) << "the window is closed";
  }
}

TEST_F(StartupTest, NameWithDriveAndDirectoryIsAcceptedThroughTheDriveMapping) {
  std::string floppy = rig.path("floppy");
  std::filesystem::create_directories(floppy + "/COLL");
  rig.files.mapDrive('A', floppy);
  // The catalog is there already: its format file alone will do.
  rig.writeFile("floppy/COLL/VIDEOS.SET", std::string(16 * 44, '\0'));
  // The colon and backslashes must pass the name check, and the folder differs from the current
  // one. The start accepts it because the format file is found there, and the data file is then
  // made beside it.
  writeSettings(2, "A:\\COLL\\VIDEOS", 2);
  startProgram(app, "", hooks);
  EXPECT_FALSE(console.wasShown(kNameError));
  EXPECT_EQ(app.state.catalogName, "A:\\COLL\\VIDEOS");
  EXPECT_EQ(app.state.formatFileName, "A:\\COLL\\VIDEOS.SET");
  EXPECT_EQ(app.state.dataFileName, "A:\\COLL\\VIDEOS.DAT");
  EXPECT_EQ(app.state.memoFileName, "A:\\COLL\\VIDEOS.MEM");
  EXPECT_EQ(app.state.macroFileName, "A:\\COLL\\VIDEOS.MCR");
  EXPECT_TRUE(std::filesystem::exists(floppy + "/COLL/VIDEOS.DAT"));
}

TEST_F(StartupTest, AStoredCatalogIsMadeOnlyHereOrWhereItIsAlready) {
  std::string other = rig.path("other");
  std::filesystem::create_directories(other + "/TMP");
  rig.files.mapDrive('C', other);
  struct Case {
    const char* what;
    std::string name;
    std::string opened;
    bool told;
  } cases[] = {
      {"another folder without the catalog", "C:\\TMP\\PWNCAT", "CATALOG", true},
      {"the current folder", "NEWCAT", "NEWCAT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console.seen.clear();
    writeSettings(2, c.name, 2);
    startProgram(app, "", hooks);
    EXPECT_EQ(app.state.catalogName, c.opened);
    EXPECT_TRUE(rig.fileExists(c.opened + ".SET"));
    EXPECT_TRUE(rig.fileExists(c.opened + ".DAT"));
    EXPECT_EQ(storedName().substr(0, c.name.size()), c.name) << "the settings are left as they are";
    EXPECT_EQ(console.wasShown(" Catalog name is set to: " + c.name), c.told);
    EXPECT_EQ(console.wasShown(" No such catalog there - setting to default of CATALOG "), c.told);
  }
  EXPECT_TRUE(std::filesystem::is_empty(other + "/TMP")) << "nothing is made in the other folder";

  // Chosen later, from the Utilities, a new catalog there is made: the user asked for it.
  writeSettings(2, "C:\\TMP\\PWNCAT", 2);
  // atStart defaults to false here, so the folder check is skipped for the same name the start
  // turned down.
  reloadCatalog(app, hooks);
  EXPECT_EQ(app.state.catalogName, "C:\\TMP\\PWNCAT");
  EXPECT_TRUE(std::filesystem::exists(other + "/TMP/PWNCAT.SET"));
}

TEST_F(StartupTest, KeyLoopActionsReloadTheCatalog) {
  // Installed before the settings are written: the actions read the file when they are called, not
  // when they are installed.
  installStartupActions(app, hooks);
  writeSettings(2, "VIDEOS", 2);
  app.actions.reload();
  EXPECT_EQ(app.state.catalogName, "VIDEOS");
  EXPECT_TRUE(app.catalogFiles.isOpen());
  // Any mode other than the main screen's would do; it shows that restart really resets the mode.
  app.state.screenMode = 4;
  app.actions.restart();
  EXPECT_EQ(app.state.screenMode, 13);
  app.actions.endProgram();
  EXPECT_FALSE(app.catalogFiles.isOpen());
}

TEST(CatalogFileNames, SetAndDatAreCutAtTheFirstSpaceOrDot) {
  // The space comes before the dot, so the .SET and .DAT names stop at MY, while the .MEM name
  // keeps the whole text.
  CatalogFileNames f = catalogFileNames("MY VIDEOS.X");
  EXPECT_EQ(f.formatFileName, "MY.SET");
  EXPECT_EQ(f.dataFileName, "MY.DAT");
  EXPECT_EQ(f.memoFileName, "MY VIDEOS.X.MEM");
  f = catalogFileNames("VIDS.OLD");
  EXPECT_EQ(f.dataFileName, "VIDS.DAT");
  // A dot in a folder's name is part of the folder, not an extension of the catalog.
  f = catalogFileNames("A:\\COLL.OLD\\VIDEOS");
  EXPECT_EQ(f.dataFileName, "A:\\COLL.OLD\\VIDEOS.DAT");
  EXPECT_EQ(f.formatFileName, "A:\\COLL.OLD\\VIDEOS.SET");
}

TEST_F(StartupTest, OpenCatalogReadsTheCatalogAndRunsTheHooksInOrder) {
  CatalogShape shape = catalogShape({{"", 0, 20}});  // line 1: 20 characters
  shape.headerCount = 3;                             // 3 entries, none written
  // No .SET file is written beforehand, yet the catalog must come out with a format and the
  // header's count of 3 entries.
  rig.writeFile("CATALOG.DAT", entriesFileBytes(shape));
  startProgram(app, "", hooks);
  EXPECT_EQ(app.catalog.entryCount, 3);
  EXPECT_TRUE(app.catalog.hasFormat);
  EXPECT_TRUE(app.catalogFiles.isOpen());
  EXPECT_TRUE(app.settings.isOpen());
  // "clear" precedes "format" because the main-screen state is reset before the catalog is opened;
  // "indexes" comes last, once the catalog has been read.
  EXPECT_EQ(calls, (std::vector<std::string>{"rename", "backup work", "menus", "clear", "format",
                                             "macros", "indexes"}));
}

TEST_F(StartupTest, EndProgramClearsTheScreenAndClosesEverything) {
  startProgram(app, "", hooks);
  app.toolbox.printAtPos(10, 10, "LEFT OVER", 7);
  // Drops the names logged by the start, so the final check sees just what endProgram calls.
  calls.clear();
  endProgram(app, hooks);
  // An empty screen of 25 rows dumps as the 24 line breaks between them.
  EXPECT_EQ(console.screenDump(), std::string(24, '\n'));
  EXPECT_FALSE(app.catalogFiles.isOpen());
  EXPECT_FALSE(app.settings.isOpen());
  EXPECT_EQ(calls, (std::vector<std::string>{"close indexes"}));
}

}  // namespace
}  // namespace vlm
