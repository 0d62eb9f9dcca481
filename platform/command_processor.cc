/*
 * Starts other programs with fork and exec, waits for them and turns the way they ended into an
 * int. run() and shell() hand the terminal to the child: the console is suspended before
 * spawnAndWait() and resumed after it, whatever the result. runCollecting() leaves the console
 * alone and reads the child's output from one pipe and a start failure from a second. In run() and
 * runCollecting(), locate() picks the file to execute while argv[0] keeps the name the caller
 * gave.
 */
#include "platform/command_processor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

namespace vlm::platform {

std::string programFolder() {
  char buf[4096];
  // readlink adds no terminating null, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A processor that does not override this reports that nothing could be started, with output
// emptied.
int CommandProcessor::runCollecting(const std::string&, const std::string&,
                                    const std::vector<std::string>&, std::string& output,
                                    const GoingOn&) {
  output.clear();
  return -1;
}

namespace {

constexpr size_t kCollectedBytes = 64 * 1024;

int spawnAndWait(const std::string& file, const std::vector<std::string>& argv) {
  // execvp wants a null-terminated array of pointers. They point into argv's strings, and the
  // array is built before the fork so that the child allocates nothing.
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
  // A signal can interrupt the wait; giving up then would leave the child running or unreaped.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) {
    // The child leaves with 127 when execvp returns, so this code reads as a failed start.
    int code = WEXITSTATUS(status);
    return code == 127 ? -1 : code;
  }
  return -1;
}

// A name with a slash is taken as it stands. A bare name gives the executable regular file beside
// this program, or is returned unchanged for execvp to search on PATH.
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

namespace {

// A start-up file that teaches the shell the word the banner asks for: EXIT, in capitals,
// ends it as exit does. Bash reads it instead of ~/.bashrc (which it reads in turn), a
// POSIX shell through ENV (after the file ENV named before). Other shells start as usual.
class ExitAlias {
 public:
  // Failure at each step just returns with path_ empty and setEnv_ false: the shell then starts
  // without the alias and the destructor has nothing to undo.
  explicit ExitAlias(const std::string& shellPath) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so "bash" stays whole just as
    // "/bin/bash" is cut to "bash".
    std::string name = shellPath.substr(shellPath.rfind('/') + 1);
    bool bash = name == "bash";
    bool posix = name == "sh" || name == "dash" || name == "ksh" || name == "mksh";
    if (!bash && !posix) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string path =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vlm-shell-XXXXXX";
    // mkstemp creates the file and writes its real name over the X's, so path is the name to use
    // from here on.
    int fd = ::mkstemp(path.data());
    if (fd < 0) return;
    std::string text;
    if (bash) {
      text = "[ -f \"$HOME/.bashrc\" ] && . \"$HOME/.bashrc\"\n";
    } else if (const char* env = std::getenv("ENV"); env != nullptr && *env != '\0') {
      // Copied now because the setenv below may invalidate the pointer; the destructor restores
      // ENV from the copy.
      previousEnv_ = env;
      hadEnv_ = true;
      text = "[ -f \"" + previousEnv_ + "\" ] && . \"" + previousEnv_ + "\"\n";
    }
    text += "alias EXIT=exit\n";
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok) {
      ::unlink(path.c_str());
      return;
    }
    // Set after the whole text is written; from here the destructor owns the file and removes it.
    path_ = path;
    if (bash) {
      extraArgs_ = {"--rcfile", path_};
    } else {
      ::setenv("ENV", path_.c_str(), 1);
      setEnv_ = true;
    }
  }
  ~ExitAlias() {
    if (setEnv_) {
      if (hadEnv_) {
        ::setenv("ENV", previousEnv_.c_str(), 1);
      } else {
        ::unsetenv("ENV");
      }
    }
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  // A copy would remove the file and restore ENV a second time, perhaps while the shell still
  // needs them.
  ExitAlias(const ExitAlias&) = delete;
  ExitAlias& operator=(const ExitAlias&) = delete;
  const std::vector<std::string>& extraArgs() const { return extraArgs_; }

 private:
  std::string path_;
  std::vector<std::string> extraArgs_;
  std::string previousEnv_;
  bool hadEnv_ = false;
  bool setEnv_ = false;
};

}  // namespace

int HostCommandProcessor::shell(const std::string& banner) {
  const char* sh = std::getenv("SHELL");
  std::string shellPath = (sh != nullptr && *sh != '\0') ? sh : "/bin/sh";
  console_.suspend();
  // The terminal's own screen is back as it was before the program started: it is cleared
  // so that the banner and an empty line stand at its top, where the shell starts below.
  if (::isatty(STDOUT_FILENO)) std::fputs("\x1b[H\x1b[2J", stdout);
  std::fputs(banner.c_str(), stdout);
  std::fputs("\n\n", stdout);
  // The shell writes to the terminal directly, so text left in this buffer would show up after its
  // first output.
  std::fflush(stdout);
  int r;
  {
    // The alias must outlive the shell, which reads the file while it starts; the end of the block
    // removes the file and restores ENV before the console resumes.
    ExitAlias alias(shellPath);
    std::vector<std::string> argv{shellPath};
    argv.insert(argv.end(), alias.extraArgs().begin(), alias.extraArgs().end());
    r = spawnAndWait(shellPath, argv);
  }
  console_.resume();
  return r;
}

int HostCommandProcessor::runCollecting(const std::string& folder, const std::string& program,
                                        const std::vector<std::string>& args, std::string& output,
                                        const GoingOn& goingOn) {
  output.clear();
  std::string file = locate(program);
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> ptrs;
  for (auto& a : argv) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);

  // One pipe carries the child's output, the other the reason exec failed (it closes
  // unused when exec succeeds).
  int out[2];
  int report[2];
  // Close-on-exec keeps both pipes out of the new program; the copies dup2 makes as descriptors 0,
  // 1 and 2 do not carry the flag and stay open.
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return -1;
  }
  int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    if (input >= 0) ::dup2(input, 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    int err = 0;
    // The folder is changed before exec, so a program given by a relative path with a slash is
    // looked up from there.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
      err = errno;
    } else {
      ::execvp(file.c_str(), ptrs.data());
      err = errno;
    }
    ssize_t w = ::write(report[1], &err, sizeof err);
    (void)w;
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(report[1]);
  if (input >= 0) ::close(input);
  if (pid < 0) {
    ::close(out[0]);
    ::close(report[0]);
    return -1;
  }

  // The output is read as it comes; goingOn is asked between reads, and at least every
  // kGoingOnMs while the program says nothing. A program told to end gets SIGTERM once.
  char buf[4096];
  bool ended = false;
  auto asked = std::chrono::steady_clock::now();
  for (;;) {
    // Without goingOn there is nothing to ask, and the loop simply blocks in read.
    if (goingOn) {
      pollfd pfd{out[0], POLLIN, 0};
      int ready = ::poll(&pfd, 1, kGoingOnMs);
      auto now = std::chrono::steady_clock::now();
      // Elapsed time decides, not the poll timeout: a program that writes steadily makes poll
      // return at once and would otherwise never let goingOn be asked.
      if (now - asked >= std::chrono::milliseconds(kGoingOnMs)) {
        asked = now;
        if (!ended && !goingOn()) {
          ::kill(pid, SIGTERM);
          ended = true;
        }
      }
      if (ready <= 0) continue;
    }
    ssize_t r = ::read(out[0], buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    // read gives 0 once every holder of the write end has closed it, which is why the parent
    // closed its own copy after the fork.
    if (r <= 0) break;
    output.append(buf, static_cast<size_t>(r));
    // Trimming waits until more than 128 KB has gathered, so that the tail is not moved on each
    // read: 135168 bytes lose 69632 and keep 65536. The cut after the loop brings the rest down to
    // 64 KB.
    if (output.size() > 2 * kCollectedBytes) output.erase(0, output.size() - kCollectedBytes);
  }
  ::close(out[0]);
  if (output.size() > kCollectedBytes) output.erase(0, output.size() - kCollectedBytes);

  int err = 0;
  ssize_t got;
  do {
    // Reads end of file when exec succeeded, since that closed the child's write end, or the errno
    // the child sent.
    got = ::read(report[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A whole errno arrived, so chdir or execvp failed. This pipe tells that apart from a program
  // that itself exits with 127, which is returned as 127.
  if (got == static_cast<ssize_t>(sizeof err)) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A program ended by SIGTERM, signal 15, gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace vlm::platform
