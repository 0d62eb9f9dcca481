/*
 * Draws a two-sided text screen of numbered lines, lets the user rearrange which source line feeds
 * which target line, then shows the count while a copying loop runs. Line n stands on screen row n
 * + 2 on both sides. drawSource and drawTarget keep copies of what they are given, and drawRow
 * reads those copies, so both must run before chooseMapping. map_ starts as the identity and is
 * changed by swaps alone, so each source line feeds exactly one target line.
 */
#include "utilities/copy_screen.h"

#include "frame/text/byte_fields.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/mouse_input.h"
#include "frame/toolbox/yes_no_question.h"
#include "platform/keys.h"

namespace vlm::utilities {

namespace {

// Character 64 stands just before 'A': 1 gives "A" and 21 gives "U".
std::string letter(int n) { return std::string(1, static_cast<char>(64 + n)); }

// A length as the left side shows it: the plain number form in three places.
std::string shownLength(int length) { return fitText(plainNumber(length), 3); }

}  // namespace

CopyScreen::CopyScreen(UtilityContext ctx, bool fixedMapping)
    : tb_(ctx.toolbox), fixed_(fixedMapping) {
  const ColourRoles& c = ctx.state.colours;
  attr_ = Toolbox::makeAttribute(c.textFore, c.textBack);
  reverse_ = Toolbox::makeAttribute(c.textBack, c.textFore);
  highlight_ = Toolbox::makeAttribute(c.accentFore, c.textBack);
  red_ = Toolbox::makeAttribute(c.textFore, 4);
  // Lines count from 1 here, so element 0 of map_ is never used.
  for (int n = 1; n <= kLineCount; ++n) map_[static_cast<size_t>(n)] = n;
}

void CopyScreen::drawHeader(const std::string& fromLabel, const std::string& from,
                            const std::string& toLabel, const std::string& to) {
  tb_.clearRectangle({1, 1, 25, 80}, attr_);
  tb_.printAtPos(1, 1, std::string(80, static_cast<char>(178)), attr_);
  tb_.printAtPos(1, 2, fromLabel + from, highlight_);
  tb_.printAtPos(1, 46, toLabel + to, highlight_);
}

void CopyScreen::drawSource(const SourceLines& source) {
  source_ = source;
  for (int n = 1; n <= kLineCount; ++n) {
    size_t i = static_cast<size_t>(n);
    std::string row = letter(n) + "  " + fitText(source.title[i], kTitleWidth) + "   " +
                      plainNumber(source.length[i]);
    if (n % 3 == 1) row += std::string(17, '-');
    tb_.printAtPos(n + 2, 1, row, attr_);
  }
  tb_.printAtPos(24, 10, formatNumber(source.count, "########, entries"), attr_);
}

void CopyScreen::drawTarget(const CatalogSide& target) {
  target_ = target;
  for (int n = 1; n <= kLineCount; ++n) {
    size_t i = static_cast<size_t>(n);
    tb_.printAtPos(n + 2, 45,
                   letter(n) + "  " + fitText(target.title[i], kTitleWidth) + "   " +
                       plainNumber(target.length[i]),
                   attr_);
  }
  showTargetCount(target.count);
  tb_.printAtPos(25, 30, " F6 - START COPYING ", reverse_);
  tb_.printAtPos(25, 59, " ESC - EXIT ", reverse_);
}

void CopyScreen::drawRow(int n) {
  size_t i = static_cast<size_t>(n);
  int from = map_[i];
  int fromLength = source_.length[static_cast<size_t>(from)];
  tb_.printAtPos(n + 2, 1,
                 letter(n) + "  " + fitText(source_.title[static_cast<size_t>(from)], kTitleWidth),
                 n == current_ ? reverse_ : attr_);
  tb_.printAtPos(n + 2, 21, shownLength(fromLength), n == current_ ? reverse_ : attr_);
  // A source length of 40 over a target length of 30 is marked, equal lengths are not. The blank
  // printed at column 69 otherwise wipes a mark left from before a swap.
  bool cut = fromLength > target_.length[i];
  tb_.printAtPos(
      n + 2, 48,
      fitText(target_.title[i], kTitleWidth) + "   " + formatNumber(target_.length[i], "##  "),
      cut ? red_ : attr_);
  tb_.printAtPos(n + 2, 69, std::string(1, cut ? static_cast<char>(17) : ' '), attr_);
}

bool CopyScreen::chooseMapping() {
  for (int n = 1; n <= kLineCount; ++n) drawRow(n);
  takePresses(tb_, 0);
  takePresses(tb_, 1);
  // current_ changes before the drawing because drawRow picks the reversed colours by it; the old
  // row thus comes out plain.
  auto moveTo = [&](int n) {
    int was = current_;
    current_ = n;
    drawRow(was);
    drawRow(current_);
  };
  // The selection follows the source line to its new row. With row 1 current, "C" swaps map_[1]
  // and map_[3] and makes 3 current, so a further letter carries the same line onward.
  auto swapWith = [&](int n) {
    std::swap(map_[static_cast<size_t>(current_)], map_[static_cast<size_t>(n)]);
    int was = current_;
    current_ = n;
    drawRow(was);
    drawRow(current_);
  };
  auto answer = [&](const ModalEvent& e) {
    if (e.isKey()) {
      const std::string& k = e.key;
      if (k == std::string(1, key::kEsc)) return modalDone(false);
      // F6 can arrive as the single bound character or as a key with a scan code; both count.
      if (k == std::string(1, kF6Char) || key::scanOf(k) == key::kF6) return modalDone(true);
      if (key::scanOf(k) == key::kUp) moveTo(current_ == 1 ? kLineCount : current_ - 1);
      if (key::scanOf(k) == key::kDown) moveTo(current_ == kLineCount ? 1 : current_ + 1);
      if (k.size() == 1 && !fixed_) {
        char c = k[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c >= 'A' && c <= 'U') swapWith(c - 'A' + 1);
      }
      return kModalGoesOn;
    }
    if (e.isPress(1)) return modalDone(false);
    // Mouse positions are in pixels and a text cell is 8 by 8: x = 240 is column 31, y = 192 is
    // row 25.
    int row = e.y / 8 + 1, column = e.x / 8 + 1;
    // "F6 - START COPYING" and "ESC - EXIT" on the bottom row.
    if (row == 25 && ((column >= 31 && column <= 48) || column >= 60)) {
      // Just the two labels get here, so the column alone tells F6 from ESC.
      return modalDone(column <= 48);
    }
    // A press held on a row swaps it with the current one; a short click moves to it.
    if (!fixed_ && row >= 3 && row <= 23 && column <= 30) {
      tb_.waitTicks(kHoldTicks);
      if (tb_.mouseState().buttons & 1) {
        swapWith(row - 2);
      } else {
        moveTo(row - 2);
      }
    }
    return kModalGoesOn;
  };
  ModalRules rules;
  rules.rightButtonFirst = true;
  // A hold is told from a click by the button's state, so the handler must get the press while the
  // button may still be down.
  rules.releaseBeforeAnswer = false;
  return runModal(tb_, answer, rules) != 0;
}

// The text is 20 characters long like the F6 label at the same place, and so covers it whole.
void CopyScreen::showCopying() { tb_.printAtPos(25, 30, "  COPYING CATALOG   ", reverse_); }

void CopyScreen::showTargetCount(int32_t count) {
  tb_.printAtPos(24, 55, formatNumber(count, "########, entries"), attr_);
}

bool CopyScreen::progress(int32_t count) {
  showTargetCount(count);
  // The screen and the keyboard are looked at once per clock tick (and at the first call):
  // a look at the keyboard costs the device a poll.
  platform::Console& con = tb_.console();
  uint32_t now = con.ticks();
  // looked_ lets the first call through even when the clock happens to equal the starting value of
  // shownAt_.
  if (looked_ && now == shownAt_) return true;
  looked_ = true;
  shownAt_ = now;
  con.present();
  // Keys typed meanwhile are dropped up to an ESC; what follows it answers the question.
  if (!escapeTyped(tb_)) return true;
  const std::string question = "Do you want to quit (Y/N)? ";
  tb_.printAtPos(25, 1, question, attr_);
  YesNoQuestion keysOnly;
  keysOnly.takesClicks = false;
  if (askYesNo(tb_, keysOnly) == YesNo::kYes) return false;
  // The question is 27 characters long, so the blanks end before the label at column 30. After a Y
  // it stays on the screen.
  tb_.printAtPos(25, 1, std::string(question.size(), ' '), attr_);
  return true;
}

void CopyScreen::note(const std::string& text) { tb_.printAtPos(2, 2, text, highlight_); }

}  // namespace vlm::utilities
