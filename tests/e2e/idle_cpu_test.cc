// A program waiting for input must block, not poll: idle, it uses next to no CPU.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

// User plus system CPU time of a process, in clock ticks, from /proc/<pid>/stat.
long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces; the fields after it are space-separated.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  // Fields 3..: state, ppid, ..., utime is field 14 and stime field 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::strtol(field.c_str(), nullptr, 10);
    if (i == 15) stime = std::strtol(field.c_str(), nullptr, 10);
  }
  return utime + stime;
}

// Waits until the program has done what its start left to do: no CPU used for a quarter of a
// second. A loaded machine may still be running it after its screen is drawn.
bool quiet(TerminalSession& s) {
  long last = cpuTicks(s.pid());
  for (int i = 0; i < 120; ++i) {
    s.pump(250);
    long now = cpuTicks(s.pid());
    if (now == last) return true;
    last = now;
  }
  return false;
}

TEST(IdleCpu, WaitingForAKeyUsesAlmostNoCpu) {
  SessionOptions o;
  o.program = binary("console_demo");
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(1, 2, "Console demo")) << s.screenDump();
  ASSERT_TRUE(quiet(s));
  long before = cpuTicks(s.pid());
  ASSERT_GE(before, 0);
  s.pump(3000);
  long after = cpuTicks(s.pid());
  double seconds = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
  EXPECT_LT(seconds, 0.05 * 3.0) << "CPU seconds used while idle for 3 s";
  EXPECT_TRUE(s.running());
  s.sendKeys("q");
  EXPECT_EQ(s.waitForExit(), 0);
}

// VLM itself on its main screen, over the sample catalog, waiting for the user.
TEST(IdleCpu, VlmOnItsMainScreenUsesAlmostNoCpu) {
  ScratchDir dir;
  for (const char* f : {"PELLMONT.HLP", "CATALOG.SET", "CATALOG.DAT", "CATALOG.MEM", "CATALOG.MCR",
                        "CATALO01.NDX"}) {
    ASSERT_TRUE(dir.copySupportFile(f)) << f;
  }
  SessionOptions o = programIn(dir);
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();
  ASSERT_TRUE(quiet(s));
  long before = cpuTicks(s.pid());
  ASSERT_GE(before, 0);
  s.pump(5000);
  long after = cpuTicks(s.pid());
  double seconds = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
  EXPECT_LT(seconds, 0.05 * 5.0) << "CPU seconds used while idle for 5 s";
  EXPECT_TRUE(s.running());
}

// VLM paused on an entry a global search found, waiting for F2: the walk waits, it does not
// run on in the key loop.
TEST(IdleCpu, VlmPausedOnAFoundEntryUsesAlmostNoCpu) {
  ScratchDir dir;
  for (const char* f : {"PELLMONT.HLP", "CATALOG.SET", "CATALOG.DAT", "CATALOG.MEM", "CATALOG.MCR",
                        "CATALO01.NDX"}) {
    ASSERT_TRUE(dir.copySupportFile(f)) << f;
  }
  SessionOptions o = programIn(dir);
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();
  s.sendKeys(keys::alt('s'));
  ASSERT_TRUE(s.waitForTextAnywhere("Global search")) << s.screenDump();
  s.sendKeys("G");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(10, 10, "Enter search criteria: ")) << s.screenDump();
  s.sendKeys("Harbour");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(3, 16, "Harbour Lights at Midnight")) << s.screenDump();
  ASSERT_TRUE(quiet(s));
  long before = cpuTicks(s.pid());
  ASSERT_GE(before, 0);
  s.pump(3000);
  long after = cpuTicks(s.pid());
  double seconds = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
  EXPECT_LT(seconds, 0.05 * 3.0) << "CPU seconds used while paused for 3 s";
  EXPECT_EQ(s.textAt(3, 16, 26), "Harbour Lights at Midnight") << "still on the entry found";
}

}  // namespace
}  // namespace vlm::e2e
