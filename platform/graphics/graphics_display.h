// Where the picture of the graphics screen goes: the terminal (as sixel, kitty or iTerm2
// graphics where the terminal has them, character art otherwise) or a PPM file.
//
// VLM_GRAPHICS chooses: a name ending in ".ppm" writes the picture to that host file;
// "symbols", "sixels", "kitty" or "iterm2" force that terminal output; unset or anything
// else lets the terminal's own description decide.
#ifndef VLM_PLATFORM_GRAPHICS_GRAPHICS_DISPLAY_H_
#define VLM_PLATFORM_GRAPHICS_GRAPHICS_DISPLAY_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/rgb_image.h"

namespace vlm::platform {

class GraphicsDisplay {
 public:
  virtual ~GraphicsDisplay() = default;
  // Shows the picture of the graphics screen. False when it could not be shown (no
  // terminal, file not written); the program goes on either way.
  virtual bool show(const RgbImage& picture) = 0;
};

// Writes each picture shown to a binary PPM (P6) file, replacing the file only when the
// new one is complete.
class PpmFileDisplay : public GraphicsDisplay {
 public:
  explicit PpmFileDisplay(std::string hostPath) : path_(std::move(hostPath)) {}
  bool show(const RgbImage& picture) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The PPM bytes of a picture ("" for an empty picture).
std::string encodePpm(const RgbImage& picture);

enum class TerminalPixelMode { kAuto, kSymbols, kSixels, kKitty, kIterm2 };

// Draws pictures on the terminal behind a file descriptor, in the rows above the bottom
// text row (the row the text screen's row 25 is on), from the top-left corner, scaled to
// fit with the 4:3 shape of the monitor the modes were made for.
class TerminalGraphicsDisplay : public GraphicsDisplay {
 public:
  explicit TerminalGraphicsDisplay(int fd = 1, TerminalPixelMode mode = TerminalPixelMode::kAuto)
      : fd_(fd), mode_(mode) {}
  bool show(const RgbImage& picture) override;
  // The rows of the terminal the text screen covers, counted from the top (25 unless told);
  // the picture keeps clear of the last of them.
  void setTextRows(int rows) { textRows_ = rows; }

 private:
  int fd_;
  TerminalPixelMode mode_;
  int textRows_ = 25;
};

// The display VLM_GRAPHICS asks for (see above).
std::unique_ptr<GraphicsDisplay> graphicsDisplayFromEnvironment();
std::unique_ptr<GraphicsDisplay> graphicsDisplayFor(std::string_view setting);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_GRAPHICS_GRAPHICS_DISPLAY_H_
