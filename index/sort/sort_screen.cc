/*
 * Draws a sort's progress at fixed places on the 25 by 80 screen and turns the keys pressed
 * meanwhile into continue, leave or cancel. For a level, showLevelHeader comes first because it
 * clears the screen and forgets the last percentage, and showIndexing then lays out row 15 and
 * sets the column that showEntryNumber and markBlank write at. Numbers and key checks go through
 * poll clocks, so calling them for each entry stays cheap. The key checks read a key only after
 * timeToLook has reported one, and the closing messages stop until a key arrives.
 */
#include "index/sort/sort_screen.h"

#include <string>

#include "frame/text/number_format.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/yes_no_question.h"
#include "platform/keys.h"
#include "platform/poll_clock.h"

namespace vlm {

namespace {

// The pause questions take a key; a click during the work is not an answer.
YesNoQuestion keysOnly() {
  YesNoQuestion q;
  q.takesClicks = false;
  return q;
}

}  // namespace

SortScreen::SortScreen(IndexContext ctx) : ctx_(ctx) {}

int SortScreen::textAttr() const {
  return Toolbox::makeAttribute(ctx_.state.colours.textFore, ctx_.state.colours.textBack);
}

int SortScreen::reverseAttr() const {
  return Toolbox::makeAttribute(ctx_.state.colours.textBack, ctx_.state.colours.textFore);
}

void SortScreen::showLevelHeader(int line, bool includeBlanks) {
  Toolbox& tb = ctx_.toolbox;
  const CatalogDescription& cat = ctx_.catalog;
  int a = textAttr();
  tb.clearRectangle({1, 1, 25, 80}, a);
  tb.printAtPos(3, 20, "THE LINE TO BE SORTED IS: " + cat.lineTitle[static_cast<size_t>(line)], a);
  tb.printAtPos(5, 20, "SORTING CATALOG NAMED: " + ctx_.state.dataFileName, a);
  if (!includeBlanks) tb.printAtPos(6, 20, "Blank lines will not be included.", a);
  tb.printAtPos(7, 20, "THERE ARE " + formatNumber(cat.entryCount, "##########,") + " ENTRIES.", a);
  // The clear also wiped the percentage on row 20. Without this reset, a level that starts at the
  // percentage last shown would leave that row empty.
  lastPercent_ = -1;
}

void SortScreen::showIndexing(int line) {
  Toolbox& tb = ctx_.toolbox;
  int a = textAttr();
  tb.printAtPos(9, 20, "CREATING INDEX FOR SORTING.", a);
  // The 20 trailing spaces wipe a number or blank mark left on this row.
  std::string text = "INDEXING " + ctx_.catalog.lineTitle[static_cast<size_t>(line)] +
                     " - ENTRY #:" + std::string(20, ' ');
  tb.printAtPos(15, 20, text, a);
  // Start column 20, plus 9 for "INDEXING ", 14 for the title and 11 for " - ENTRY #:", gives
  // column 54. This holds only while titles are padded to 14 characters.
  entryColumn_ = 20 + 9 + 14 + 11;
}

void SortScreen::showEntryNumber(int32_t entry) {
  // The number changes faster than anyone reads it: it is written out at most every 50 ms,
  // and for the last entry.
  if (!numberClock_.due() && entry != ctx_.catalog.entryCount) return;
  // The mask is ten characters wide, columns 54 to 63. The five spaces after it cover columns 64
  // to 68, where markBlank writes, so a new number also removes the mark of an earlier blank
  // entry.
  ctx_.toolbox.printAtPos(15, entryColumn_, formatNumber(entry, "#########,") + "     ",
                          textAttr());
}

void SortScreen::markBlank() {
  ctx_.toolbox.printAtPos(15, entryColumn_ + 10, "    B", textAttr());
}

void SortScreen::showProgress(int percent) {
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  ctx_.toolbox.printAtPos(20, 33, formatNumber(percent, "###") + "% COMPLETE", textAttr());
}

void SortScreen::showSettingUp() {
  ctx_.toolbox.printAtPos(17, 20, "SETTING UP SORT...", textAttr());
}

void SortScreen::showSortingBlanks() {
  // The trailing space makes this as long as "SETTING UP SORT...", so nothing of that text stays
  // behind on row 17.
  ctx_.toolbox.printAtPos(17, 20, "SORTING BLANKS... ", textAttr());
}

void SortScreen::showSortingCatalog() {
  ctx_.toolbox.printAtPos(17, 20, "SORTING CATALOG...  ", textAttr());
}

void SortScreen::showLinkNumber(int32_t entry) {
  if (!numberClock_.due()) return;
  // Column 39 is the last padding column of "SORTING CATALOG...  ", which starts at 20, so the
  // number never touches the words. Unlike showEntryNumber, the last entry gets no special
  // treatment here.
  ctx_.toolbox.printAtPos(17, 39, formatNumber(entry, "########,"), textAttr());
}

void SortScreen::showBlockLinkNumber(int32_t entry) {
  if (!blockNumberClock_.due()) return;
  ctx_.toolbox.printAtPos(17, 39, formatNumber(entry, "########,"), textAttr());
}

bool SortScreen::timeToLook(platform::PollClock& clock) {
  // Keys already taken in are seen at once; the device is asked (which also shows the
  // screen) only every so often.
  if (!ctx_.platform.console.keyboard.empty()) return true;
  if (!clock.due()) return false;
  return ctx_.platform.console.keyWaiting();
}

// Takes at most one key a call, and a key other than ESC or F9 is dropped. ESC leaves at once,
// without the question that askCancelSorting puts for it.
SortScreen::KeyCheck SortScreen::checkIndexingKeys() {
  if (!timeToLook(poll_)) return KeyCheck::kContinue;
  std::string k = ctx_.platform.console.readKey();
  if (k.size() == 1 && k[0] == key::kEsc) return KeyCheck::kLeave;
  // The cast matters where char is signed: F9's text lies above 127 and would otherwise compare as
  // a negative number.
  if (k.size() == 1 && static_cast<unsigned char>(k[0]) == kF9) {
    Toolbox& tb = ctx_.toolbox;
    tb.printAtPos(24, 1, "INDEXING PAUSED.  Do you wish to cancel indexing (Y/N)? ", textAttr());
    if (askYesNo(tb, keysOnly()) == YesNo::kYes) {
      // The question fills columns 1 to 56, so the answer lands right behind it.
      tb.printAtPos(24, 57, "YES ", textAttr());
      return KeyCheck::kLeave;
    }
    tb.clearRectangle({24, 1, 24, 80}, textAttr());
  }
  return KeyCheck::kContinue;
}

// Looks only at the front of the keys already taken in and never asks the device. Any other key
// stays queued for whoever reads next.
bool SortScreen::f9Pressed() {
  auto& kb = ctx_.platform.console.keyboard;
  if (kb.empty() || kb.front().size() != 1 || static_cast<unsigned char>(kb.front()[0]) != kF9) {
    return false;
  }
  kb.pop();
  return true;
}

// The order of the two calls matters: askCancelSorting reads a key, so it may run only once
// timeToLook has seen one.
bool SortScreen::sortingPaused() { return timeToLook(poll_) && askCancelSorting(); }

bool SortScreen::sortingPausedBetweenBlocks() {
  return timeToLook(blockPoll_) && askCancelSorting();
}

// The key is used up even when it is neither ESC nor F9. Any answer but yes clears row 24 and lets
// the work go on.
bool SortScreen::askCancelSorting() {
  std::string k = ctx_.platform.console.readKey();
  bool pause = (k.size() == 1 && (k[0] == key::kEsc || static_cast<unsigned char>(k[0]) == kF9));
  if (!pause) return false;
  Toolbox& tb = ctx_.toolbox;
  tb.printAtPos(24, 1, "SORTING PAUSED.  Do you want to cancel sorting (Y/N)? ", textAttr());
  if (askYesNo(tb, keysOnly()) == YesNo::kYes) {
    tb.printAtPos(24, 55, "YES ", textAttr());
    return true;
  }
  tb.clearRectangle({24, 1, 24, 80}, textAttr());
  return false;
}

void SortScreen::showError(std::string_view message, int status) {
  Toolbox& tb = ctx_.toolbox;
  int a = textAttr();
  tb.printAtPos(19, 20, std::string(message) + " " + std::to_string(status), a);
  tb.printAtPos(21, 20, "Push any key for menu... ", a);
  waitForKey(ctx_.toolbox);
}

void SortScreen::showChainError() {
  ctx_.toolbox.printAtPos(23, 30, " ERROR IN SORTING.  PUSH ANY KEY TO CANCEL ", reverseAttr());
  waitForKey(ctx_.toolbox);
}

void SortScreen::showNoEntries() {
  Toolbox& tb = ctx_.toolbox;
  int a = textAttr();
  tb.clearRectangle({1, 1, 25, 80}, a);
  tb.printAtPos(1, 1, "8056 - ERROR IN THE ENTRY NUMBER.  ENTRY NUMBER CAN NOT BE LESS THAN ONE.",
                a);
  const char* lines[] = {
      "THERE ARE NO ENTRIES IN THIS FILE.",
      "PLEASE START OVER WITH A DIFFERENT FILE.",
      "",
      "If you think there should be entries in this file, go to the Main Menu,",
      "and select #1.  If there are entries in the file you",
      "will see the entry numbers count up.  When this is complete push F10 to",
      "return to the Main Menu.",
      "",
      "Push any key to start over... ",
  };
  int row = 5;
  for (const char* l : lines) tb.printAtPos(row++, 1, l, a);
  waitForKey(ctx_.toolbox);
}

void SortScreen::showRunaway() {
  Toolbox& tb = ctx_.toolbox;
  int a = textAttr();
  tb.printAtPos(22, 5, "Sorting problem.  Be sure to turn the previous", a);
  tb.printAtPos(23, 5, "sort OFF before starting a new sort.  Push any key: ", a);
  waitForKey(ctx_.toolbox);
}

}  // namespace vlm
