// Decoding speed of the picture viewer: the 640 x 480 16-colour picture, decoded into the
// emulated card and scanned out to RGB many times, against netpbm's pcxtoppm turning the
// same file into a PPM in the same run. pcxtoppm's time includes starting a process; the
// time of starting one that does nothing is printed beside it.
//
// Usage: pcx_decode_bench [file.pcx] [runs]. Exit status 1 when the viewer is slower.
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
  const bool ok = viewerMs <= pcxtoppmMs;
  std::printf("%s: the viewer is %.1f times as fast as pcxtoppm\n", ok ? "PASS" : "FAIL",
              pcxtoppmMs / viewerMs);
  return ok ? 0 : 1;
}
