// The mouse driver: pointer position in pixels (x = (column - 1) * 8, y = (row - 1) * 8 on
// the 640 x 200 virtual screen), buttons, press counts, limits, visibility and the text
// pointer masks. Backends report what the device did; screens query it.
#ifndef VLM_PLATFORM_MOUSE_H_
#define VLM_PLATFORM_MOUSE_H_

#include <array>
#include <cstdint>

#include "platform/video_memory.h"

namespace vlm::platform {

struct MouseStatus {
  int x = 0;
  int y = 0;
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

struct PressCount {
  int count = 0;  // presses since the last query of that button
  int x = 0;      // position of the last press
  int y = 0;
};

class MouseDriver {
 public:
  // Reset: pointer hidden in the middle of the screen, no presses, full-screen limits.
  // Returns -1 when a mouse is installed, else 0.
  int reset();
  bool installed = false;  // the device can report a mouse at all

  // From the backend: the pointer is over a cell and the buttons are in this state.
  void report(int x, int y, int buttons);

  MouseStatus status() const { return status_; }
  PressCount presses(int button);  // 0 left, 1 right, 2 middle
  PressCount releases(int button);
  void move(int x, int y);
  void limit(int top, int left, int bottom, int right);
  void show() { ++visibility_; }
  void hide() { --visibility_; }
  bool visible() const { return installed && visibility_ > 0; }
  void setSpeed(int ratio) { speed_ = ratio; }
  int speed() const { return speed_; }

  // Text pointer: the shown cell is (cell AND screenMask) XOR cursorMask, the word being
  // attribute * 256 + character.
  void setTextPointer(int a, int b);
  uint16_t screenMask() const { return screenMask_; }
  uint16_t cursorMask() const { return cursorMask_; }
  // The cell as it looks with the pointer over it.
  Cell overlay(Cell c) const;

  // Counts how many times the state changed, so waits can tell a change from nothing.
  uint64_t changes() const { return changes_; }

 private:
  MouseStatus status_;
  std::array<PressCount, 3> presses_{};
  std::array<PressCount, 3> releases_{};
  int visibility_ = 0;
  int minX_ = 0, minY_ = 0, maxX_ = 639, maxY_ = 199;
  int speed_ = 8;
  uint16_t screenMask_ = 0x77FF;
  uint16_t cursorMask_ = 0x7700;
  uint64_t changes_ = 0;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_MOUSE_H_
