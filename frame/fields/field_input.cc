#include "frame/fields/field_input.h"

#include <algorithm>

#include "frame/toolbox/toolbox.h"

namespace vlm {

void gatherInput(Toolbox& tb) {
  auto& con = tb.console();
  if (con.keyboard.empty()) con.pump(0);
}

FieldEvent pollField(Toolbox& tb) {
  auto& con = tb.console();
  FieldEvent ev;
  if (!con.keyboard.empty()) {
    ev.kind = FieldEvent::kKey;
    ev.key = con.keyboard.pop();
    return ev;
  }
  if (!tb.mousePresent()) return ev;
  platform::PressCount left = con.mouse.presses(0);
  if (left.count > 0) {
    ev.kind = FieldEvent::kLeftButton;
    ev.x = left.x;
    ev.y = left.y;
    return ev;
  }
  if (con.mouse.presses(1).count > 0) ev.kind = FieldEvent::kRightButton;
  return ev;
}

void waitForInput(Toolbox& tb) { tb.console().waitInput(-1); }

void showPointerOnce(Toolbox& tb) {
  if (tb.mousePresent() && !tb.console().mouse.visible()) tb.showPointer();
}

FieldPlace::FieldPlace(Toolbox& tb) : tb_(tb), row_(tb.cursorRow()), column_(tb.cursorColumn()) {}

void FieldPlace::locate(int p) const {
  constexpr int kLastCell = platform::kRows * platform::kColumns - 1;
  int cell = (row_ - 1) * platform::kColumns + (column_ - 1) + std::max(p, 1) - 1;
  cell = std::min(cell, kLastCell);
  tb_.locate(cell / platform::kColumns + 1, cell % platform::kColumns + 1);
}

void FieldPlace::draw(const std::string& text, int attribute) const {
  tb_.locate(row_, column_);
  tb_.printAt(text, attribute);
}

}  // namespace vlm
