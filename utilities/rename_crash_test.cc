// A catalog rename killed after each of its steps: the next start finishes it (or undoes it
// when a file cannot be moved), so the settings always name the catalog where its files are.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/headless/headless_platform.h"
#include "tests/support/settings_file_bytes.h"
#include "utilities/rename_journal.h"

namespace vlm::utilities {
namespace {

// The files of catalog CATALOG (lines 1 and 2 indexed) and what each holds.
const std::map<std::string, std::string> kOldFiles = {
    {"CATALOG.DAT", "entries"}, {"CATALOG.SET", "format"},        {"CATALOG.MCR", "macros"},
    {"CATALOG.MEM", "memos"},   {"CATALO01.NDX", "index line 1"}, {"CATALO02.NDX", "index line 2"},
};
const std::map<std::string, std::string> kNewNames = {
    {"CATALOG.DAT", "BOOKS.DAT"},     {"CATALOG.SET", "BOOKS.SET"},
    {"CATALOG.MCR", "BOOKS.MCR"},     {"CATALOG.MEM", "BOOKS.MEM"},
    {"CATALO01.NDX", "BOOKSX01.NDX"}, {"CATALO02.NDX", "BOOKSX02.NDX"},
};

RenamePlan booksPlan() {
  RenamePlan p;
  p.oldCatalog = "CATALOG";
  p.oldMarker = 2;
  p.newCatalog = "BOOKS";
  for (const char* from : {"CATALOG.DAT", "CATALOG.SET", "CATALOG.MCR", "CATALOG.MEM",
                           "CATALO01.NDX", "CATALO02.NDX"}) {
    p.moves.push_back({from, kNewNames.at(from)});
  }
  return p;
}

class RenameCrash : public ::testing::Test {
 protected:
  RenameCrash() {
    rig.writeFile("PELLMONT.SET", settingsFileBytes("CATALOG", 2));
    for (const auto& [name, bytes] : kOldFiles) rig.writeFile(name, bytes);
  }

  // Runs the rename in a child that kills itself after `killAfter` steps.
  void renameKilledAfter(int killAfter) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int steps = 0;
      carryOutRename(rig.files, booksPlan(), [&] {
        if (++steps == killAfter) raise(SIGKILL);
      });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the rename has more steps than " << killAfter;
  }

  std::string storedName() {
    std::string s = rig.readFile("PELLMONT.SET");
    std::string name = s.substr(42, 40);
    return name.substr(0, name.find_last_not_of(' ') + 1);
  }
  int storedMarker() { return static_cast<unsigned char>(rig.readFile("PELLMONT.SET")[82]); }

  void expectRenamed() {
    for (const auto& [name, bytes] : kOldFiles) {
      EXPECT_FALSE(rig.fileExists(name)) << name;
      EXPECT_EQ(rig.readFile(kNewNames.at(name)), bytes) << name;
    }
    EXPECT_EQ(storedName(), "BOOKS");
    EXPECT_EQ(storedMarker(), 2);
    EXPECT_FALSE(rig.fileExists(kRenameJournalName));
  }
  void expectAsBefore() {
    for (const auto& [name, bytes] : kOldFiles) EXPECT_EQ(rig.readFile(name), bytes) << name;
    EXPECT_EQ(storedName(), "CATALOG");
    EXPECT_EQ(storedMarker(), 2);
    EXPECT_FALSE(rig.fileExists(kRenameJournalName));
  }

  platform::HeadlessPlatform rig;
};

TEST_F(RenameCrash, KilledAfterAnyStepTheNextStartFinishesIt) {
  // Steps: the journal written, six files moved, the new name stored.
  for (int killAfter = 1; killAfter <= 8; ++killAfter) {
    SCOPED_TRACE(killAfter);
    rig.writeFile("PELLMONT.SET", settingsFileBytes("CATALOG", 2));
    for (const auto& [name, bytes] : kOldFiles) {
      std::remove(rig.path(kNewNames.at(name)).c_str());
      rig.writeFile(name, bytes);
    }
    renameKilledAfter(killAfter);
    EXPECT_TRUE(rig.fileExists(kRenameJournalName));
    EXPECT_TRUE(finishInterruptedRename(rig.files));
    expectRenamed();
  }
}

TEST_F(RenameCrash, KilledWhileTheJournalIsWrittenNothingHappened) {
  // The journal is written under a temporary name first: a kill there leaves that only.
  rig.writeFile(std::string(kRenameJournalName) + ".NEW", "VLM RENAME\r\nOLD 2 CAT");
  EXPECT_FALSE(finishInterruptedRename(rig.files));
  expectAsBefore();
}

TEST_F(RenameCrash, AFileThatCannotBeMovedUndoesTheRename) {
  renameKilledAfter(2);  // the journal written and the entries file moved
  ASSERT_TRUE(rig.fileExists("BOOKS.DAT"));
  rig.writeFile("BOOKS.SET", "another catalog's format");
  EXPECT_TRUE(finishInterruptedRename(rig.files));
  expectAsBefore();
  EXPECT_EQ(rig.readFile("BOOKS.SET"), "another catalog's format");
  EXPECT_FALSE(rig.fileExists("BOOKS.DAT"));
}

// When a moved file cannot even be put back, the journal stays: the next start tries again
// instead of leaving the entries under a name nothing remembers.
TEST_F(RenameCrash, AFileThatCannotBePutBackKeepsTheJournalForTheNextStart) {
  renameKilledAfter(2);  // the journal written and the entries file moved
  rig.writeFile("BOOKS.SET", "another catalog's format");
  ASSERT_EQ(::mkdir(rig.path("CATALOG.DAT").c_str(), 0755), 0);  // in the entries' way back
  EXPECT_TRUE(finishInterruptedRename(rig.files));
  EXPECT_TRUE(rig.fileExists(kRenameJournalName));
  EXPECT_EQ(rig.readFile("BOOKS.DAT"), "entries");

  ASSERT_EQ(::rmdir(rig.path("CATALOG.DAT").c_str()), 0);
  EXPECT_TRUE(finishInterruptedRename(rig.files));
  expectAsBefore();
}

TEST(RenameJournal, ReadBackAndRefusals) {
  const std::vector<std::string> good = encodeRenamePlan(booksPlan());
  RenamePlan back;
  ASSERT_TRUE(decodeRenamePlan(good, &back));
  EXPECT_EQ(back.oldCatalog, "CATALOG");
  EXPECT_EQ(back.oldMarker, 2);
  EXPECT_EQ(back.newCatalog, "BOOKS");
  ASSERT_EQ(back.moves.size(), 6u);
  EXPECT_EQ(back.moves[4].from, "CATALO01.NDX");
  EXPECT_EQ(back.moves[4].to, "BOOKSX01.NDX");

  auto with = [&](size_t line, const std::string& text) {
    std::vector<std::string> l = good;
    l[line] = text;
    return l;
  };
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
      {"cut before END", std::vector<std::string>(good.begin(), good.end() - 1)},
      {"another first line", with(0, "VLM RENAMED")},
      {"no marker", with(1, "OLD CATALOG")},
      {"empty new name", with(2, "NEW ")},
      {"no tab", with(3, "MOVE CATALOG.DAT BOOKS.DAT")},
      {"to another catalog's name", with(3, "MOVE CATALOG.DAT\tFILMS.DAT")},
      {"to another extension", with(3, "MOVE CATALOG.DAT\tBOOKS.SET")},
      {"from another folder", with(3, "MOVE C:\\DOS\\CATALOG.DAT\tBOOKS.DAT")},
      {"a file onto itself", with(3, "MOVE BOOKS.DAT\tBOOKS.DAT")},
      {"control characters", with(3, "MOVE CAT\x01.DAT\tBOOKS.DAT")},
      {"too many moves",
       [&] {
         std::vector<std::string> l = good;
         l.insert(l.begin() + 3, 30, "MOVE CATALOG.DAT\tBOOKS.DAT");
         return l;
       }()},
  };
  for (const auto& c : cases) {
    RenamePlan p;
    EXPECT_FALSE(decodeRenamePlan(c.lines, &p)) << c.what;
  }
}

TEST_F(RenameCrash, AJournalThatCannotBeReadIsDroppedAndNothingMoves) {
  rig.writeFile(kRenameJournalName,
                "VLM RENAME\r\nOLD 2 CATALOG\r\nNEW BOOKS\r\n"
                "MOVE CATALOG.DAT\tBOOKS.DAT\r\n");
  EXPECT_TRUE(finishInterruptedRename(rig.files));
  expectAsBefore();
}

}  // namespace
}  // namespace vlm::utilities
