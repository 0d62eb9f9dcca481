// Decoding speed of the picture viewer: the 640 x 480 16-colour picture, decoded into the
// emulated card and scanned out to RGB many times, against netpbm's pcxtoppm turning the
// same file into a PPM in the same run. pcxtoppm's time includes starting a process; the
// time of starting one that does nothing is printed beside it.
//
// Then the whole processes, each started in a pseudo-terminal with a key sent at once:
// VLMOVL showing the file and writing the PPM (VLM_GRAPHICS), so it ends as soon as the
// picture is up, against pcxtoppm writing the same PPM to a file, taken in turns.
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

// One run of a program in a pseudo-terminal of 80 x 25, its standard output into `out`
// unless that is empty, a key sent at once; milliseconds until it has ended, or -1. Both
// programs are run this way, so both pay the same for starting and for the terminal.
double processMs(const char* program, const std::string& file, const std::string& out,
                 const std::string& graphics) {
  std::fflush(nullptr);  // nothing buffered here may be written again by the child
  const auto t = Clock::now();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return -1;
  if (pid == 0) {
    if (!graphics.empty()) setenv("VLM_GRAPHICS", graphics.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    if (!out.empty() && std::freopen(out.c_str(), "wb", stdout) == nullptr) _exit(127);
    execlp(program, program, file.c_str(), static_cast<char*>(nullptr));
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
  // Each writes a file of its own, as each replaces its own picture when run again.
  const std::string ppm = folder + "/pcx_decode_bench_" + std::to_string(getpid()) + ".ppm";
  const std::string toolPpm =
      folder + "/pcx_decode_bench_" + std::to_string(getpid()) + "_tool.ppm";
  double viewerProcess = 0;
  double toolProcess = 0;
  for (int i = 0; i < toolRuns; ++i) {
    const double viewer = processMs(VLMOVL_PATH, file, "", ppm);
    const double tool = processMs("pcxtoppm", file, toolPpm, "");
    if (viewer < 0 || tool < 0) {
      std::printf("VLMOVL or pcxtoppm could not be run\n");
      return 2;
    }
    viewerProcess += viewer / toolRuns;
    toolProcess += tool / toolRuns;
  }
  std::remove(ppm.c_str());
  std::remove(toolPpm.c_str());
  const bool wholeOk = viewerProcess <= toolProcess;
  std::printf("VLMOVL whole process:     %8.3f ms (%d runs)\n", viewerProcess, toolRuns);
  std::printf("pcxtoppm whole process:   %8.3f ms\n", toolProcess);
  std::printf("%s: VLMOVL takes %.2f times pcxtoppm's time\n", wholeOk ? "PASS" : "FAIL",
              viewerProcess / toolProcess);
  return ok && wholeOk ? 0 : 1;
}
