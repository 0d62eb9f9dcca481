// Eliminating deleted entries and copying catalogs are killed at random moments; after every
// kill the catalogs must read back whole: the old catalog or the new one, and a header
// count that covers only whole, right entries.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include "catalog/files/format_record.h"
#include "tests/support/entries_read_back.h"
#include "utilities/catalog_utility.h"
#include "utilities/eliminate_deleted.h"
#include "utilities/maintenance_test_rig.h"

namespace vlm::utilities {
namespace {

using testing::kEnterKey;
using testing::kEscKey;
using testing::kF6Key;

constexpr int kRounds = 30;

// Line 1 of 12 characters, line 2 of 30.
CatalogShape catalog(const std::string& title, int code, std::vector<Entry> entries) {
  return catalogShape({{title, code, 12}, {"", 0, 30}}, std::move(entries));
}
std::array<int, kLineCount + 1> layout() { return {0, 12, 30}; }

// The values all follow from n, so a check can rebuild any entry without keeping it: 7 with prefix
// S gives S7, next 8, previous 6 and memo 2.
Entry numbered(int n, const std::string& prefix) {
  Entry e = entryOf({prefix + std::to_string(n), "SECOND LINE OF " + std::to_string(n)});
  e.next = n + 1;
  e.previous = n - 1;
  e.memo = n % 5;
  return e;
}

// Gives every deleteEvery-th entry status 9, or none when it is 0: 40000 entries with 10 hold 4000
// deleted ones. The count must be at least 1, because the chain ends are set through back() and
// front().
std::vector<Entry> numberedEntries(int count, const std::string& prefix, int deleteEvery) {
  std::vector<Entry> v;
  for (int n = 1; n <= count; ++n) {
    Entry e = numbered(n, prefix);
    if (deleteEvery > 0 && n % deleteEvery == 0) e.status = 9;
    v.push_back(e);
  }
  // One chain through all of them, in entry order.
  v.back().next = count;
  // The ends of the chain point at themselves rather than at 0 or count + 1, which numbered() gave
  // them.
  v.front().previous = 1;
  return v;
}

// SIGKILL lets the child run no cleanup, but what it has already handed to the operating system
// stays in the files. The parent therefore sees exactly the file steps finished by then.
class CrashTest : public testing::MaintenanceRig {
 protected:
  // Runs `work` in a child process on this rig's folder; the child tells the parent through
  // a pipe when it starts. With a moment (microseconds) the child is killed then; returns
  // how long the child took when it was not killed.
  long runChild(const std::function<void(App&)>& work, long killAfter) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // The child gets its own copy of the rig. Keys it queues and state it changes never reach the
    // parent, so the files are the only result the parent can judge.
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      App child{rig.platform};
      child.toolbox.setMousePresent(false);
      char b = 1;
      // Exit status 3 means the start signal failed and 4 that the work threw. _exit skips the
      // exit handlers and stream flushing inherited from the test program.
      if (write(fds[1], &b, 1) != 1) _exit(3);
      try {
        work(child);
      } catch (...) {
        _exit(4);
      }
      _exit(0);
    }
    // With the parent's write end closed, a child that dies before its signal makes the read
    // return 0 instead of blocking forever.
    close(fds[1]);
    char b = 0;
    EXPECT_EQ(read(fds[0], &b, 1), 1);
    close(fds[0]);
    auto start = std::chrono::steady_clock::now();
    if (killAfter >= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(killAfter));
      // A child that has already finished stays a zombie until waitpid, so its process number
      // cannot have passed to another process.
      kill(pid, SIGKILL);
    }
    int status = 0;
    // Once this returns the child can write no more, and the files may be checked or laid out
    // again.
    waitpid(pid, &status, 0);
    if (killAfter < 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  }

  // One undisturbed run to learn its length, then kills at random moments within it; each
  // time `reset` lays the files out again and `check` judges what the kill left.
  void killAtRandom(const std::function<void()>& reset, const std::function<void(App&)>& work,
                    const std::function<void(int round)>& check) {
    reset();
    long span = runChild(work, -1);
    // Round -1 marks the undisturbed run, from which a check can take its reference result; it
    // must come before the kills.
    check(-1);
    std::mt19937 random(20261221);
    // The range goes a fifth past the measured length, so a run of 100000 us draws moments up to
    // 120000 and some kills can land after the last step.
    std::uniform_int_distribution<long> moment(0, span + span / 5);
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
      reset();
      runChild(work, moment(random));
      check(round);
    }
    std::printf("one undisturbed run took %ld us\n", span);
  }
};

TEST_F(CrashTest, EliminationKilledLeavesTheOldOrTheNewCatalog) {
  const int count = 40000;
  auto entries = numberedEntries(count, "E", 10);
  CatalogShape big = catalogShape({{"TITLE", 3, 12}, {"OTHER", 2, 30}}, entries);
  big.chainOn = true;
  big.chainLast = count;
  big.chainFirst = 1;
  const std::string original = entriesFileBytes(big);
  const std::string format = formatFileBytes(big);
  std::string expected;
  int oldSeen = 0, newSeen = 0;
  killAtRandom(
      [&] {
        rig.writeFile("BIG.SET", format);
        rig.writeFile("BIG.DAT", original);
      },
      [&](App& a) {
        a.state.catalogName = "BIG";
        a.state.dataFileName = "BIG.DAT";
        a.state.formatFileName = "BIG.SET";
        readCatalog(a.catalogFiles, a.platform.files, "BIG.SET", "BIG.DAT", a.catalog);
        // Queued inside the child, so each round starts with just these two keys and none left
        // over.
        rig.console.key("Y").key("x");
        runEliminateDeleted(a);
      },
      [&](int round) {
        std::string after = rig.readFile("BIG.DAT");
        std::string set = rig.readFile("BIG.SET");
        // Bytes 400 to 415 of the format file, the 16-byte record at index 25: value 0 is the
        // chain switch and value 1 the chain's last entry.
        RecordBuffer c(set.begin() + 25 * 16, set.begin() + 26 * 16);
        bool chainOn = formatSingle(c, 0) == 1;
        if (round < 0) {
          expected = after;
          auto back = readEntries(after);
          ASSERT_EQ(back.count, count - count / 10);
          EXPECT_TRUE(chainOn);
          EXPECT_EQ(formatSingle(c, 1), count - count / 10);
          return;
        }
        if (after == original) {
          ++oldSeen;
          // A kill may leave the chain switched off, with either entries file. If it is on, its
          // last entry must fit the entries beside it: 40000 with the old file, 36000 with the new
          // one.
          if (chainOn) {
            EXPECT_EQ(formatSingle(c, 1), count) << "old entries, old chain";
          }
        } else if (after == expected) {
          ++newSeen;
          if (chainOn) {
            EXPECT_EQ(formatSingle(c, 1), count - count / 10) << "new chain";
          }
        } else {
          ADD_FAILURE() << "round " << round << ": neither the old nor the new entries file";
        }
      });
  std::printf("kills left %d old and %d new catalogs\n", oldSeen, newSeen);
}

TEST_F(CrashTest, CopyKilledLeavesTheTargetWithWholeEntries) {
  const int sourceCount = 20000, targetCount = 500;
  auto source = numberedEntries(sourceCount, "S", 0);
  auto target = numberedEntries(targetCount, "T", 0);
  const std::string targetFile = entriesFileBytes(catalog("NAME", 3, target));
  auto copiedEntry = [&](int n) {
    Entry e = numbered(n, "S");
    // A copy keeps the text but not the links and memo, which refer to the source catalog.
    e.next = e.previous = e.memo = 0;
    return e;
  };
  // Entries 1..kept are the target's own, the ones after them copies of S1, S2, ...
  auto checkEntries = [&](const std::string& bytes, int kept, int last, int round) {
    auto back = readEntries(bytes);
    ASSERT_GE(back.entries.size(), static_cast<size_t>(last)) << round;
    for (int n = 1; n <= last; ++n) {
      // With 500 kept, entry 501 must be the copy of S1; with 0 kept, entry 1 is.
      Entry want = n <= kept ? target[static_cast<size_t>(n - 1)] : copiedEntry(n - kept);
      const Entry& got = back.entries[static_cast<size_t>(n - 1)];
      if (got.line[1] != fitText(want.line[1], 12) || got.line[2] != fitText(want.line[2], 30) ||
          got.next != want.next || got.status != want.status) {
        ADD_FAILURE() << "round " << round << ": entry " << n << " is [" << got.line[1] << "]";
        // One wrong entry ends the check, so a shifted file does not report thousands of failures.
        return;
      }
    }
  };
  int oldSeen = 0, newSeen = 0;
  killAtRandom(
      [&] {
        writeCatalog(rig.files, "SRC", catalog("TITLE", 2, source));
        writeCatalog(rig.files, "TGT", catalog("NAME", 3, target));
        rig.files.remove("NEW.SET");
        rig.files.remove("NEW.DAT");
      },
      [&](App& a) {
        // Into the existing target, then into a new one.
        for (const char* to : {"TGT", "NEW"}) {
          rig.console.key(kEscKey).type("SRC").key(kEnterKey);
          rig.console.key(kEscKey).type(to).key(kEnterKey).key(kF6Key);
          runCatalogUtility(a, kCopySource);
        }
      },
      [&](int round) {
        std::string after = rig.readFile("TGT.DAT");
        auto back = readEntries(after);
        if (back.count == targetCount) {
          ++oldSeen;
          // Only the original length is compared, because a kill during the copy may leave
          // appended bytes that the old count does not cover.
          EXPECT_EQ(after.substr(0, targetFile.size()), targetFile) << round;
        } else {
          ++newSeen;
          EXPECT_EQ(back.count, targetCount + sourceCount) << round;
          checkEntries(after, targetCount, targetCount + sourceCount, round);
        }
        if (rig.fileExists("NEW.DAT")) {
          std::string made = rig.readFile("NEW.DAT");
          auto n = readEntries(made);
          EXPECT_EQ(n.count, sourceCount) << round << ": a new catalog is whole or absent";
          EXPECT_EQ(n.length, layout());
          checkEntries(made, 0, sourceCount, round);
          // An entries file without its format file would be half a catalog, so the format file
          // must be in place by the time NEW.DAT appears.
          EXPECT_TRUE(rig.fileExists("NEW.SET"));
        }
        if (round < 0) {
          EXPECT_TRUE(rig.fileExists("NEW.DAT"));
        }
      });
  std::printf("kills left %d targets before and %d after the copy\n", oldSeen, newSeen);
}

}  // namespace
}  // namespace vlm::utilities
