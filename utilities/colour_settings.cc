/*
 * Runs the colour settings screen, the title prompt and the insert indicator, with one entry that
 * picks among them by code. The settings screen is a loop: it reads the beep and colour records,
 * draws five samples and waits for one answer, then leaves, stores the setting, or flips the beep
 * and starts again. The ColourContext is passed by value but holds references, so a changed insert
 * flag reaches the program's own state.
 */
#include "utilities/colour_settings.h"

#include <string>

#include "frame/fields/fields.h"
#include "frame/settings_file.h"
#include "frame/state/next.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "platform/keys.h"
#include "utilities/colour_context.h"

namespace vlm {
namespace {

// The screen accepts F1 both as this one programmed character and as the extended key, since
// either may arrive, depending on whether the keys are programmed.
constexpr char kF1Programmed = static_cast<char>(kMainF1);
constexpr char kRule = static_cast<char>(205);

struct Sample {
  int textFore, textBack, accentFore, frameFore, memoBack;
};
// The five settings as their samples show them.
constexpr Sample kSamples[5] = {
    {7, 0, 7, 7, 7}, {15, 1, 14, 2, 3}, {15, 6, 14, 2, 3}, {15, 2, 0, 14, 3}, {1, 3, 0, 14, 5},
};

int attr(int fore, int back) { return Toolbox::makeAttribute(fore, back); }

bool beepIsOn(SettingsFile& settings) {
  settings.read(kBeepRecord);
  return settings.word(1) == 1;
}

// Sample n fills rows 2 + 4n to 5 + 4n, so sample 4 has rows 18 to 21; settingOfRow() relies on
// the same spacing.
void drawScreen(ColourContext ctx, bool beepOn) {
  Toolbox& tb = ctx.toolbox;
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  for (int n = 0; n < 5; ++n) {
    const Sample& s = kSamples[n];
    int top = 2 + 4 * n;
    tb.clearRectangle(Rect{top, 1, top + 3, 80}, attr(s.textFore, s.textBack));
    int row = top + 1;
    std::string label = "COLOR SETTING " + std::to_string(n) + " ";
    tb.printAtPos(row, 1, label, attr(s.textFore, s.textBack));
    // The label has 16 characters for n from 0 to 4, so the left arrow stands at column 17 and the
    // memo patch runs from column 72 to 79.
    int col = 1 + static_cast<int>(label.size());
    tb.printAtPos(row, col, std::string(1, '\x11'), attr(s.accentFore, s.textBack));
    tb.printAtPos(row, col + 1, std::string(40, '\xB1'), attr(s.textFore, s.textBack));
    tb.printAtPos(row, col + 41, std::string(1, '\x10'), attr(s.accentFore, s.textBack));
    tb.printAtPos(row, col + 42, "   ", attr(s.textFore, s.textBack));
    tb.printAtPos(row, col + 45, " PROMPT ", attr(s.textBack, s.textFore));
    tb.printAtPos(row, col + 53, "  ", attr(s.textFore, s.textBack));
    tb.printAtPos(row, col + 55, std::string(8, ' '), attr(s.textFore, s.memoBack));
    tb.printAtPos(top + 2, 1, std::string(80, kRule), attr(s.frameFore, s.textBack));
  }
  tb.printAtPos(23, 15, "Push a number to select one of the above: ", 7);
  // The three-character format pads ON to the width of OFF, so the closing bracket stays at column
  // 24.
  tb.printAtPos(25, 1, "F1 - TOGGLE BEEP [ " + formatText(beepOn ? "ON" : "OFF", "\\ \\") + " ]",
                7);
  tb.printAtPos(25, 69, "ESC - Exit ", 7);
}

// The setting a left click on a row chooses: rows 2-5 give 0, 6-9 give 1, 10-13 give 2,
// 14-17 give 3 and every row from 18 down gives 4.
int settingOfRow(int row) { return row >= 18 ? 4 : (row - 2) / 4; }

void leave(Toolbox& tb) {
  tb.hidePointer();
  tb.movePointer(300, 0);
}

}  // namespace

int colourSettingsScreen(ColourContext ctx) {
  Toolbox& tb = ctx.toolbox;
  SettingsFile& settings = ctx.settings;
  if (!settings.isOpen()) settings.open(ctx.platform.files);
  for (;;) {
    // Both reads go through the one SettingsFile, and word() looks at the record read last. The
    // colour record is read second, so it is the one in hand while the user chooses.
    bool beepOn = beepIsOn(settings);
    settings.read(kColourRecord);
    drawScreen(ctx, beepOn);
    forgetClicks(tb);
    // The answer: a setting 0 to 4, kLeave or kToggleBeep.
    constexpr int kLeave = -1, kToggleBeep = -2;
    int chosen = runModal(tb, [](const ModalEvent& e) {
      if (!e.isKey()) {
        if (e.button == 1) return modalDone(kLeave);
        int row = e.y / 8 + 1, column = e.x / 8 + 1;
        if (row == 25 && column <= 26) return modalDone(kToggleBeep);
        if (row == 25 && column >= 69) return modalDone(kLeave);
        // Without this test row 1 would count as setting 0, since (1 - 2) / 4 truncates to 0, and
        // row 24 as setting 4.
        if (row == 1 || row == 24) return kModalGoesOn;
        return modalDone(settingOfRow(row));
      }
      const std::string& k = e.key;
      if (k == std::string(1, key::kEsc)) return modalDone(kLeave);
      if (k == std::string(1, kF1Programmed) || k == key::extended(key::kF1)) {
        return modalDone(kToggleBeep);
      }
      // Any other key is a setting number; one that is not 0 to 4 is setting 0.
      return modalDone(k.size() == 1 && k[0] >= '0' && k[0] <= '4' ? k[0] - '0' : 0);
    });
    if (chosen == kLeave) {
      leave(tb);
      return -1;
    }
    if (chosen == kToggleBeep) {
      // The colour record has been read since, so the beep record is fetched again before its word
      // 1 is changed and written back.
      settings.read(kBeepRecord);
      settings.setWord(1, beepOn ? 0 : 1);
      settings.write(kBeepRecord);
      continue;  // the whole screen again
    }
    settings.writeColourCode(chosen + 1);
    leave(tb);
    return chosen;
  }
}

int titlePrompt(ColourContext ctx, std::string& title) {
  Toolbox& tb = ctx.toolbox;
  const ColourRoles& c = ctx.state.colours;
  int reverse = attr(c.textBack, c.textFore);
  title.clear();
  tb.printAtPos(25, 1, " ENTER TITLE: ", reverse);
  // The label takes columns 1 to 14, and 66 characters from column 15 end exactly at column 80.
  tb.locate(25, 15);
  tb.showCursor(true);
  int digitsOnly = 0, exitCode = 0, attribute = reverse;
  editText(tb, title, 66, false, digitsOnly, exitCode, attribute, &ctx.lockIndicators);
  return exitCode;
}

void toggleInsertIndicator(ColourContext ctx) {
  const ColourRoles& c = ctx.state.colours;
  if (ctx.entry.insertFlag == 0) {
    ctx.entry.insertFlag = 1;
    ctx.toolbox.printAtPos(2, 1, " INS ", attr(c.frameFore, 0));
  } else {
    ctx.entry.insertFlag = 0;
    // Six rule characters cover the five of the INS text.
    ctx.toolbox.printAtPos(2, 1, std::string(6, kRule), attr(c.frameFore, 0));
  }
}

Next runColourModule(ColourContext ctx, int code) {
  if (code == kColourSettingsCode) {
    colourSettingsScreen(ctx);
    // The colours shown while choosing are not the ones in force: the settings are
    // applied again and the main screen drawn in them.
    return Next::kReload;
  }
  if (code == kTitlePromptCode) {
    std::string title;
    titlePrompt(ctx, title);
    return Next::kKeyLoop;
  }
  toggleInsertIndicator(ctx);
  return Next::kKeyLoop;
}

}  // namespace vlm
