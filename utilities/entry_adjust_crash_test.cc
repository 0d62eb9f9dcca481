// A catalog being adjusted is killed at random moments; after every kill the entries file
// must read back whole, in its old layout or in its new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "catalog/files/entries_header.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/entries_read_back.h"
#include "utilities/entry_adjust.h"

namespace vlm::utilities {
namespace {

constexpr int kEntries = 20000;

std::array<int, 22> oldLayout() {
  std::array<int, 22> l{};
  l[1] = 10;
  l[2] = 20;
  l[3] = 5;
  return l;
}

std::array<int, 22> newLayout() {
  std::array<int, 22> l{};
  l[1] = 4;
  l[2] = 20;
  l[3] = 30;
  l[7] = 2;
  return l;
}

Entry entryNumber(int n) {
  Entry e;
  e.status = kStatusActive;
  e.line[1] = fitText(std::to_string(n) + "ABCDEFGHIJ", 10);
  e.line[2] = fitText("SECOND LINE " + std::to_string(n), 20);
  e.line[3] = fitText("Z" + std::to_string(n % 1000), 5);
  e.next = n + 1;
  e.previous = n - 1;
  e.memo = n % 7;
  return e;
}

// Checks that the file holds all entries in one of the two layouts; returns 0 for the old
// one, 1 for the new one.
int checkWhole(const std::string& bytes) {
  auto back = readEntries(bytes);
  EXPECT_EQ(back.count, kEntries);
  bool isNew = back.length == newLayout();
  EXPECT_TRUE(isNew || back.length == oldLayout()) << "header in neither layout";
  EXPECT_EQ(back.recordLength, recordLengthFor(isNew ? newLayout() : oldLayout()));
  EXPECT_GE(back.entries.size(), static_cast<size_t>(kEntries));
  if (back.entries.size() < static_cast<size_t>(kEntries)) return isNew;
  auto layout = isNew ? newLayout() : oldLayout();
  for (int n = 1; n <= kEntries; ++n) {
    Entry want = entryNumber(n);
    const Entry& got = back.entries[static_cast<size_t>(n - 1)];
    for (int i = 1; i <= 21; ++i) {
      std::string w = fitText(want.line[static_cast<size_t>(i)], static_cast<size_t>(layout[i]));
      if (got.line[static_cast<size_t>(i)] != w) {
        ADD_FAILURE() << "entry " << n << " line " << i << ": [" << got.line[i] << "]";
        return isNew;
      }
    }
    if (got.status != 2 || got.next != want.next || got.previous != want.previous ||
        got.memo != want.memo) {
      ADD_FAILURE() << "entry " << n << " numbers";
      return isNew;
    }
  }
  return isNew;
}

AdjustJob job(const platform::HeadlessPlatform& rig) {
  AdjustJob j;
  j.dataPath = rig.path("BIG.DAT");
  j.workPath = rig.path(kWorkFileName);
  j.oldLength = oldLayout();
  j.oldRecordLength = recordLengthFor(oldLayout());
  j.newLength = newLayout();
  return j;
}

// Forks a child that adjusts the catalog and tells the parent (through a pipe) when it
// copies its first entry. Returns the child's id and the read end of the pipe.
pid_t startChild(const platform::HeadlessPlatform& rig, int* readEnd) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    AdjustJob j = job(rig);
    adjustEntries(j, [&](int32_t n, int32_t) {
      if (n == 1) {
        char b = 1;
        if (write(fds[1], &b, 1) != 1) _exit(3);
      }
      return true;
    });
    _exit(0);
  }
  close(fds[1]);
  *readEnd = fds[0];
  return pid;
}

void awaitFirstEntry(int readEnd) {
  char b = 0;
  ssize_t got = read(readEnd, &b, 1);
  close(readEnd);
  EXPECT_EQ(got, 1);
}

TEST(EntryAdjustCrash, KilledAtAnyMomentTheCatalogIsOldOrNewAndWhole) {
  platform::HeadlessPlatform rig;
  std::vector<Entry> entries;
  for (int n = 1; n <= kEntries; ++n) entries.push_back(entryNumber(n));
  const std::string original = entriesFileBytes(shapeOfLengths(oldLayout(), entries));
  std::vector<Entry> adjusted = entries;
  for (auto& e : adjusted) {
    for (int i = 1; i <= 21; ++i) e.line[i] = fitText(e.line[i], newLayout()[i]);
  }
  const std::string expected = entriesFileBytes(shapeOfLengths(newLayout(), adjusted));

  // One undisturbed run, to know how long an adjustment takes.
  rig.writeFile("BIG.DAT", original);
  int readEnd = 0;
  pid_t pid = startChild(rig, &readEnd);
  auto start = std::chrono::steady_clock::now();
  awaitFirstEntry(readEnd);
  int status = 0;
  waitpid(pid, &status, 0);
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(checkWhole(rig.readFile("BIG.DAT")), 1);
  ASSERT_EQ(rig.readFile("BIG.DAT"), expected) << "the new file, byte for byte";
  auto span = std::chrono::duration_cast<std::chrono::microseconds>(took).count();

  std::mt19937 random(20240607);
  std::uniform_int_distribution<long> moment(0, span + span / 5);
  int oldSeen = 0, newSeen = 0;
  for (int round = 0; round < 40 && !HasFailure(); ++round) {
    rig.writeFile("BIG.DAT", original);
    pid = startChild(rig, &readEnd);
    awaitFirstEntry(readEnd);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    std::string after = rig.readFile("BIG.DAT");
    if (after == original) {
      ++oldSeen;
    } else if (after == expected) {
      ++newSeen;
    } else {
      checkWhole(after);
      ADD_FAILURE() << "round " << round << ": the catalog is neither the old nor the new one";
    }
  }
  // Both outcomes normally occur; neither is required, as timing varies from machine to
  // machine.
  RecordProperty("old", oldSeen);
  RecordProperty("new", newSeen);
  std::printf("adjusting took %ld us; kills left %d old and %d new catalogs\n", span, oldSeen,
              newSeen);
}

}  // namespace
}  // namespace vlm::utilities
