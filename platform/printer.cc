#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vlm::platform {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t r = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(r);
  }
  return true;
}

// Waits for a child; true when it exited with status 0.
bool reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts argv with its standard input on a new pipe (and its output on `out`, or
// /dev/null); *fd receives the pipe's writing end. Returns the child's pid, or -1.
pid_t spawnWithPipe(const std::vector<std::string>& argv, int* fd, int out = -1) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    ::dup2(fds[0], 0);
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(out >= 0 ? out : devnull, 1);
    if (devnull >= 0) ::dup2(devnull, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[0]);
  *fd = fds[1];
  // A print command that ends early must not end the program: its pipe then reports EPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  return pid;
}

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override { closeFile(); }
  bool ready() override { return openFile(); }
  bool write(std::string_view bytes) override {
    if (!openFile()) return false;
    if (writeAll(fd_, bytes)) return true;
    closeFile();
    return false;
  }
  bool flush() override {
    closeFile();
    return true;
  }
  std::string describe() override { return path_; }

 private:
  bool openFile() {
    if (fd_ >= 0) return true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return fd_ >= 0;
  }
  void closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  std::string path_;
  int fd_ = -1;
};

// Each job is piped into one run of a print command. The job's bytes are kept until the
// command has exited with success, so a job that failed (the command gone half way, or
// exiting with an error) is sent whole again by the retry.
class CommandPrinter : public Printer {
 public:
  CommandPrinter(std::vector<std::string> argv, std::string label)
      : argv_(std::move(argv)), label_(std::move(label)) {}
  ~CommandPrinter() override {
    if (fd_ >= 0) flush();
  }
  bool ready() override { return true; }
  bool write(std::string_view bytes) override {
    if (!start() || !writeAll(fd_, bytes)) {
      stop();
      broken_ = true;
      return false;
    }
    broken_ = false;
    job_.append(bytes);
    return true;
  }
  bool flush() override {
    if (broken_) {
      // Output the job lost and nobody sent again: the job cannot print as it was meant.
      stop();
      job_.clear();
      broken_ = false;
      return false;
    }
    if (fd_ < 0 && job_.empty()) return true;
    if (!start()) return false;
    if (stop()) {
      job_.clear();
      return true;
    }
    return false;
  }
  std::string describe() override { return label_; }

 private:
  // Starts the command for the job; a job started before and not printed is sent first.
  bool start() {
    if (fd_ >= 0) return true;
    pid_ = spawnWithPipe(argv_, &fd_);
    if (pid_ < 0) return false;
    if (!job_.empty() && !writeAll(fd_, job_)) {
      stop();
      return false;
    }
    return true;
  }
  // Closes the pipe and waits for the command; true when it printed.
  bool stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bool ok = pid_ > 0 && reap(pid_);
    pid_ = -1;
    return ok;
  }
  std::vector<std::string> argv_;
  std::string label_;
  std::string job_;
  bool broken_ = false;  // the last write did not go through
  int fd_ = -1;
  pid_t pid_ = -1;
};

// The default printer: looked for the first time it is used.
class DefaultPrinter : public Printer {
 public:
  bool ready() override { return printer().ready(); }
  bool write(std::string_view bytes) override { return printer().write(bytes); }
  bool flush() override { return printer().flush(); }
  std::string describe() override { return printer().describe(); }

 private:
  Printer& printer() {
    if (!chosen_) {
      std::string name = defaultCupsPrinter();
      if (name.empty()) {
        chosen_ = makeFilePrinter("PRINTER.TXT");
      } else {
        chosen_ = makeCommandPrinter({"lp", "-s", "-d", name}, "CUPS printer " + name);
      }
    }
    return *chosen_;
  }
  std::unique_ptr<Printer> chosen_;
};

}  // namespace

std::unique_ptr<Printer> makeFilePrinter(std::string hostPath) {
  return std::make_unique<FilePrinter>(std::move(hostPath));
}

std::unique_ptr<Printer> makeCommandPrinter(std::vector<std::string> argv, std::string label) {
  return std::make_unique<CommandPrinter>(std::move(argv), std::move(label));
}

std::unique_ptr<Printer> makePipePrinter(std::string command) {
  return makeCommandPrinter({"/bin/sh", "-c", command}, "|" + command);
}

std::string defaultCupsPrinter() {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  int in = -1;
  pid_t pid = spawnWithPipe({"lpstat", "-d"}, &in, out[1]);
  ::close(out[1]);
  if (pid < 0) {
    ::close(out[0]);
    return {};
  }
  ::close(in);
  std::string text;
  char buf[512];
  for (;;) {
    ssize_t r = ::read(out[0], buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    text.append(buf, static_cast<size_t>(r));
  }
  ::close(out[0]);
  if (!reap(pid)) return {};
  // "system default destination: office"
  size_t colon = text.find(':');
  if (text.rfind("system default destination", 0) != 0 || colon == std::string::npos) return {};
  std::string name = text.substr(colon + 1);
  name.erase(0, name.find_first_not_of(" \t"));
  name.erase(name.find_last_not_of(" \t\r\n") + 1);
  if (name.find_first_of(" \t\r\n") != std::string::npos) return {};
  return name;
}

std::unique_ptr<Printer> printerFromEnvironment() {
  const char* v = std::getenv("VLM_PRINTER");
  std::string setting = v != nullptr ? v : "";
  if (setting.empty()) return std::make_unique<DefaultPrinter>();
  if (setting[0] == '|') return makePipePrinter(setting.substr(1));
  return makeFilePrinter(setting);
}

}  // namespace vlm::platform
