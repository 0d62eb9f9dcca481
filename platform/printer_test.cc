/*
 * Runs the printers against real child processes, with small shell scripts standing in for the
 * print programs. The tests follow a job from write() to flush() and check that one job is one run
 * of the command, that a failed job is sent again, and that a lost one is not reported as printed.
 * The last test covers how the default printer is chosen. Output is collected in files of the
 * rig's temporary folder and read back with slurp().
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless_platform.h"

namespace vlm::platform {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void script(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
}

// Puts a folder of stand-in programs first on PATH for the life of the object.
struct FakePrograms {
  explicit FakePrograms(const std::string& folder) : folder_(folder) {
    const char* p = std::getenv("PATH");
    old_ = p ? p : "";
    ::setenv("PATH", (folder + ":" + old_).c_str(), 1);
    ::unsetenv("VLM_PRINTER");
  }
  ~FakePrograms() { ::setenv("PATH", old_.c_str(), 1); }
  std::string folder_, old_;
};

TEST(Printer, EachJobIsOneRunOfThePrintCommand) {
  HeadlessPlatform rig;
  std::string out = rig.path("out");
  // cat ends when the job's pipe is closed, so each |END marks the end of one run.
  auto p = makePipePrinter("{ cat; echo '|END'; } >> '" + out + "'");
  EXPECT_TRUE(p->write("LINE 1\r\n"));
  EXPECT_TRUE(p->write("LINE 2\r\n"));
  EXPECT_TRUE(p->flush());
  EXPECT_TRUE(p->write("JOB 2\r\n"));
  EXPECT_TRUE(p->flush());
  // With no command running and no bytes kept, flush() returns true without starting a process.
  EXPECT_TRUE(p->flush()) << "an empty job prints nothing";
  EXPECT_EQ(slurp(out), "LINE 1\r\nLINE 2\r\n|END\nJOB 2\r\n|END\n");
}

TEST(Printer, AFailedJobIsKeptAndSentWholeByTheNextEnd) {
  HeadlessPlatform rig;
  std::string out = rig.path("out"), flag = rig.path("flag");
  // Fails the first time (as a stopped queue would), prints the second.
  auto p = makePipePrinter("if [ -e '" + flag + "' ]; then cat >> '" + out + "'; else touch '" +
                           flag + "'; cat > /dev/null; exit 1; fi");
  EXPECT_TRUE(p->write("A\r\n"));
  EXPECT_TRUE(p->write("B\r\n"));
  // The command reads all its input before exit 1, so both writes succeed and the failure shows
  // only in the exit status.
  EXPECT_FALSE(p->flush());
  // The output file does not exist yet; slurp() gives an empty string for it.
  EXPECT_EQ(slurp(out), "");
  // This flush() starts a second run, and start() sends it the kept bytes of both writes.
  EXPECT_TRUE(p->flush());
  EXPECT_EQ(slurp(out), "A\r\nB\r\n");
}

TEST(Printer, ACommandThatIsGoneIsNeverReportedAsPrinted) {
  auto p = makePipePrinter("exit 1");
  // 1 MiB is more than a Linux pipe holds by default, so the write cannot end up wholly in the
  // pipe of a command that never reads.
  std::string big(1 << 20, 'x');
  bool written = p->write(big);
  bool printed = p->flush();
  EXPECT_FALSE(written && printed);
  EXPECT_FALSE(printed);
}

TEST(Printer, TheDefaultIsTheCupsPrinterLpstatNamesElsePrinterTxt) {
  HeadlessPlatform rig;
  std::string bin = rig.path("bin");
  ::mkdir(bin.c_str(), 0755);
  // Declared after the rig, so PATH is restored before the rig goes away.
  FakePrograms fake(bin);
  std::string args = rig.path("lp.args"), data = rig.path("lp.data");
  script(bin + "/lpstat", "echo 'system default destination: office'");
  script(bin + "/lp", "echo \"$@\" > '" + args + "'; cat > '" + data + "'");
  EXPECT_EQ(defaultCupsPrinter(), "office");
  auto p = printerFromEnvironment();
  EXPECT_EQ(p->describe(), "CUPS printer office");
  EXPECT_TRUE(p->write("REPORT\r\n\f\r\n"));
  EXPECT_TRUE(p->flush());
  EXPECT_EQ(slurp(args), "-s -d office\n");
  EXPECT_EQ(slurp(data), "REPORT\r\n\f\r\n");

  // A name that is not one word is not taken; no default at all gives PRINTER.TXT.
  script(bin + "/lpstat", "echo 'system default destination: a; rm -rf x'");
  EXPECT_EQ(defaultCupsPrinter(), "");
  script(bin + "/lpstat", "echo 'no system default destination'");
  EXPECT_EQ(defaultCupsPrinter(), "");
  auto q = printerFromEnvironment();
  EXPECT_EQ(q->describe(), "PRINTER.TXT");
  EXPECT_TRUE(q->write("X\r\n"));
  EXPECT_TRUE(q->flush());
  // The printer opens a relative path, which lands in the rig's folder because the rig made it
  // current.
  EXPECT_EQ(rig.readFile("PRINTER.TXT"), "X\r\n");
}

}  // namespace
}  // namespace vlm::platform
