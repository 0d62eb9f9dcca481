// Turns the text screen into the bytes a terminal needs to show it: code page 437 as
// UTF-8, attributes as SGR colours, the cursor with its shape. It remembers what the
// terminal shows, so each frame sends only the cells that changed.
//
// Pure: no terminal here; the console writes the result to the device.
#ifndef VLM_PLATFORM_TERMINAL_SCREEN_WRITER_H_
#define VLM_PLATFORM_TERMINAL_SCREEN_WRITER_H_

#include <array>
#include <cstdint>
#include <string>

#include "platform/video_memory.h"

namespace vlm::platform {

enum class ColourMode {
  kMono,        // grey, intense, underline and reverse, as a monochrome screen shows them
  kAnsi8,       // 8 ANSI colours, intense foreground as bold
  kAnsi16,      // 16 ANSI colours
  kTrueColour,  // the VGA palette exactly, as 24-bit colour
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The VGA text palette: colour 0..15.
Rgb vgaColour(int index);
// The ANSI colour number (0..7) of a DOS colour's low three bits: DOS counts blue, green,
// red; ANSI red, green, blue.
int ansiColour(int dosColour);
// The SGR sequence that shows an attribute, starting from the terminal's defaults.
std::string sgrFor(uint8_t attr, ColourMode mode);

// What the terminal shows while it is smaller than the screen: a request to enlarge it,
// wrapped to the width available.
std::string tooSmallMessage(int rows, int columns);

using ScreenCells = std::array<Cell, kRows * kColumns>;

class ScreenWriter {
 public:
  // cursorShapes: the terminal understands DECSCUSR (thin and block cursors).
  ScreenWriter(ColourMode mode, bool cursorShapes) : mode_(mode), cursorShapes_(cursorShapes) {}

  // Forgets what the terminal shows; the next frame redraws every cell and the cursor.
  void invalidate();
  // The bytes that make the terminal show these cells and this cursor.
  std::string frame(const ScreenCells& cells, const Cursor& cursor);

  ColourMode mode() const { return mode_; }

 private:
  ColourMode mode_;
  bool cursorShapes_;
  ScreenCells shown_{};
  bool cellsKnown_ = false;
  bool cursorKnown_ = false;
  bool cursorVisible_ = false;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool blockShape_ = false;
  bool shapeKnown_ = false;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_TERMINAL_SCREEN_WRITER_H_
