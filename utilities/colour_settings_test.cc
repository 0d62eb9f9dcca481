/*
 * Checks the colour screen, the title prompt and the insert indicator against a headless console
 * and a small settings file. Keys and clicks are scripted first, and the code called afterwards
 * consumes them; results are read back from the stored file, the screen cells and the return
 * values. When the script runs out, the wait throws ScriptExhausted, which some tests use to stop
 * the screen while it is still drawn.
 */
#include "utilities/colour_settings.h"

#include <gtest/gtest.h>

#include "frame/toolbox/function_keys.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "programs/app.h"

namespace vlm {
namespace {

// PELLMONT.SET with record 1 (word 1 = 7 so that keeping it can be seen, word 2 the colour
// code), the catalog name in record 2 and the beep word in record 29.
std::string settingsBytes(int colourCode, int beep) {
  // Records are 42 bytes, so record 2 starts at byte 42 and record 29 at 28 * 42 = 1176. Words are
  // stored low byte first, so setting one byte is enough for a small value.
  std::string b(29 * 42, '\0');
  b[0] = 7;
  b[2] = static_cast<char>(colourCode);
  b.replace(42, 7, "MOVIES ");
  b[28 * 42] = static_cast<char>(beep);
  return b;
}

// rig is declared before app because app is built on rig.platform; the settings file is written
// before it is opened.
struct ColourRig {
  explicit ColourRig(int colourCode = 2, int beep = 0) {
    rig.writeFile("PELLMONT.SET", settingsBytes(colourCode, beep));
    app.toolbox.probeMouse();
    app.settings.open(rig.files);
    // Opened from the main screen, whose programmed keys are in force.
    rig.console.keyboard.program(mainScreenKeys());
  }
  // Reads the file itself rather than the open SettingsFile, so it shows what was really written:
  // word(1, 2) joins bytes 2 and 3.
  int word(int record, int i) {
    std::string b = rig.readFile("PELLMONT.SET");
    size_t at = static_cast<size_t>((record - 1) * 42 + (i - 1) * 2);
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
  }
  platform::HeadlessPlatform rig;
  App app{rig.platform};
};

// Row 7 gives (7 - 2) / 4 = 1, while row 25 between its two texts falls through to setting 4. In
// the last case the two clicks give no answer, so the key 2 must follow to end the screen.
TEST(ColourSettings, AKeyOrARowChoosesTheSettingStoredPlusOne) {
  struct Case {
    const char* what;
    std::function<void(platform::HeadlessConsole&)> input;
    int chosen;
  };
  const std::vector<Case> cases = {
      {"3", [](auto& c) { c.key("3"); }, 3},
      {"7", [](auto& c) { c.key("7"); }, 0},
      {"a letter", [](auto& c) { c.key("q"); }, 0},
      {"a cursor key", [](auto& c) { c.extended(key::kUp); }, 0},
      {"a click on row 20", [](auto& c) { c.clickCell(20, 40); }, 4},
      {"a click on row 7", [](auto& c) { c.clickCell(7, 5); }, 1},
      {"a click in the middle of row 25", [](auto& c) { c.clickCell(25, 40); }, 4},
      {"row 1 and row 24 ignored", [](auto& c) { c.clickCell(1, 5).clickCell(24, 5).key("2"); }, 2},
  };
  for (const Case& c : cases) {
    ColourRig t;
    c.input(t.rig.console);
    EXPECT_EQ(colourSettingsScreen(t.app), c.chosen) << c.what;
    EXPECT_EQ(t.word(1, 2), c.chosen + 1) << c.what;
    EXPECT_EQ(t.word(1, 1), 7) << "the rest of record 1 is kept";
  }
}

TEST(ColourSettings, LeavingWithoutAChoiceChangesNothing) {
  const std::vector<std::function<void(platform::HeadlessConsole&)>> ways = {
      [](auto& c) { c.key("\x1b"); },
      [](auto& c) { c.clickCell(10, 10, 2); },
      [](auto& c) { c.clickCell(25, 70); },
  };
  for (const auto& way : ways) {
    ColourRig t(4);
    way(t.rig.console);
    EXPECT_EQ(colourSettingsScreen(t.app), -1);
    EXPECT_EQ(t.word(1, 2), 4);
  }
}

// The stored 2 counts as off, so the first toggle writes 1 and the second 0. The first two calls
// end in ScriptExhausted once the screen is drawn, leaving row 25 to be read.
TEST(ColourSettings, F1TogglesTheBeepAndRedraws) {
  ColourRig t(2, 2);  // a stored 2 is off
  EXPECT_THROW(colourSettingsScreen(t.app), platform::ScriptExhausted);
  EXPECT_EQ(t.rig.console.textAt(25, 1, 24), "F1 - TOGGLE BEEP [ OFF ]");

  t.rig.console.key(key::extended(key::kF1));
  EXPECT_THROW(colourSettingsScreen(t.app), platform::ScriptExhausted);
  EXPECT_EQ(t.word(29, 1), 1);
  EXPECT_EQ(t.rig.console.textAt(25, 1, 24), "F1 - TOGGLE BEEP [ ON  ]");

  t.rig.console.clickCell(25, 3).key("\x1b");
  colourSettingsScreen(t.app);
  EXPECT_EQ(t.word(29, 1), 0) << "a click on the F1 text toggles it back";
}

TEST(ColourSettings, SamplesAreDrawnInTheirColours) {
  ColourRig t;
  EXPECT_THROW(colourSettingsScreen(t.app), platform::ScriptExhausted);
  auto& c = t.rig.console;
  // Sample 1 starts at row 6, with its text on row 7 and its rule on row 8.
  EXPECT_EQ(c.textAt(7, 1, 16), "COLOR SETTING 1 ");
  EXPECT_EQ(c.attrAt(7, 1), 0x1F);   // 15 on 1
  EXPECT_EQ(c.attrAt(7, 17), 0x1E);  // character 17 in accentFore 14
  EXPECT_EQ(c.textAt(7, 17, 1), "\x11");
  EXPECT_EQ(c.textAt(7, 62, 8), " PROMPT ");
  EXPECT_EQ(c.attrAt(7, 62), Toolbox::makeAttribute(1, 15));  // reverse
  EXPECT_EQ(c.attrAt(7, 72), 0x3F);                           // memoBack 3
  EXPECT_EQ(c.attrAt(7, 80), 0x1F) << "the sample's background to the end of the row";
  EXPECT_EQ(c.attrAt(8, 1), 0x12);   // the rule in frameFore 2 on textBack 1
  EXPECT_EQ(c.attrAt(19, 1), 0x31);  // sample 4: 1 on 3
  EXPECT_EQ(c.textAt(23, 15, 42), "Push a number to select one of the above: ");
  EXPECT_EQ(c.textAt(25, 69, 11), "ESC - Exit ");
}

TEST(ColourSettings, TitlePromptAndInsertIndicator) {
  ColourRig t;
  t.rig.console.type("MY TAPES").key("\r");
  std::string title;
  EXPECT_EQ(titlePrompt(t.app, title), 0);
  EXPECT_EQ(title, "MY TAPES");
  EXPECT_EQ(t.rig.console.textAt(25, 1, 14), " ENTER TITLE: ");
  t.rig.console.key("\x1b");
  EXPECT_EQ(titlePrompt(t.app, title), 2);

  // Code 1 is neither the colour screen nor the title prompt, so it flips the insert flag.
  runColourModule(t.app, 1);
  EXPECT_EQ(t.app.entry.insertFlag, 1);
  EXPECT_EQ(t.rig.console.textAt(2, 1, 5), " INS ");
  runColourModule(t.app, 1);
  EXPECT_EQ(t.app.entry.insertFlag, 0);
  EXPECT_EQ(t.rig.console.textAt(2, 1, 6), std::string(6, '\xCD'));
}

}  // namespace
}  // namespace vlm
