/*
 * Drives the catalog utilities and the rename through a scripted console and checks the screen,
 * the files and the settings they leave behind. Each test first queues its keys or clicks, then
 * calls run or rename, and afterwards reads the results from the rig. A script that ends too early
 * is often intended: the utility stops at the point where it waits, so the message on the screen
 * can still be read. RenameTest adds a complete catalog with index files to the shared fixture.
 */
#include "utilities/catalog_utility.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "frame/state/next.h"
#include "index/index_stale.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/settings_file_bytes.h"

namespace vlm::utilities {
namespace {

const std::string kEsc(1, key::kEsc);
const std::string kEnter(1, key::kEnter);

// The flag stoppedWaiting tells a utility that returned from one that ran out of script, since run
// and rename give kKeyLoop in the second case as well. Neither of them clears it, so a test that
// runs twice and checks it must reset it in between.
class CatalogUtilityTest : public ::testing::Test {
 protected:
  CatalogUtilityTest() { app.toolbox.setMousePresent(true); }

  // Runs a utility; a script that runs out while it waits ends the run there.
  Next run(int code) {
    try {
      return runCatalogUtility(app, code);
    } catch (const platform::ScriptExhausted&) {
      stoppedWaiting = true;
      return Next::kKeyLoop;
    }
  }
  Next rename() {
    try {
      return renameCatalog(app);
    } catch (const platform::ScriptExhausted&) {
      stoppedWaiting = true;
      return Next::kKeyLoop;
    }
  }
  std::string text(int row, int col, int n) { return rig.console.textAt(row, col, n); }
  // The 40-byte name field of record 2, trailing spaces removed, and its marker.
  std::string storedName() {
    std::string s = rig.readFile("PELLMONT.SET");
    // The name field takes bytes 42 to 81 and the marker follows at 82. A missing or shorter file
    // reads as an empty name.
    if (s.size() < 84) return "";
    std::string name = s.substr(42, 40);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
  }
  int storedMarker() {
    std::string s = rig.readFile("PELLMONT.SET");
    // Only the first byte of the marker is read, which is enough for the small values used here.
    return s.size() < 84 ? 0 : static_cast<unsigned char>(s[82]);
  }
  // A catalog with `count` entries and line 1 (length 5) indexed.
  void writeCatalog(const std::string& name, int count) {
    // The qualifier is needed: inside the fixture and its tests, plain writeCatalog finds this
    // member and hides the support function.
    vlm::writeCatalog(rig.files, name,
                      catalogShape({{"TITLE", 3, 5}},
                                   std::vector<Entry>(static_cast<size_t>(count), entryOf({}))));
  }

  // The rig must be declared before the app, because members are built in this order and the app
  // is given the rig's platform.
  platform::HeadlessPlatform rig;
  App app{rig.platform};
  bool stoppedWaiting = false;
};

TEST_F(CatalogUtilityTest, CodesOfOtherModulesDoNothing) {
  for (int code : {55, 999}) {
    EXPECT_EQ(run(code), Next::kKeyLoop) << code;
    // The returned kKeyLoop alone would not prove that the utility came back by itself.
    EXPECT_FALSE(stoppedWaiting);
  }
  EXPECT_FALSE(rig.fileExists("PELLMONT.SET"));
}

TEST_F(CatalogUtilityTest, WithoutCatalogFilesChoosingGoesStraightToTheTypedEntry) {
  // One Enter is enough: with no files there is no pick list to answer first, so the key ends the
  // empty typed entry.
  rig.console.key(kEnter);
  EXPECT_EQ(run(kChooseCatalog), Next::kReload);
  EXPECT_EQ(text(2, 5, 34), "The current drive and path is - C:");
  EXPECT_EQ(text(8, 5, 23), "No catalog files found.");
  EXPECT_EQ(text(20, 5, 40), "Enter drive and filename (ESC to exit): ");
  EXPECT_EQ(storedName(), "CATALOG") << "an empty entry is CATALOG";
  EXPECT_EQ(storedMarker(), 2);
}

TEST_F(CatalogUtilityTest, EscAtTheTypedEntryLeavesTheSettingAlone) {
  rig.writeFile("PELLMONT.SET", settingsFileBytes("OLD", 2));
  rig.console.key(kEsc);
  EXPECT_EQ(run(kChooseCatalog), Next::kReload);
  EXPECT_EQ(storedName(), "OLD");
}

struct NameCase {
  const char* typed;
  const char* stored;  // "" when refused
  int row;             // where the refusal shows
  const char* shown;
};

class ChooseNames : public CatalogUtilityTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ChooseNames, CheckedInOrder) {
  const NameCase& c = GetParam();
  rig.writeFile("PELLMONT.SET", settingsFileBytes("BEFORE", 2));
  rig.console.type(c.typed).key(kEnter);
  run(kChooseCatalog);
  // An empty stored name marks a case that must be refused. Its script has no key for "Push any
  // key", so the run stops with the refusal still on the screen and the old setting in place.
  if (*c.stored) {
    EXPECT_FALSE(stoppedWaiting);
    EXPECT_EQ(storedName(), c.stored);
    EXPECT_EQ(storedMarker(), 2);
  } else {
    EXPECT_TRUE(stoppedWaiting) << "waits for a key under the refusal";
    EXPECT_EQ(storedName(), "BEFORE");
    EXPECT_EQ(text(c.row, 1, static_cast<int>(std::string(c.shown).size())), c.shown);
  }
}

// The third and fourth names have 10 and 11 characters, over the 9 allowed without a path. The
// same names behind "C:\COLL\" pass, one of them losing its extension. The last case is refused
// for the 1 in its directory.
INSTANTIATE_TEST_SUITE_P(
    Names, ChooseNames,
    ::testing::Values(NameCase{"BOOKS2", "", 5, "You have entered BOOKS2"},
                      NameCase{"BOOKS0", "BOOKS0", 0, ""},
                      NameCase{"ABCDEFGHIJ", "", 22, "INVALID FILENAME. ENTER ANOTHER FILENAME."},
                      NameCase{"ABCDEFG.DAT", "", 22, "INVALID FILENAME. ENTER ANOTHER FILENAME."},
                      NameCase{"C:\\COLL\\ABCDEFG.DAT", "C:\\COLL\\ABCDEFG", 0, ""},
                      NameCase{"C:\\COLL\\ABCDEFGHIJ", "C:\\COLL\\ABCDEFGHIJ", 0, ""},
                      NameCase{"C:\\V1\\BOOKS", "", 5, "You have entered C:\\V1\\BOOKS"}));

TEST_F(CatalogUtilityTest, TooLongANameGetsTheNote) {
  // Only a name picked from a list in a long directory can pass 36 characters.
  std::string dir(31, 'D');
  ASSERT_TRUE(app.platform.files.makeDirectory(dir).ok());
  writeCatalog(dir + "\\BOOKS", 1);
  // The stored name has 31 + 1 + 5 = 37 characters, which still fits the 40-byte field. The list
  // is therefore made from that directory, and picking BOOKS gives the same 37 characters, one
  // over the limit.
  rig.writeFile("PELLMONT.SET", settingsFileBytes(dir + "\\BOOKS", 2));
  rig.console.key(kEnter);
  run(kChooseCatalog);
  // The note takes one line more, so this message stands in row 21 instead of 22, as the text
  // scrolls up from the bottom.
  EXPECT_EQ(text(21, 1, 41), "INVALID FILENAME. ENTER ANOTHER FILENAME.");
  EXPECT_EQ(text(22, 1, 66), "Note: the maximum allowable path/filename length is 36 characters.");
  EXPECT_EQ(text(24, 1, 16), "Push any key... ");
}

TEST_F(CatalogUtilityTest, ARefusedNameStartsTheUtilityAgain) {
  // The "x" only dismisses the refusal of BOOK7. The second name then goes into a new typed entry
  // within the same run.
  rig.console.type("BOOK7").key(kEnter).key("x").type("GOOD").key(kEnter);
  EXPECT_EQ(run(kChooseCatalog), Next::kReload);
  EXPECT_EQ(storedName(), "GOOD");
}

TEST_F(CatalogUtilityTest, PickListChoosesFromTheCatalogDirectory) {
  writeCatalog("BOOKS", 2);
  writeCatalog("MOVIES", 0);
  rig.console.type("m").key(kEnter);
  EXPECT_EQ(run(kChooseCatalog), Next::kReload);
  // A picked name is stored with the directory of the list, here "C:", unlike a typed one, which
  // is stored as entered.
  EXPECT_EQ(storedName(), "C:MOVIES");
  EXPECT_EQ(text(3, 5, 23), " 2 catalog files found.");
  EXPECT_EQ(text(4, 5, 49), "Use the cursor keys or mouse to select a catalog.");
}

TEST_F(CatalogUtilityTest, FileListHasBareNamesAndSizes) {
  writeCatalog("BOOKS", 2);
  rig.writeFile("PELLMONT.SET", settingsFileBytes("BOOKS", 2));
  FileList list = buildFileList(app, kChooseCatalog);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.directory, "C:");
  EXPECT_EQ(list.names[1], "BOOKS");
  // Eight of the nine spaces pad BOOKS to 13 characters, and the ninth is the leading blank of the
  // number.
  EXPECT_EQ(list.lines[1], "BOOKS" + std::string(9, ' ') + "162");
}

TEST_F(CatalogUtilityTest, PickListEscGoesToTheTypedEntry) {
  writeCatalog("BOOKS", 2);
  // No files named OTHER exist. Choosing does not ask for them, so the name is stored all the
  // same.
  rig.console.key(kEsc).type("OTHER").key(kEnter);
  EXPECT_EQ(run(kChooseCatalog), Next::kReload);
  EXPECT_EQ(storedName(), "OTHER");
}

TEST_F(CatalogUtilityTest, DeleteAsksWithTheEntryCountAndDeletesTheFourFiles) {
  writeCatalog("BOOKS", 3);
  rig.writeFile("BOOKS.MCR", "m");
  rig.writeFile("BOOKS.MEM", "m");
  rig.writeFile("BOOKSX01.NDX", "i");
  // The only key picks BOOKS, so the first run stops at the question with nothing deleted and its
  // screen can be checked.
  rig.console.key(kEnter);
  run(kDeleteCatalog);
  ASSERT_TRUE(stoppedWaiting);
  // The bar in front is 30 characters long, which puts the title in column 31. The two codes are
  // the 181 and 198 that the utility prints around it.
  EXPECT_EQ(text(1, 31, 20), "\xB5 DELETE A CATALOG \xC6");
  const std::string asked = " THE C:BOOKS FILE CONTAINS " + std::string(8, ' ') + "3 ENTRIES";
  EXPECT_EQ(text(20, 10, static_cast<int>(asked.size())), asked);
  EXPECT_EQ(text(22, 10, 49), "Are you sure you want to delete this file (Y/N)? ");

  rig.console.key(kEnter).key("Y");
  // The first run left the flag set, and the check after the second run needs it clear.
  stoppedWaiting = false;
  EXPECT_EQ(run(kDeleteCatalog), Next::kReload);
  EXPECT_FALSE(stoppedWaiting);
  for (const char* f : {"BOOKS.DAT", "BOOKS.SET", "BOOKS.MCR", "BOOKS.MEM"}) {
    EXPECT_FALSE(rig.fileExists(f)) << f;
  }
  EXPECT_TRUE(rig.fileExists("BOOKSX01.NDX")) << "index files are left";
}

TEST_F(CatalogUtilityTest, DeleteAnswers) {
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessConsole&)> answer;
    bool deleted;
  } cases[] = {
      {"y", [](auto& c) { c.key("y"); }, true},
      {"n", [](auto& c) { c.key("n"); }, false},
      {"other key", [](auto& c) { c.key(kEnter); }, false},
      {"click on the Y", [](auto& c) { c.clickCell(22, 53); }, true},
      {"click next to it", [](auto& c) { c.clickCell(22, 54); }, false},
      {"right click", [](auto& c) { c.clickCell(22, 53, 2); }, false},
  };
  // Every case gets its own platform, so a catalog deleted by one answer is there again for the
  // next. The utility is called directly, so a script that is too short fails the test by its
  // exception.
  for (const auto& c : cases) {
    platform::HeadlessPlatform r;
    App a{r.platform};
    a.toolbox.setMousePresent(true);
    vlm::writeCatalog(r.files, "BOOKS", catalogShape({{"", 0, 5}}));
    r.console.key(kEnter);
    c.answer(r.console);
    // Yes and no both return kReload, so only the files show which answer was taken.
    EXPECT_EQ(runCatalogUtility(a, kDeleteCatalog), Next::kReload) << c.name;
    EXPECT_EQ(!r.fileExists("BOOKS.DAT"), c.deleted) << c.name;
    EXPECT_EQ(!r.fileExists("BOOKS.SET"), c.deleted) << c.name;
  }
}

TEST_F(CatalogUtilityTest, DeletingAMissingFormatFileShowsTheWarningAndStops) {
  // Only the .DAT and .MCR are written. Removing the .DAT works, the absent .SET then brings the
  // warning, and the macros are never reached.
  rig.writeFile("BOOKS.DAT", entriesFileBytes(CatalogShape{}));
  rig.writeFile("BOOKS.MCR", "m");
  rig.console.key(kEnter).key("y");
  run(kDeleteCatalog);
  EXPECT_TRUE(stoppedWaiting);
  const std::string warning = "    Be sure the software is not set to use the same catalog you are";
  EXPECT_EQ(text(23, 1, static_cast<int>(warning.size())), warning);
  EXPECT_EQ(text(24, 1, 29), "    deleting.  Push any key. ");
  EXPECT_TRUE(rig.fileExists("BOOKS.MCR")) << "nothing after the missing file is deleted";
}

TEST_F(CatalogUtilityTest, DeletingATypedCatalogThatIsNotThere) {
  rig.console.type("GHOST").key(kEnter).key("Y");
  run(kDeleteCatalog);
  EXPECT_TRUE(stoppedWaiting);
  const std::string asked = " THE GHOST FILE CONTAINS " + std::string(8, ' ') + "0 ENTRIES";
  EXPECT_EQ(text(20, 10, static_cast<int>(asked.size())), asked);
  EXPECT_EQ(text(24, 1, 29), "    deleting.  Push any key. ");
  // Neither counting the entries nor the failed removal may create the file.
  EXPECT_FALSE(rig.fileExists("GHOST.DAT"));
}

// --- Rename ---

class RenameTest : public CatalogUtilityTest {
 protected:
  RenameTest() {
    rig.writeFile("PELLMONT.SET", settingsFileBytes("CATALOG", 2));
    writeCatalog("CATALOG", 1);
    rig.writeFile("CATALOG.MCR", "macros");
    rig.writeFile("CATALOG.MEM", "memos");
    rig.writeFile("CATALO01.NDX", "index of line 1");
    rig.writeFile("CATALO02.NDX", "not an indexed line");
  }
};

TEST_F(RenameTest, RenamesTheFourFilesAndTheIndexesAndStoresTheName) {
  rig.console.type("BOOKS").key(kEnter);
  EXPECT_EQ(rename(), Next::kRestart);
  for (const char* ext : {".DAT", ".SET", ".MCR", ".MEM"}) {
    EXPECT_TRUE(rig.fileExists(std::string("BOOKS") + ext)) << ext;
    EXPECT_FALSE(rig.fileExists(std::string("CATALOG") + ext)) << ext;
  }
  // Comparing the content shows that the file itself was moved and not built again.
  EXPECT_EQ(rig.readFile("BOOKSX01.NDX"), "index of line 1");
  EXPECT_FALSE(rig.fileExists("CATALO01.NDX"));
  EXPECT_TRUE(rig.fileExists("CATALO02.NDX")) << "only indexed lines";
  EXPECT_EQ(storedName(), "BOOKS");
  EXPECT_EQ(storedMarker(), 2);
}

TEST_F(RenameTest, IndexesOfIndexedValueLinesMoveToo) {
  // Line 1 indexed text, line 2 indexed value, line 3 a value line without an index.
  vlm::writeCatalog(rig.files, "CATALOG",
                    catalogShape({{"TITLE", 3, 5}, {"PRICE", 5, 6}, {"COST", 4, 6}}));
  rig.writeFile("CATALO03.NDX", "not an indexed line");
  rig.writeFile("CATALO02.NDX", "index of line 2");
  rig.console.type("BOOKS").key(kEnter);
  EXPECT_EQ(rename(), Next::kRestart);
  EXPECT_EQ(rig.readFile("BOOKSX01.NDX"), "index of line 1");
  EXPECT_EQ(rig.readFile("BOOKSX02.NDX"), "index of line 2");
  EXPECT_FALSE(rig.fileExists("CATALO02.NDX"));
  EXPECT_TRUE(rig.fileExists("CATALO03.NDX"));
  EXPECT_FALSE(rig.fileExists("PELLMONT.REN")) << "the rename's record is gone when it is done";
}

TEST_F(RenameTest, TheStaleMarkGoesWithTheIndexesAndMarksThemAll) {
  ASSERT_TRUE(markIndexesStale(rig.files, "CATALOG", {1}).ok());
  // This leftover mark does not stop the rename, which refuses only for the four catalog files of
  // the new name.
  rig.writeFile("BOOKS.IXS", "a mark left by another catalog of the name\r\n");
  rig.console.type("BOOKS").key(kEnter);
  EXPECT_EQ(rename(), Next::kRestart);
  EXPECT_FALSE(rig.fileExists("CATALOG.IXS"));
  // The mark names the old index files: under the new name every index is filled again.
  EXPECT_EQ(staleIndexLines(rig.files, "BOOKS").size(), 21u);
}

TEST_F(RenameTest, TheDefaultCatalogRenamedIsTheOneOpenedNext) {
  // No name chosen yet: the program runs on CATALOG. After the rename the settings must
  // name the renamed catalog, or the next start would open an empty CATALOG.
  rig.writeFile("PELLMONT.SET", settingsFileBytes("", 0));
  rig.console.type("BOOKS").key(kEnter);
  EXPECT_EQ(rename(), Next::kRestart);
  EXPECT_EQ(storedName(), "BOOKS");
  EXPECT_EQ(storedMarker(), 2);
}

TEST_F(RenameTest, CatalogWithoutMacrosOrMemosRenamesToo) {
  // The state still holds the names of both files. The plan takes up only files that exist, so
  // their absence does not fail the rename.
  std::remove(rig.path("CATALOG.MCR").c_str());
  std::remove(rig.path("CATALOG.MEM").c_str());
  rig.console.type("BOOKS").key(kEnter);
  EXPECT_EQ(rename(), Next::kRestart);
  EXPECT_TRUE(rig.fileExists("BOOKS.DAT"));
  EXPECT_TRUE(rig.fileExists("BOOKS.SET"));
}

TEST_F(RenameTest, RefusedWhenAFileOfTheNewNameExists) {
  // A single file of the new name is enough for a refusal, even without a .DAT beside it.
  rig.writeFile("BOOKS.MCR", "another catalog's macros");
  rig.console.type("BOOKS").key(kEnter).key("x");
  EXPECT_EQ(rename(), Next::kMainScreen);
  EXPECT_TRUE(rig.fileExists("CATALOG.DAT"));
  EXPECT_FALSE(rig.fileExists("BOOKS.DAT"));
  EXPECT_EQ(rig.readFile("BOOKS.MCR"), "another catalog's macros");
  EXPECT_EQ(storedName(), "CATALOG");
  // This second attempt has no key for the notice, so it stops there and the text can be read.
  rig.console.type("BOOKS").key(kEnter);
  rename();
  EXPECT_EQ(text(10, 10, 40), "Unable to rename this catalog.          ")
      << "nothing of the line it replaces";
  EXPECT_EQ(text(12, 10, 40), "name you want to use.   Push any key... ");
}

TEST_F(RenameTest, InvalidNamesAreAskedAgain) {
  // The digit, ".", ":" and "\" are caught by the character check. "BO*K" and the empty name pass
  // that check and are refused as file names.
  for (const char* bad : {"BOOK2", "BO.K", "A:BOOK", "A\\BOOK", "BO*K", ""}) {
    platform::HeadlessPlatform r;
    App a{r.platform};
    r.console.type(bad).key(kEnter);
    // The name is checked before any file is looked at, so the bare platform needs no catalog.
    // After the refusal the name is asked for again, and there the script ends.
    EXPECT_THROW(renameCatalog(a), platform::ScriptExhausted) << bad;
    EXPECT_EQ(r.console.textAt(10, 10, 60),
              fitText(std::string(bad) + " is not a valid catalog name.", 60))
        << bad;
    EXPECT_EQ(r.console.textAt(11, 10, 50), "Please enter a different name or push ESC to exit.");
  }
  rig.console.type("BOOK1").key(kEnter).key(kEsc);
  EXPECT_EQ(rename(), Next::kMainScreen);
  EXPECT_TRUE(rig.fileExists("CATALOG.DAT"));
}

TEST_F(RenameTest, KeepsTheDirectoryOfTheCurrentCatalog) {
  ASSERT_TRUE(app.platform.files.makeDirectory("COLL").ok());
  for (const char* ext : {".DAT", ".SET"}) {
    ASSERT_TRUE(
        app.platform.files.rename(std::string("CATALOG") + ext, std::string("COLL\\VIDEOS") + ext)
            .ok());
  }
  // The files were moved behind the app's back, so its state must be pointed at them by hand. The
  // rename takes the directory from dataFileName: "COLL\" + "FILMS" is the new catalog.
  app.state.dataFileName = "COLL\\VIDEOS.DAT";
  app.state.formatFileName = "COLL\\VIDEOS.SET";
  app.state.macroFileName = "COLL\\VIDEOS.MCR";
  app.state.memoFileName = "COLL\\VIDEOS.MEM";
  rig.console.type("FILMS").key(kEnter);
  EXPECT_EQ(rename(), Next::kRestart);
  EXPECT_TRUE(app.platform.files.exists("COLL\\FILMS.DAT"));
  EXPECT_TRUE(app.platform.files.exists("COLL\\FILMS.SET"));
  EXPECT_EQ(storedName(), "COLL\\FILMS");
}

}  // namespace
}  // namespace vlm::utilities
