/*
 * Turns the pointer and button reports of a backend into state that screens query. report()
 * compares the new button bits with the stored ones to count presses and releases, and presses()
 * and releases() hand a count out once by zeroing it. limit() sets a pixel box from text cells, to
 * which report() and move() clamp. setTextPointer() builds the two masks that overlay() applies to
 * a cell.
 */
#include "platform/mouse.h"

#include <algorithm>

namespace vlm::platform {

int MouseDriver::reset() {
  status_ = MouseStatus{320, 96, 0};
  presses_ = {};
  releases_ = {};
  visibility_ = 0;
  minX_ = 0;
  minY_ = 0;
  maxX_ = 639;
  maxY_ = 199;
  ++changes_;
  return installed ? -1 : 0;
}

void MouseDriver::report(int x, int y, int buttons) {
  x = std::clamp(x, minX_, maxX_);
  y = std::clamp(y, minY_, maxY_);
  for (int b = 0; b < 3; ++b) {
    bool was = (status_.buttons >> b) & 1;
    bool now = (buttons >> b) & 1;
    if (!was && now) {
      ++presses_[static_cast<size_t>(b)].count;
      presses_[static_cast<size_t>(b)].x = x;
      presses_[static_cast<size_t>(b)].y = y;
    } else if (was && !now) {
      ++releases_[static_cast<size_t>(b)].count;
      releases_[static_cast<size_t>(b)].x = x;
      releases_[static_cast<size_t>(b)].y = y;
    }
  }
  // An identical report counts as no change, whereas move() counts one even when the pointer stays
  // put.
  if (status_.x != x || status_.y != y || status_.buttons != buttons) ++changes_;
  status_ = MouseStatus{x, y, buttons};
}

PressCount MouseDriver::presses(int button) {
  if (button < 0 || button > 2) return {};
  PressCount p = presses_[static_cast<size_t>(button)];
  presses_[static_cast<size_t>(button)].count = 0;
  return p;
}

PressCount MouseDriver::releases(int button) {
  if (button < 0 || button > 2) return {};
  PressCount p = releases_[static_cast<size_t>(button)];
  releases_[static_cast<size_t>(button)].count = 0;
  return p;
}

void MouseDriver::move(int x, int y) {
  status_.x = std::clamp(x, minX_, maxX_);
  status_.y = std::clamp(y, minY_, maxY_);
  ++changes_;
}

void MouseDriver::limit(int top, int left, int bottom, int right) {
  minX_ = std::clamp((left - 1) * 8, 0, 639);
  // Using minX_ as the lower bound keeps maxX_ from falling below it, which std::clamp needs
  // later. Columns 1 to 80 give 0 to 79 * 8 + 7 = 639.
  maxX_ = std::clamp((right - 1) * 8 + 7, minX_, 639);
  minY_ = std::clamp((top - 1) * 8, 0, 199);
  maxY_ = std::clamp((bottom - 1) * 8 + 7, minY_, 199);
  move(status_.x, status_.y);
}

// a sets the foreground and b the background: -1 keeps the cell's own, -2 inverts its three colour
// bits, other values replace it. With -2 for both, the masks are 0x77FF and 0x7700, as in a new
// driver.
void MouseDriver::setTextPointer(int a, int b) {
  if (a == -1) {
    screenMask_ = 0x0FFF;
    cursorMask_ = 0;
  } else if (a == -2) {
    screenMask_ = 0x07FF;
    cursorMask_ = 0x0700;
  } else {
    screenMask_ = 0x00FF;
    cursorMask_ = static_cast<uint16_t>((a & 0xFF) * 256);
  }
  if (b == -1) {
    screenMask_ |= 0xF000;
  } else if (b == -2) {
    screenMask_ |= 0x7000;
    cursorMask_ |= 0x7000;
  } else {
    cursorMask_ |= static_cast<uint16_t>(((b & 7) * 16) << 8);
  }
}

Cell MouseDriver::overlay(Cell c) const {
  // The word is character in the low byte and attribute in the high byte; a pointer with
  // a character of 0 in its masks keeps the cell's own character.
  uint16_t word = static_cast<uint16_t>(c.attr * 256 + c.ch);
  word = static_cast<uint16_t>((word & screenMask_) ^ cursorMask_);
  return Cell{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}

}  // namespace vlm::platform
