// The distribution end to end: `make dist` and `make install DESTDIR=...` typed as the
// README gives them in the project's root, VLMSETUP installing from the distribution folder
// into a folder mapped as a drive, VLM starting there on the sample catalog; and VLMMAN
// printing a small manual to a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

namespace fs = std::filesystem;

// The project's root as the README's make commands see it: a copy of the Makefile and of
// the folders its targets use, whose `build` is the build these tests belong to. That
// build is done, so a `cmake` put first on PATH leaves out configuring and building and
// hands every other use (installing) to the real one; everything else runs as typed.
// Nothing of the source tree changes, and no binary is built again under the other tests.
class ProjectRoot {
 public:
  explicit ProjectRoot(const ScratchDir& dir) : root_(dir.pathOf("project")) {
    fs::path source(VLM_SOURCE_ROOT);
    fs::create_directories(root_);
    fs::copy_file(source / "Makefile", root_ + "/Makefile");
    for (const char* folder : {"tools", "support", "installer"}) {
      fs::copy(source / folder, root_ + "/" + folder, fs::copy_options::recursive);
    }
    fs::path build = fs::path(binary("VLM")).parent_path().parent_path();
    fs::create_directory_symlink(build, root_ + "/build");

    std::string stubs = dir.pathOf("stubs");
    fs::create_directories(stubs);
    std::string real = findOnPath("cmake");
    std::ofstream(stubs + "/cmake")
        << "#!/bin/sh\n"
        << "case \"$1\" in --install) exec '" << real << "' \"$@\" ;; esac\n"
        << "exit 0\n";
    fs::permissions(stubs + "/cmake", fs::perms::owner_all);
    path_ = stubs + ":" + std::getenv("PATH");
    log_ = dir.pathOf("make.log");
  }

  // Runs a command line in the root; its exit status. What it printed is in output().
  int run(const std::string& command) const {
    std::string line =
        "cd '" + root_ + "' && PATH='" + path_ + "' " + command + " > '" + log_ + "' 2>&1";
    return std::system(line.c_str());
  }
  std::string output() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string pathOf(const std::string& name) const { return root_ + "/" + name; }

 private:
  static std::string findOnPath(const std::string& program) {
    std::string path = std::getenv("PATH");
    for (size_t start = 0; start <= path.size();) {
      size_t end = path.find(':', start);
      if (end == std::string::npos) end = path.size();
      fs::path candidate = fs::path(path.substr(start, end - start)) / program;
      if (fs::exists(candidate)) return candidate.string();
      start = end + 1;
    }
    return program;
  }

  std::string root_;
  std::string path_;
  std::string log_;
};

TEST(MakeInstall, PutsEveryFileWhereTheReadmeSays) {
  ScratchDir dir;
  ProjectRoot project(dir);
  std::string stage = dir.pathOf("stage");
  ASSERT_EQ(project.run("make install DESTDIR=" + stage), 0) << project.output();
  for (const char* f : {"bin/VLM", "bin/VLMOVL", "bin/VLMMAN", "bin/VLMSETUP", "bin/VLMCSV"}) {
    fs::path p = stage + "/usr/local/" + f;
    EXPECT_TRUE(fs::is_regular_file(p)) << f;
    EXPECT_NE(fs::status(p).permissions() & fs::perms::owner_exec, fs::perms::none) << f;
  }
  for (const char* f : {"PELLMONT.HLP", "CATALOG.SET", "CATALOG.DAT", "VLM.DOC", "ORDER.FRM"}) {
    EXPECT_TRUE(fs::is_regular_file(stage + "/usr/local/share/kivora/" + f)) << f;
  }
}

TEST(VlmSetup, InstallsFromTheDistributionAndVlmStartsThere) {
  ScratchDir dir;
  ProjectRoot project(dir);
  ASSERT_EQ(project.run("make dist"), 0) << project.output();
  std::string dist = project.pathOf("build/dist");
  for (const char* f : {"VLMSETUP", "QZT01XP.BAT", "KIVORA", "VLM-DOC", "PELLMONT.HLP"}) {
    EXPECT_TRUE(fs::exists(dist + "/" + f)) << f;
  }
  EXPECT_TRUE(fs::exists(project.pathOf("build/dist.tar.gz")));
  fs::create_directories(dir.pathOf("disk"));

  SessionOptions o;
  o.program = dist + "/VLMSETUP";
  o.workDir = dist;
  o.env["VLM_DRIVE_E"] = dir.pathOf("disk");
  o.env["VLM_DRIVE_C"] = "";  // C: is the root of this machine
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForTextAnywhere("Push any key (or ESC to exit)...")) << s.screenDump();
  s.sendKeys(" ");
  ASSERT_TRUE(s.waitForTextAnywhere("software on (A to E):")) << s.screenDump();
  s.sendKeys("e");
  ASSERT_TRUE(s.waitForTextAnywhere("Enter directory:")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  // C: is the root of this machine: no CONFIG.SYS question.
  ASSERT_TRUE(
      s.waitForTextAnywhere("The FILES setting of CONFIG.SYS is not needed on this system."))
      << s.screenDump();
  ASSERT_TRUE(s.waitForTextAnywhere("Is the above correct (Y/N)?")) << s.screenDump();
  EXPECT_FALSE(s.find("check for a CONFIG.SYS")) << s.screenDump();
  s.sendKeys("y");
  ASSERT_TRUE(s.waitForTextAnywhere("INSTALLATION COMPLETE.  To start the software, type"))
      << s.screenDump();
  EXPECT_TRUE(s.waitForTextAnywhere(" Kivora (VLM) - Installation Utility ")) << s.screenDump();
  // The command the closing text gives, on the rows after it.
  std::string command;
  for (int row = s.rowWith("INSTALLATION COMPLETE.") + 1; row <= 15; ++row) {
    std::string text = s.textAt(row, 10, 62);
    size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) break;
    command += text.substr(2, end - 1);
  }
  EXPECT_EQ(command, "cd " + dir.pathOf("disk/VLM") + " && ./VLM");
  s.sendKeys(" ");
  EXPECT_EQ(s.waitForExit(), 0);

  std::string target = dir.pathOf("disk/VLM");
  for (const char* f : {"VLM", "VLMOVL", "VLMMAN", "VLMCSV", "PELLMONT.HLP", "CATALOG.SET",
                        "CATALOG.DAT", "VLM.DOC", "ORDER.FRM"}) {
    EXPECT_TRUE(fs::exists(target + "/" + f)) << f;
  }

  // The command, typed in another folder, starts VLM on the sample catalog.
  SessionOptions v;
  v.program = "/bin/sh";
  v.args = {"-c", command};
  v.workDir = dir.path();
  TerminalSession vlm(v);
  ASSERT_TRUE(vlm.started()) << vlm.error();
  EXPECT_TRUE(vlm.waitForText(3, 1, "TITLE")) << vlm.screenDump();
}

TEST(VlmMan, EscAtThePromptPrintsNothingAndAKeyPrintsFormAndManual) {
  ScratchDir dir;
  ASSERT_TRUE(dir.write("ORDER.FRM", "Order form\r\n"));
  ASSERT_TRUE(dir.write("VLM.DOC", "Line one\r\nLine two\r\n"));
  SessionOptions o = programIn(dir, "VLMMAN");
  o.env["VLM_PRINTER"] = dir.pathOf("printed.txt");
  {
    TerminalSession s(o);
    ASSERT_TRUE(s.started()) << s.error();
    ASSERT_TRUE(s.waitForTextAnywhere("Push any key to print manual, ESC to exit:"))
        << s.screenDump();
    s.sendKeys(keys::kEsc);
    EXPECT_EQ(s.waitForExit(), 0);
    EXPECT_EQ(dir.read("printed.txt"), "");
  }
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForTextAnywhere("Push any key to print manual, ESC to exit:"));
  s.sendKeys(" ");
  ASSERT_TRUE(s.waitForText(25, 1, "Manual printing is complete.")) << s.screenDump();
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_EQ(dir.read("printed.txt"), "Order form\r\n\f\r\nLine one\r\nLine two\r\n");
}

}  // namespace
}  // namespace vlm::e2e
