#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/fault.h"

namespace vlm::platform {

namespace {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override { closeFile(); }
  bool ready() override { return openFile(); }
  bool write(std::string_view bytes) override {
    if (!openFile()) return false;
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t r = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (r < 0) {
        if (errno == EINTR) continue;
        closeFile();
        return false;
      }
      done += static_cast<size_t>(r);
    }
    return true;
  }
  void flush() override { closeFile(); }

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

// Pipes into a command the user configured; running it is the point, so it goes to sh -c.
class PipePrinter : public Printer {
 public:
  explicit PipePrinter(std::string command) : command_(std::move(command)) {}
  ~PipePrinter() override { finish(); }
  bool ready() override { return start(); }
  bool write(std::string_view bytes) override {
    if (!start()) return false;
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t r = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (r < 0) {
        if (errno == EINTR) continue;
        finish();
        return false;
      }
      done += static_cast<size_t>(r);
    }
    return true;
  }
  void flush() override { finish(); }

 private:
  bool start() {
    if (fd_ >= 0) return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      return false;
    }
    if (pid == 0) {
      ::dup2(fds[0], 0);
      int devnull = ::open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
      }
      ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[0]);
    fd_ = fds[1];
    pid_ = pid;
    ::signal(SIGPIPE, SIG_IGN);
    return true;
  }
  void finish() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ > 0) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
    pid_ = -1;
  }
  std::string command_;
  int fd_ = -1;
  pid_t pid_ = -1;
};

}  // namespace

std::unique_ptr<Printer> makeFilePrinter(std::string hostPath) {
  return std::make_unique<FilePrinter>(std::move(hostPath));
}

std::unique_ptr<Printer> makePipePrinter(std::string command) {
  return std::make_unique<PipePrinter>(std::move(command));
}

std::unique_ptr<Printer> printerFromEnvironment() {
  const char* v = std::getenv("VLM_PRINTER");
  std::string setting = v != nullptr ? v : "";
  if (setting.empty()) return makeFilePrinter("PRINTER.TXT");
  if (setting[0] == '|') return makePipePrinter(setting.substr(1));
  return makeFilePrinter(setting);
}

void printOrFault(Printer& printer, std::string_view bytes) {
  if (!printer.write(bytes)) raiseFault(kOutOfPaper, "printer write failed");
}

}  // namespace vlm::platform
