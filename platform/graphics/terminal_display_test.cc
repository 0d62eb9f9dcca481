// The terminal picture through libchafa, drawn on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/graphics/chafa_library.h"
#include "platform/graphics/graphics_display.h"

namespace vlm::platform {
namespace {

TEST(ChafaLibrary, LoadsWhenThereAndGivesNullOtherwise) {
  EXPECT_NE(chafaLibrary(), nullptr);
  EXPECT_EQ(loadChafaLibrary("libvlm-no-such-library.so.0"), nullptr);
  // A library without chafa's functions is refused, not half used.
  EXPECT_EQ(loadChafaLibrary("libm.so.6"), nullptr);
}

// Everything written to the terminal of a pseudo-terminal pair while `draw` runs.
template <typename Draw>
std::string capture(int columns, int rows, Draw draw) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) return "openpty failed";
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  std::thread writer([&] {
    draw(slave);
    ::close(slave);
  });
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the terminal side is closed
    out.append(buffer, static_cast<size_t>(n));
  }
  writer.join();
  ::close(master);
  return out;
}

TEST(TerminalDisplay, DrawsCharacterArtAboveTheBottomRow) {
  RgbImage picture;
  picture.width = 64;
  picture.height = 48;
  picture.pixels.assign(static_cast<size_t>(picture.width * picture.height) * 3, 0);
  for (size_t i = 0; i < picture.pixels.size(); i += 3) picture.pixels[i] = 255;  // red
  ::setenv("TERM", "xterm-256color", 1);
  bool shown = false;
  const std::string out = capture(80, 25, [&](int fd) {
    TerminalGraphicsDisplay display(fd, TerminalPixelMode::kSymbols);
    shown = display.show(picture);
  });
  ASSERT_TRUE(shown) << out;
  ASSERT_GE(out.size(), 7u);
  EXPECT_EQ(out.substr(0, 3), "\x1b[H");
  EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");
  // Every line break returns the carriage; 24 rows at most, clear of row 25.
  int lines = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '\n') continue;
    ++lines;
    EXPECT_TRUE(i > 0 && out[i - 1] == '\r') << "bare line feed at " << i;
  }
  EXPECT_GT(lines, 0);
  EXPECT_LE(lines, 23);
  EXPECT_NE(out.find("38;5;196"), std::string::npos) << "red in the 256-colour palette";
}

}  // namespace
}  // namespace vlm::platform
