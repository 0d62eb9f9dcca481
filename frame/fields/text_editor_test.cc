/*
 * Plays scripted keys and clicks into the text editor on a headless console and checks the text,
 * the exit code and the two arguments that can carry mouse coordinates back. The big table takes
 * one short key sequence per case; the tests after it cover automatic ending at the last
 * character, refused input, drawing, cursor shapes and the lock indicators. Tests of a field that
 * is still waiting let the script run dry: the editor then leaves by ScriptExhausted, without its
 * closing steps, and the screen can be looked at in mid-edit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/fields/fields.h"
#include "frame/toolbox/toolbox.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"

namespace vlm {
namespace {

using Keys = std::vector<std::string>;

std::string ext(int scan) { return key::extended(scan); }
const std::string kEnter(1, key::kEnter);
const std::string kEsc(1, key::kEsc);
const std::string kTab(1, key::kTab);
const std::string kBack(1, key::kBackspace);

class EditTextTest : public ::testing::Test {
 protected:
  EditTextTest() { tb.setMousePresent(true); }

  // digitsOnly and attribute are here because the editor may write to both; run() sets them to the
  // values it was given before the call.
  struct Result {
    std::string text;
    int exitCode = -1;
    int digitsOnly = 0;
    int attribute = 0;
  };

  Result run(std::string text, int maxLength, const Keys& keys, bool upper = false,
             int digitsOnly = 0, int attribute = 0x1E) {
    // The whole script is queued before the editor starts, as the call does not return in between.
    // Events a test has queued itself come first.
    for (const auto& k : keys) rig.console.key(k);
    tb.locate(5, 10);
    Result r;
    r.digitsOnly = digitsOnly;
    r.attribute = attribute;
    editText(tb, text, maxLength, upper, r.digitsOnly, r.exitCode, r.attribute, &locks);
    r.text = text;
    return r;
  }

  platform::HeadlessPlatform rig;
  Toolbox tb{rig.platform};
  LockIndicators locks;
};

TEST_F(EditTextTest, KeysEditTheTextAndEndTheField) {
  // The edits are in overwrite mode unless a case presses Ins. A refused Ins shows in the result:
  // with "AB" and the cursor past the end, C gives "ABC" and Z on position 1 then gives "ZBC",
  // where insert mode would have made "ZABC". In the same way X marks where a word move ended: the
  // second Ctrl-Right in "ONE TWO" stops on the final O, giving "ONE TWX".
  struct Case {
    const char* name;
    std::string given;
    int maxLength;
    Keys keys;
    std::string want;
    int exitCode;
  } cases[] = {
      {"enter keeps the text", "HELLO", 10, {kEnter}, "HELLO", 0},
      {"tab goes forward", "HELLO", 10, {kTab}, "HELLO", 0},
      {"down goes forward", "HELLO", 10, {ext(key::kDown)}, "HELLO", 0},
      {"up goes back", "HELLO", 10, {ext(key::kUp)}, "HELLO", 1},
      {"shift-tab goes back", "HELLO", 10, {ext(key::kShiftTab)}, "HELLO", 1},
      {"left on position 1 goes back unchanged", "HELLO", 10, {ext(key::kLeft)}, "HELLO", 1},
      {"left after right goes back to 1, then back",
       "HELLO",
       10,
       {ext(key::kRight), ext(key::kLeft), ext(key::kLeft)},
       "HELLO",
       1},
      {"esc cancels", "HELLO", 10, {"J", kEsc}, "JELLO", 2},
      {"overwrite replaces", "HELLO", 10, {"J", kEnter}, "JELLO", 0},
      {"overwrite after the end grows the text", "AB", 10, {ext(key::kEnd), "C", kEnter}, "ABC", 0},
      {"right past the field ends it",
       "AB",
       3,
       {ext(key::kRight), ext(key::kRight), ext(key::kRight)},
       "AB",
       0},
      {"end of a full field ends it", "ABC", 3, {ext(key::kEnd)}, "ABC", 0},
      {"home", "ABC", 10, {ext(key::kEnd), ext(key::kHome), "X", kEnter}, "XBC", 0},
      {"del pulls the rest left", "ABCD", 10, {ext(key::kRight), ext(key::kDel), kEnter}, "ACD", 0},
      {"del after the end does nothing",
       "AB",
       10,
       {ext(key::kEnd), ext(key::kDel), kEnter},
       "AB",
       0},
      {"backspace at the end", "ABCD", 10, {ext(key::kEnd), kBack, kEnter}, "ABC", 0},
      {"backspace inside",
       "ABCD",
       10,
       {ext(key::kRight), ext(key::kRight), kBack, kEnter},
       "ACD",
       0},
      {"backspace on position 1 does nothing", "AB", 10, {kBack, kEnter}, "AB", 0},
      {"ctrl-end erases to the end",
       "HELLO WORLD",
       20,
       {ext(key::kRight), ext(key::kRight), ext(key::kRight), ext(key::kRight), ext(key::kRight),
        ext(key::kCtrlEnd), kEnter},
       "HELLO",
       0},
      {"ctrl-end past the end does nothing",
       "AB",
       10,
       {ext(key::kEnd), ext(key::kCtrlEnd), kEnter},
       "AB",
       0},
      {"ctrl-right to the next word",
       "ONE TWO THREE",
       20,
       {ext(key::kCtrlRight), "X", kEnter},
       "ONE XWO THREE",
       0},
      {"ctrl-right twice",
       "ONE TWO THREE",
       20,
       {ext(key::kCtrlRight), ext(key::kCtrlRight), "X", kEnter},
       "ONE TWO XHREE",
       0},
      {"ctrl-right in the last word stops on the last character",
       "ONE TWO",
       20,
       {ext(key::kCtrlRight), ext(key::kCtrlRight), "X", kEnter},
       "ONE TWX",
       0},
      {"ctrl-left from the end to the last word",
       "ONE TWO THREE",
       20,
       {ext(key::kEnd), ext(key::kCtrlLeft), "X", kEnter},
       "ONE TWO XHREE",
       0},
      {"ctrl-left twice",
       "ONE TWO THREE",
       20,
       {ext(key::kEnd), ext(key::kCtrlLeft), ext(key::kCtrlLeft), "X", kEnter},
       "ONE XWO THREE",
       0},
      {"ctrl-left inside a word goes to its start",
       "ONE TWO",
       20,
       {ext(key::kCtrlRight), ext(key::kRight), ext(key::kRight), ext(key::kCtrlLeft), "X", kEnter},
       "ONE XWO",
       0},
      {"ctrl-left on position 1 stays", "ONE", 20, {ext(key::kCtrlLeft), "X", kEnter}, "XNE", 0},
      {"insert pushes the rest right", "ABC", 10, {ext(key::kIns), "X", "Y", kEnter}, "XYABC", 0},
      {"ins twice is overwrite again",
       "ABC",
       10,
       {ext(key::kIns), ext(key::kIns), "X", kEnter},
       "XBC",
       0},
      {"insert refused in a full field", "ABC", 3, {ext(key::kIns), "X", kEnter}, "XBC", 0},
      {"insert refused past the end of the text",
       "AB",
       5,
       {ext(key::kEnd), ext(key::kIns), "C", ext(key::kHome), "Z", kEnter},
       "ZBC",
       0},
      {"insert after moving past the text keeps the character",
       "AB",
       6,
       {ext(key::kIns), ext(key::kEnd), ext(key::kRight), "Z", kEnter},
       "AB Z",
       0},
      {"alt-c clears", "HELLO", 10, {key::alt('C'), "HI", kEnter}, "HI", 0},
      {"alt-r restores the text as given",
       "HELLO",
       10,
       {"J", ext(key::kDel), key::alt('C'), "X", "Y", key::alt('R'), kEnter},
       "HELLO",
       0},
      {"alt-r leaves insert mode",
       "ABC",
       10,
       {ext(key::kIns), key::alt('R'), "X", kEnter},
       "XBC",
       0},
      {"trailing spaces typed are kept", "AB", 10, {ext(key::kEnd), " ", kEnter}, "AB ", 0},
      {"other control characters are ignored", "AB", 10, {key::ctrl('A'), kEnter}, "AB", 0},
      {"other extended keys are ignored",
       "AB",
       10,
       {ext(key::kF3), ext(key::kPgDn), kEnter},
       "AB",
       0},
      {"a field of no characters ends at once", "", 0, {}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = run(c.given, c.maxLength, c.keys);
    EXPECT_EQ(r.text, c.want);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // The console is shared by the cases, so a key left in the script or in the keyboard buffer
    // would be played into the next one.
    EXPECT_TRUE(rig.console.scriptEmpty());
    EXPECT_TRUE(rig.console.keyboard.empty());
  }
}

TEST_F(EditTextTest, FillingTheFieldEndsItAtTheLastCharacter) {
  // No case has an ENTER: the last character itself must end the field. Overwriting "ABCD" from
  // position 3 ends after Y on position 4, while inserting X into "ABC" ends at once because the
  // text reaches 4 characters.
  struct Case {
    const char* name;
    std::string given;
    int maxLength;
    Keys keys;
    std::string want;
  } cases[] = {
      {"eight characters into eight", "", 8, {"A", "B", "C", "D", "E", "F", "G", "H"}, "ABCDEFGH"},
      {"overwrite to the end", "ABCD", 4, {ext(key::kRight), ext(key::kRight), "X", "Y"}, "ABXY"},
      {"insert up to the length", "ABC", 4, {ext(key::kIns), "X"}, "XABC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keys keys = c.keys;
    keys.push_back("Z");  // must still be waiting afterwards
    Result r = run(c.given, c.maxLength, keys);
    EXPECT_EQ(r.text, c.want);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_FALSE(rig.console.scriptEmpty());
    // Pumping and popping the Z also removes it, so that the next case does not start with it.
    rig.console.pump(0);
    EXPECT_EQ(rig.console.keyboard.pop(), "Z");
  }
}

// 40 characters do not fit into 32, so the editor has to return before it draws or reads. The
// queued AB is there to prove that no key is taken.
TEST_F(EditTextTest, TooLongTextComesBackAtOnce) {
  std::string forty(40, 'Q');
  rig.console.type("AB");
  Result r = run(forty, 32, {});
  EXPECT_EQ(r.text, forty);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(rig.console.textAt(5, 10, 5), "     ") << "nothing drawn";
  EXPECT_FALSE(rig.console.scriptEmpty()) << "no key read";
}

TEST_F(EditTextTest, UpperCaseAndDigitsOnly) {
  Result up = run("", 5, {"a", "b", "1", "z", kEnter}, /*upper=*/true);
  EXPECT_EQ(up.text, "AB1Z");
  EXPECT_TRUE(rig.console.tunes.empty());

  // A non-zero flag restricts the field to digits. The letter and the blank are refused, each with
  // one tune, and leave the cursor where it is, so 3 lands on position 3.
  Result dig = run("12", 5, {ext(key::kEnd), "a", " ", "3", kEnter}, false, /*digitsOnly=*/-1);
  EXPECT_EQ(dig.text, "123");
  EXPECT_EQ(dig.exitCode, 0);
  ASSERT_EQ(rig.console.tunes.size(), 2u);
  EXPECT_EQ(rig.console.tunes[0], "L16O3EC");
  EXPECT_EQ(dig.digitsOnly, -1) << "the flag is only overwritten by a mouse exit";
}

TEST_F(EditTextTest, MouseButtons) {
  // With cells of 8 by 8 pixels, column 41 gives x = 40 * 8 = 320 and row 12 gives y = 11 * 8 =
  // 88.
  rig.console.type("AB").clickCell(12, 41);
  Result left = run("", 10, {});
  EXPECT_EQ(left.exitCode, 5);
  EXPECT_EQ(left.text, "AB");
  EXPECT_EQ(left.digitsOnly, 320) << "mouse x";
  EXPECT_EQ(left.attribute, 88) << "mouse y";

  // The third argument picks the right button. It exits without coordinates, so the attribute
  // passed in stays 0x1E.
  rig.console.clickCell(3, 3, 2);
  Result right = run("XY", 10, {});
  EXPECT_EQ(right.exitCode, 2);
  EXPECT_EQ(right.text, "XY");
  EXPECT_EQ(right.attribute, 0x1E);

  tb.setMousePresent(false);
  rig.console.clickCell(3, 3).key(kEnter);
  Result none = run("XY", 10, {});
  EXPECT_EQ(none.exitCode, 0) << "without a mouse driver clicks are not seen";
}

TEST_F(EditTextTest, DrawsTheFieldAndPlacesTheCursor) {
  // End puts the cursor on position 3 of the field, column 10 + 3 - 1 = 12; with no further key
  // the editor is caught waiting there.
  rig.console.key(ext(key::kEnd));
  tb.locate(5, 10);
  std::string text = "AB";
  int digits = 0, exitCode = -1, attribute = 0x1E;
  EXPECT_THROW(editText(tb, text, 5, false, digits, exitCode, attribute, &locks),
               platform::ScriptExhausted)
      << "the editor waits for the next key instead of spinning";
  EXPECT_EQ(rig.console.textAt(5, 10, 6), "AB    ");
  EXPECT_EQ(rig.console.attrAt(5, 14), 0x1E);
  // Columns 10 to 14 belong to the field, so 15 is the first cell it must not colour.
  EXPECT_EQ(rig.console.attrAt(5, 15), 7) << "the field ends at its length";
  const auto& cur = rig.console.video.cursor;
  EXPECT_EQ(cur.row, 5);
  EXPECT_EQ(cur.column, 12);
  EXPECT_TRUE(cur.visible);
  EXPECT_EQ(cur.startLine, 6) << "overwrite cursor";
}

TEST_F(EditTextTest, CursorShapes) {
  struct Case {
    int adapter;
    int insertStart, insertEnd, overStart, overEnd;
  } cases[] = {{7, 0, 7, 6, 7}, {2, 0, 13, 12, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adapter);
    // A platform of its own per case lets the adapter be set before the Toolbox is built.
    platform::HeadlessPlatform r2;
    r2.console.adapter = c.adapter;
    Toolbox t2{r2.platform};
    r2.console.extended(key::kIns);
    std::string text = "ABC";
    int digits = 0, exitCode = -1, attribute = 7;
    // Leaving by the exception skips finish(), so the insert shape is still set and text is still
    // "ABC" for the second call.
    EXPECT_THROW(editText(t2, text, 10, false, digits, exitCode, attribute),
                 platform::ScriptExhausted);
    EXPECT_EQ(r2.console.video.cursor.startLine, c.insertStart);
    EXPECT_EQ(r2.console.video.cursor.endLine, c.insertEnd);

    // The new call starts in overwrite mode again, hence the second Ins.
    r2.console.extended(key::kIns).type("X").key(kEnter);
    editText(t2, text, 10, false, digits, exitCode, attribute);
    EXPECT_EQ(text, "XABC") << "insert mode";
    EXPECT_EQ(r2.console.video.cursor.startLine, c.overStart) << "overwrite cursor at the end";
    EXPECT_EQ(r2.console.video.cursor.endLine, c.overEnd);
    EXPECT_FALSE(r2.console.video.cursor.visible) << "hidden when the editor returns";
  }
}

TEST_F(EditTextTest, FieldRunsOnPastColumn80) {
  rig.console.type("VWXYZ");
  // Columns 78 to 80 take the first three characters; the other two go on at column 1 of the next
  // row.
  tb.locate(3, 78);
  std::string text;
  int digits = 0, exitCode = -1, attribute = 0x70;
  // No indicator state is passed, so the editor uses one of its own. The fifth character ends the
  // field without ENTER.
  editText(tb, text, 5, false, digits, exitCode, attribute);
  EXPECT_EQ(text, "VWXYZ");
  EXPECT_EQ(rig.console.textAt(3, 78, 3), "VWX");
  EXPECT_EQ(rig.console.textAt(4, 1, 2), "YZ");
}

TEST_F(EditTextTest, CapsLockShowsWithinTheSamePoll) {
  // Only the lock flags are scripted, no key, so the indicator has to follow the flags without one
  // being typed.
  rig.console.shiftFlags(platform::kCapsLock);
  tb.locate(5, 10);
  std::string text = "AB";
  int digits = 0, exitCode = -1, attribute = 7;
  EXPECT_THROW(editText(tb, text, 5, false, digits, exitCode, attribute, &locks),
               platform::ScriptExhausted);
  EXPECT_EQ(rig.console.textAt(25, 69, 5), " CAP ");
  EXPECT_EQ(rig.console.attrAt(25, 69), 112);
  EXPECT_EQ(rig.console.video.cursor.row, 5) << "the cursor goes back into the field";
  EXPECT_EQ(rig.console.video.cursor.column, 10);
  // Set through the pointer, so the caller's record is right even though the call ended in an
  // exception.
  EXPECT_TRUE(locks.capsShown);
}

}  // namespace
}  // namespace vlm
