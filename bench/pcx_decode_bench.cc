// Decoding speed of the picture viewer: the 640 x 480 16-colour picture, decoded into the
// emulated card and scanned out to RGB many times, against netpbm's pcxtoppm turning the
// same file into a PPM in the same run. pcxtoppm's time includes starting a process; the
// time of starting one that does nothing is printed beside it.
//
// Then the whole processes: VLMOVL showing the file in a pseudo-terminal and writing the
// PPM (VLM_GRAPHICS), a key sent at once so it ends as soon as the picture is up, against
// pcxtoppm writing the same PPM to a file.
//
// Usage: pcx_decode_bench [file.pcx] [runs]. Exit status 1 when the viewer is slower.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics/graphics_adapter.h"
#include "viewer/display_picture.h"
#include "viewer/picture_source.h"
#include "viewer/viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double perRun(const std::string& command, int runs) {
  const auto t = Clock::now();
  for (int i = 0; i < runs; ++i) {
    if (std::system(command.c_str()) != 0) return -1;
  }
  return msSince(t) / runs;
}

// One run of VLMOVL in a pseudo-terminal of 80 x 25; milliseconds until it has ended, or -1.
double viewerProcessMs(const std::string& file, const std::string& ppm) {
  const auto t = Clock::now();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return -1;
  if (pid == 0) {
    setenv("VLM_GRAPHICS", ppm.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    execl(VLMOVL_PATH, "VLMOVL", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (write(master, " ", 1) != 1) return -1;
  char buffer[65536];
  while (read(master, buffer, sizeof buffer) > 0) {
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return msSince(t);
}

// One run of pcxtoppm started the same way, without a shell, its output in the file.
double toolProcessMs(const std::string& file, const std::string& ppm) {
  const auto t = Clock::now();
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    FILE* out = std::freopen(ppm.c_str(), "wb", stdout);
    FILE* err = std::freopen("/dev/null", "wb", stderr);
    if (out == nullptr || err == nullptr) _exit(127);
    execlp("pcxtoppm", "pcxtoppm", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return msSince(t);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file =
      argc > 1 ? argv[1] : std::string(VLM_TEST_DATA) + "/pcx/vga16_640x480_np.pcx";
  const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
  if (runs < 1) return 2;

  vlm::platform::GraphicsAdapter card;
  size_t checksum = 0;
  const auto t = Clock::now();
  for (int i = 0; i < runs; ++i) {
    const int code = vlm::viewer::setUpScreen(8, card);
    vlm::viewer::FilePictureSource source;
    if (!source.open(file) || vlm::viewer::displayPicture(source, 0, 0, 0, code, card) !=
                                  vlm::viewer::PictureResult::kShown) {
      std::fprintf(stderr, "cannot decode %s\n", file.c_str());
      return 2;
    }
    checksum += card.scanOut().pixels[static_cast<size_t>(i) % 1000];
  }
  const double viewerMs = msSince(t) / runs;

  const int toolRuns = runs < 50 ? runs : 50;
  const double pcxtoppmMs = perRun("pcxtoppm '" + file + "' > /dev/null 2>&1", toolRuns);
  const double startMs = perRun("true", toolRuns);

  std::printf("viewer decode + scan-out: %8.3f ms per picture (%d runs, check %zu)\n", viewerMs,
              runs, checksum);
  if (pcxtoppmMs < 0) {
    std::printf("pcxtoppm: not available\n");
    return 0;
  }
  std::printf("pcxtoppm:                 %8.3f ms per picture (%d runs)\n", pcxtoppmMs, toolRuns);
  std::printf("process start alone:      %8.3f ms\n", startMs);
  bool ok = viewerMs <= pcxtoppmMs;
  std::printf("%s: the viewer is %.1f times as fast as pcxtoppm\n", ok ? "PASS" : "FAIL",
              pcxtoppmMs / viewerMs);

  // Whole processes, both writing a PPM file beside the picture.
  const std::string folder = "/tmp";
  const std::string ppm = folder + "/pcx_decode_bench_" + std::to_string(getpid()) + ".ppm";
  double viewerProcess = 0;
  for (int i = 0; i < toolRuns; ++i) {
    double ms = viewerProcessMs(file, ppm);
    if (ms < 0) {
      std::printf("VLMOVL: could not be run\n");
      return 2;
    }
    viewerProcess += ms / toolRuns;
  }
  double toolProcess = 0;
  for (int i = 0; i < toolRuns; ++i) toolProcess += toolProcessMs(file, ppm) / toolRuns;
  std::remove(ppm.c_str());
  const bool wholeOk = viewerProcess <= toolProcess;
  std::printf("VLMOVL whole process:     %8.3f ms (%d runs)\n", viewerProcess, toolRuns);
  std::printf("pcxtoppm whole process:   %8.3f ms\n", toolProcess);
  std::printf("%s: VLMOVL takes %.2f times pcxtoppm's time\n", wholeOk ? "PASS" : "FAIL",
              viewerProcess / toolProcess);
  return ok && wholeOk ? 0 : 1;
}
