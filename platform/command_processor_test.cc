/*
 * Runs a table of small programs through HostCommandProcessor::runCollecting and compares the exit
 * status and the collected text with the expected ones, on a headless console that counts
 * suspensions.
 */
#include "platform/command_processor.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/headless/headless_console.h"

namespace vlm::platform {
namespace {

namespace fs = std::filesystem;

TEST(CommandProcessor, RunCollectingGivesTheStatusAndTheOutput) {
  std::string tmpl = (fs::temp_directory_path() / "vlm-run-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  // pwd may print a path with its symbolic links resolved, so the expected text is built from the
  // resolved one.
  std::string folder = fs::canonical(tmpl).string();
  HeadlessConsole console;
  HostCommandProcessor commands(console);
  struct Case {
    const char* what;
    std::string folder;
    std::string program;
    std::vector<std::string> args;
    int status;
    std::string output;
  };
  // After the script of sh -c, the next argument becomes $0 ("x") and the one after it $1. A kill
  // by signal 9 reads as 128 + 9 = 137.
  const Case cases[] = {
      {"folder, both outputs, status",
       folder,
       "sh",
       {"-c", "pwd; echo words >&2; exit 3"},
       3,
       folder + "\nwords\n"},
      {"arguments stay arguments",
       "",
       "sh",
       {"-c", "echo \"$1\"", "x", "a & b; $HOME (c)"},
       0,
       "a & b; $HOME (c)\n"},
      {"no input to wait for", "", "cat", {}, 0, ""},
      {"killed", "", "sh", {"-c", "kill -9 $$"}, 137, ""},
      {"a program that is not there", "", "no-such-program-vlm", {}, -1, ""},
      {"a folder that is not there", folder + "/missing", "sh", {"-c", "exit 0"}, -1, ""},
  };
  for (const auto& c : cases) {
    // Old text must be gone afterwards even when nothing could be started.
    std::string out = "left over";
    EXPECT_EQ(commands.runCollecting(c.folder, c.program, c.args, out), c.status) << c.what;
    EXPECT_EQ(out, c.output) << c.what;
  }
  EXPECT_EQ(console.suspensions, 0) << "the console stays with the program";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vlm::platform
