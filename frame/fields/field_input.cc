#include "frame/fields/field_input.h"

#include <algorithm>

#include "frame/fields/fields.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"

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

namespace {

int answerExtended(ModalField& field, int scan) {
  if (scan == key::kShiftTab || scan == key::kUp) return kFieldBack;
  if (scan == key::kDown) return kFieldDone;
  return field.extendedKey(scan);
}

int answerCharacters(ModalField& field, const std::string& text) {
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    int exit = kFieldGoesOn;
    if (c == key::kTab || c == key::kEnter) {
      exit = kFieldDone;
    } else if (c == key::kEsc) {
      exit = kFieldCancelled;
    } else {
      exit = field.character(c);
    }
    if (exit != kFieldGoesOn) return exit;
    if (field.pastEnd()) break;
  }
  return kFieldGoesOn;
}

}  // namespace

int runModalField(Toolbox& tb, LockIndicators& shown, ModalField& field) {
  for (;;) {
    gatherInput(tb);
    showLockIndicators(tb, shown);
    if (field.pastEnd()) return kFieldDone;
    field.placeCursor();
    FieldEvent ev = pollField(tb);
    int exit = kFieldGoesOn;
    switch (ev.kind) {
      case FieldEvent::kNothing:
        waitForInput(tb);
        break;
      case FieldEvent::kLeftButton:
        exit = field.leftButton(ev.x, ev.y);
        // A click that ends the field ends with its release.
        if (exit != kFieldGoesOn) waitForRelease(tb);
        break;
      case FieldEvent::kRightButton:
        waitForRelease(tb);
        exit = kFieldCancelled;
        break;
      case FieldEvent::kKey:
        exit = key::isExtended(ev.key) ? answerExtended(field, key::scanOf(ev.key))
                                       : answerCharacters(field, ev.key);
        break;
    }
    if (exit != kFieldGoesOn) return exit;
  }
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
