/*
 * Checks what showing a picture does, both through the return value of show and through the bytes
 * left on disk, and which display class a setting text leads to. The file tests share one picture
 * of a red and a blue pixel, small enough to spell out its whole file.
 */
#include "platform/graphics/graphics_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vlm::platform {
namespace {

RgbImage twoByOne() {
  RgbImage img;
  img.width = 2;
  img.height = 1;
  img.pixels = {255, 0, 0, 0, 0, 255};
  return img;
}

TEST(PpmDisplay, WritesBinaryPpmAndReplacesAnOldFile) {
  const auto dir = std::filesystem::temp_directory_path() / "vlm_ppm_display_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "PIC.ppm").string();
  { std::ofstream(path) << "old contents that are longer than the picture"; }
  PpmFileDisplay display(path);
  ASSERT_TRUE(display.show(twoByOne()));
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // The length is given because the pixel data holds zero bytes, at which a plain literal would
  // end: 11 bytes of head and 2 * 3 of pixels make 17.
  EXPECT_EQ(ss.str(), std::string("P6\n2 1\n255\n\xFF\0\0\0\0\xFF", 17));
  EXPECT_FALSE(display.show(RgbImage{}));
  std::filesystem::remove_all(dir);
}

TEST(PpmDisplay, UnwritablePathIsReported) {
  PpmFileDisplay display("/nonexistent-folder/x/PIC.ppm");
  EXPECT_FALSE(display.show(twoByOne()));
}

TEST(GraphicsDisplaySetting, PpmNamesGiveAFileDisplay) {
  auto file = graphicsDisplayFor("out/Picture.PPM");
  auto* ppm = dynamic_cast<PpmFileDisplay*>(file.get());
  ASSERT_NE(ppm, nullptr);
  EXPECT_EQ(ppm->path(), "out/Picture.PPM");
  for (const char* other : {"", "sixels", "picture.png"}) {
    EXPECT_NE(dynamic_cast<TerminalGraphicsDisplay*>(graphicsDisplayFor(other).get()), nullptr)
        << other;
  }
}

// A temporary file fails the isatty test, so show returns false before it looks for libchafa.
TEST(TerminalDisplay, NoTerminalShowsNothing) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  TerminalGraphicsDisplay display(fileno(f));
  EXPECT_FALSE(display.show(twoByOne()));
  std::fclose(f);
}

}  // namespace
}  // namespace vlm::platform
