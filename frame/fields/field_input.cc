/*
 * Turns keys and presses into field answers and exit codes. FieldScreen::ready() updates the lock
 * indicators, ends a field whose cursor has run off its end and otherwise places the cursor;
 * FieldScreen::answer() then sorts one event into press, extended key or characters. FieldSequence
 * wraps such screens and moves on to the next one when the current one ends. FieldPlace maps
 * positions in a field to screen cells.
 */
#include "frame/fields/field_input.h"

#include <algorithm>

#include "frame/fields/fields.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"

namespace vlm {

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
    // Leaves the rest of the characters unread, since the field has no position left for them. The
    // answer is still "goes on"; the next ready() sees pastEnd() and ends the field.
    if (field.pastEnd()) break;
  }
  return kFieldGoesOn;
}

}  // namespace

ModalAnswer FieldScreen::ready() {
  showLockIndicators(tb_, shown_);
  if (field_.pastEnd()) return modalDone(kFieldDone);
  field_.placeCursor();
  return kModalGoesOn;
}

ModalAnswer FieldScreen::answer(const ModalEvent& event) {
  int exit = kFieldGoesOn;
  if (event.isPress(0)) {
    exit = field_.leftButton(event.x, event.y);
  } else if (event.isPress(1)) {
    exit = kFieldCancelled;
  } else {
    exit = key::isExtended(event.key) ? answerExtended(field_, key::scanOf(event.key))
                                      : answerCharacters(field_, event.key);
  }
  if (exit == kFieldGoesOn) return kModalGoesOn;
  // fieldRules() delivers a press before its release, so a press that ends the field has its
  // release taken here and the answer says so.
  if (event.kind != ModalEvent::kPress) return modalDone(exit);
  waitForRelease(tb_);
  return modalDoneReleased(exit);
}

ModalAnswer FieldSequence::ready() {
  ModalAnswer answer = field().ready();
  int result = 0;
  // A field can be done before any input, such as a text too long for it, so this passes over
  // fields until one waits. fieldEnded must at some point open a waiting field or return true, or
  // the loop does not end.
  while (answer.done) {
    if (fieldEnded(answer.result, &result)) return modalDone(result);
    answer = field().ready();
  }
  return answer;
}

ModalAnswer FieldSequence::answer(const ModalEvent& event) {
  ModalAnswer answer = field().answer(event);
  int result = 0;
  // Also goes on when fieldEnded has just opened another field; that field gets its first ready()
  // on the next round.
  if (!answer.done || !fieldEnded(answer.result, &result)) return kModalGoesOn;
  return answer.releaseTaken ? modalDoneReleased(result) : modalDone(result);
}

ModalRules fieldRules() {
  ModalRules rules;
  rules.releaseBeforeAnswer = false;
  return rules;
}

int runModalField(Toolbox& tb, LockIndicators& shown, ModalField& field) {
  FieldScreen screen(tb, shown, field);
  return runModal(tb, screen, fieldRules());
}

FieldPlace::FieldPlace(Toolbox& tb) : tb_(tb), row_(tb.cursorRow()), column_(tb.cursorColumn()) {}

void FieldPlace::locate(int p) const {
  constexpr int kLastCell = platform::kRows * platform::kColumns - 1;
  // Counts cells from 0 across rows, so a field wraps. With 80 columns, a field at row 5, column
  // 78 has position 5 in cell 4 * 80 + 77 + 4 = 401, which is row 6, column 2.
  int cell = (row_ - 1) * platform::kColumns + (column_ - 1) + std::max(p, 1) - 1;
  cell = std::min(cell, kLastCell);
  tb_.locate(cell / platform::kColumns + 1, cell % platform::kColumns + 1);
}

void FieldPlace::draw(const std::string& text, int attribute) const {
  tb_.locate(row_, column_);
  tb_.printAt(text, attribute);
}

}  // namespace vlm
