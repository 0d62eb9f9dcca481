#include "platform/command_processor.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

namespace vlm::platform {

std::string programFolder() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

namespace {

int spawnAndWait(const std::string& file, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::execvp(file.c_str(), args.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) {
    int code = WEXITSTATUS(status);
    return code == 127 ? -1 : code;
  }
  return -1;
}

std::string locate(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  std::string beside = programFolder() + "/" + program;
  struct stat st {};
  if (::stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111)) {
    return beside;
  }
  return program;
}

}  // namespace

int HostCommandProcessor::run(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  console_.suspend();
  int r = spawnAndWait(locate(program), argv);
  console_.resume();
  return r;
}

int HostCommandProcessor::shell(const std::string& banner) {
  const char* sh = std::getenv("SHELL");
  std::string shellPath = (sh != nullptr && *sh != '\0') ? sh : "/bin/sh";
  console_.suspend();
  // The terminal's own screen is back as it was before the program started: it is cleared
  // so that the banner and an empty line stand at its top, where the shell starts below.
  if (::isatty(STDOUT_FILENO)) std::fputs("\x1b[H\x1b[2J", stdout);
  std::fputs(banner.c_str(), stdout);
  std::fputs("\n\n", stdout);
  std::fflush(stdout);
  int r = spawnAndWait(shellPath, {shellPath});
  console_.resume();
  return r;
}

}  // namespace vlm::platform
