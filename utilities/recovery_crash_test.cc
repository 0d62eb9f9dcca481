// A recovery's swap killed after each of its steps: the next start finishes it, so the
// catalog is always one generation, never part backup and part current.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/binary_file.h"
#include "platform/headless/headless_platform.h"
#include "platform/host_paths.h"
#include "utilities/recovery_journal.h"

namespace vlm::utilities {
namespace {

// The current catalog (no macro file) and the backup unpacked beside it (with one).
const std::map<std::string, std::string> kCurrent = {
    {"CATALOG.SET", "current format"},
    {"CATALOG.MEM", "current memos"},
    {"CATALOG.DAT", "current entries"},
    {"LABELS.FMT", "current layout"},
};
const std::map<std::string, std::string> kBackup = {
    {"CATALOG.SET", "backup format"},  {"CATALOG.MEM", "backup memos"},
    {"CATALOG.DAT", "backup entries"}, {"CATALOG.MCR", "backup macros"},
    {"LABELS.FMT", "backup layout"},
};
constexpr const char* kOrder[] = {"CATALOG.SET", "CATALOG.MEM", "CATALOG.DAT", "CATALOG.MCR",
                                  "LABELS.FMT"};

class RecoveryCrash : public ::testing::Test {
 protected:
  RecoveryCrash() { reset(); }

  std::string work() const { return rig.path("VLMREC-abc123"); }
  std::string journal() const { return rig.path(kRecoveryJournalName); }

  // The catalog as it stands before the recovery, with a kept macro file of an older
  // recovery, and the backup unpacked into the work folder.
  void reset() {
    for (const char* n : kOrder) {
      std::remove(rig.path(n).c_str());
      std::remove(rig.path(keptName(n)).c_str());
    }
    platform::removeHostFile(journal());
    for (const auto& [name, bytes] : kCurrent) rig.writeFile(name, bytes);
    rig.writeFile("CATALOG.MC~", "macros of an older recovery");
    ::mkdir(work().c_str(), 0755);
    for (const auto& [name, bytes] : kBackup) rig.writeFile("VLMREC-abc123/" + name, bytes);
    marked.clear();
  }

  RecoveryPlan plan() const {
    RecoveryPlan p;
    p.folder = work();
    p.catalog = "CATALOG";
    for (const char* n : kOrder) p.files.push_back({kCurrent.count(n) > 0, n, rig.path(n)});
    return p;
  }

  MarkIndexesStale mark() {
    return [this](const std::string& catalog) {
      marked.push_back(catalog);
      return true;
    };
  }

  // Runs the recovery in a child that kills itself after `killAfter` steps.
  void recoveryKilledAfter(int killAfter) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int steps = 0;
      carryOutRecovery(
          plan(), journal(), [](const std::string&) { return true; },
          [&] {
            if (++steps == killAfter) raise(SIGKILL);
          });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the recovery has fewer steps than " << killAfter;
  }

  void expectRecovered() {
    for (const auto& [name, bytes] : kBackup) EXPECT_EQ(rig.readFile(name), bytes) << name;
    for (const auto& [name, bytes] : kCurrent) {
      EXPECT_EQ(rig.readFile(keptName(name)), bytes) << name;
    }
    EXPECT_FALSE(rig.fileExists("CATALOG.MC~")) << "it replaced no macro file";
    EXPECT_FALSE(rig.fileExists(kRecoveryJournalName));
    EXPECT_FALSE(platform::isHostFolder(work()));
  }
  void expectAsBefore() {
    for (const auto& [name, bytes] : kCurrent) EXPECT_EQ(rig.readFile(name), bytes) << name;
    EXPECT_FALSE(rig.fileExists("CATALOG.MCR"));
    EXPECT_FALSE(rig.fileExists(kRecoveryJournalName));
  }

  platform::HeadlessPlatform rig;
  std::vector<std::string> marked;
};

TEST_F(RecoveryCrash, RunThroughKeepsWhatItReplaced) {
  EXPECT_EQ(carryOutRecovery(plan(), journal(), mark()), RecoveryOutcome::kDone);
  expectRecovered();
  EXPECT_EQ(marked, std::vector<std::string>{"CATALOG"});
}

// Indexes that cannot be marked stale (a full disk) stop the recovery before anything moves.
TEST_F(RecoveryCrash, IndexesThatCannotBeMarkedStopItFirst) {
  EXPECT_EQ(carryOutRecovery(plan(), journal(), [](const std::string&) { return false; }),
            RecoveryOutcome::kNoStart);
  expectAsBefore();
  EXPECT_FALSE(finishInterruptedRecovery(journal()));
}

TEST_F(RecoveryCrash, KilledAfterAnyStepTheNextStartFinishesIt) {
  // Steps: five files flushed, the indexes marked, the journal written, four files kept and
  // the stale kept macro file removed, five moved, the folder flushed, the journal removed.
  const int kSteps = 5 + 1 + 1 + 5 + 5 + 1 + 1;
  for (int killAfter = 1; killAfter <= kSteps; ++killAfter) {
    SCOPED_TRACE(killAfter);
    reset();
    recoveryKilledAfter(killAfter);
    bool journalWritten = killAfter > 6 && killAfter < kSteps;
    EXPECT_EQ(rig.fileExists(kRecoveryJournalName), journalWritten);
    EXPECT_EQ(finishInterruptedRecovery(journal()), journalWritten);
    if (killAfter == kSteps) {
      // Killed as the work folder goes: only the folder is left, for the start's tidying.
      for (const auto& [name, bytes] : kBackup) EXPECT_EQ(rig.readFile(name), bytes) << name;
      EXPECT_EQ(folderInUse(journal()), "");
    } else if (journalWritten) {
      expectRecovered();
    } else {
      expectAsBefore();
    }
  }
}

TEST_F(RecoveryCrash, KilledWhileTheJournalIsWrittenNothingHappened) {
  rig.writeFile(std::string(kRecoveryJournalName) + ".NEW", "VLM RECOVERY\r\nFOLDER /");
  EXPECT_FALSE(finishInterruptedRecovery(journal()));
  expectAsBefore();
}

// A file that cannot take its place (a folder is in the way of the kept entries file) undoes
// the moves made: the catalog is as it was, with the files it had.
TEST_F(RecoveryCrash, AFileThatCannotBeMovedUndoesTheRecovery) {
  ASSERT_EQ(::mkdir(rig.path("CATALOG.DA~").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(rig.path("CATALOG.DA~/INSIDE").c_str(), 0755), 0);
  EXPECT_EQ(carryOutRecovery(plan(), journal(), mark()), RecoveryOutcome::kUndone);
  expectAsBefore();
  EXPECT_FALSE(rig.fileExists("CATALOG.SE~")) << "the format set aside went back";
  EXPECT_EQ(marked, std::vector<std::string>{"CATALOG"}) << "marked before anything moved";
  EXPECT_FALSE(platform::isHostFolder(work()));
}

// When a moved file cannot even be put back, the journal and the work folder stay: the next
// start tries again instead of leaving a catalog made of two generations.
TEST_F(RecoveryCrash, AFileThatCannotBePutBackKeepsTheJournalForTheNextStart) {
  recoveryKilledAfter(5 + 1 + 1 + 2);  // the journal written, the format kept and moved
  ASSERT_EQ(rig.readFile("CATALOG.SET"), "backup format");
  // The journal is read back against the current folder: plant what blocks both ways.
  ASSERT_EQ(::mkdir(rig.path("CATALOG.ME~").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(rig.path("CATALOG.ME~/X").c_str(), 0755), 0);
  std::string away = rig.path("VLMREC-abc123/CATALOG.SET");
  ASSERT_EQ(::mkdir(away.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((away + "/X").c_str(), 0755), 0);
  EXPECT_TRUE(finishInterruptedRecovery(journal()));
  EXPECT_TRUE(rig.fileExists(kRecoveryJournalName));
  EXPECT_EQ(folderInUse(journal()), work());

  ASSERT_EQ(::rmdir(rig.path("CATALOG.ME~/X").c_str()), 0);
  ASSERT_EQ(::rmdir(rig.path("CATALOG.ME~").c_str()), 0);
  ASSERT_EQ(::rmdir((away + "/X").c_str()), 0);
  ASSERT_EQ(::rmdir(away.c_str()), 0);
  EXPECT_TRUE(finishInterruptedRecovery(journal()));
  expectRecovered();
}

TEST_F(RecoveryCrash, AJournalThatCannotBeReadIsDroppedAndNothingMoves) {
  std::vector<std::string> lines = encodeRecoveryPlan(plan());
  lines.pop_back();  // cut before END
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  rig.writeFile(kRecoveryJournalName, text);
  EXPECT_TRUE(finishInterruptedRecovery(journal()));
  expectAsBefore();
  EXPECT_FALSE(rig.fileExists(kRecoveryJournalName));
}

TEST_F(RecoveryCrash, ReadBackAndRefusals) {
  const std::vector<std::string> good = encodeRecoveryPlan(plan());
  RecoveryPlan back;
  ASSERT_TRUE(decodeRecoveryPlan(good, rig.folder(), &back));
  EXPECT_EQ(back.folder, work());
  EXPECT_EQ(back.catalog, "CATALOG");
  ASSERT_EQ(back.files.size(), 5u);
  EXPECT_TRUE(back.files[2].replaces);
  EXPECT_FALSE(back.files[3].replaces);
  EXPECT_EQ(back.files[4].unpacked, "LABELS.FMT");
  EXPECT_EQ(back.files[4].target, rig.path("LABELS.FMT"));

  auto with = [&](size_t line, const std::string& text) {
    std::vector<std::string> l = good;
    l[line] = text;
    return l;
  };
  std::string f = rig.folder();
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
      {"cut before END", std::vector<std::string>(good.begin(), good.end() - 1)},
      {"another first line", with(0, "VLM RECOVERED")},
      {"not a work folder", with(1, "FOLDER " + f + "/DATA")},
      {"a relative folder", with(1, "FOLDER VLMREC-abc123")},
      {"no catalog", with(2, "CATALOG ")},
      {"no flag", with(3, "FILE CATALOG.SET\t" + f + "/CATALOG.SET")},
      {"no tab", with(3, "FILE 1\tCATALOG.SET " + f + "/CATALOG.SET")},
      {"from a folder", with(3, "FILE 1\t../CATALOG.SET\t" + f + "/CATALOG.SET")},
      {"to another kind of file", with(3, "FILE 1\tCATALOG.SET\t" + f + "/AUTOEXEC.BAT")},
      {"to another folder", with(3, "FILE 1\tCATALOG.SET\t/etc/CATALOG.SET")},
      {"a format file elsewhere", with(7, "FILE 1\tLABELS.FMT\t" + f + "/VLMREC-abc123/L.FMT")},
      {"one target twice", with(4, "FILE 1\tCATALOG.MEM\t" + f + "/CATALOG.SET")},
      {"control characters", with(3, "FILE 1\tCAT\x01.SET\t" + f + "/CATALOG.SET")},
      {"too many files",
       [&] {
         std::vector<std::string> l = good;
         l.insert(l.begin() + 3, "FILE 0\tX.SET\t" + f + "/X.SET");
         return l;
       }()},
  };
  for (const auto& c : cases) {
    RecoveryPlan p;
    EXPECT_FALSE(decodeRecoveryPlan(c.lines, rig.folder(), &p)) << c.what;
  }
}

}  // namespace
}  // namespace vlm::utilities
