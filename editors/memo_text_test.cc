/*
 * Checks the memo text key by key, comparing lines, cursor and lines in use after each step.
 * textOf builds a text through the constructor, so each test starts from lines that have already
 * been re-flowed, and some check that result before pressing a key. The cursor and mode are then
 * set directly, which leaves the lines alone. Expected values hang on the margin of 65, the kept
 * width of 71 and the 20 lines, so changing one of these constants means working the numbers out
 * again.
 */
#include "editors/memo_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlm {
namespace {

const std::string HR(1, kHardReturn);

// Shifts the list by one, since element 0 of the array is not used; entries after the twentieth
// are dropped.
MemoText textOf(const std::vector<std::string>& lines) {
  MemoTextLines l{};
  for (size_t i = 0; i < lines.size() && i < 20; ++i) l[i + 1] = lines[i];
  return MemoText(l);
}

// ASSERT_TRUE needs a function returning void, and on failure leaves only this helper: the calling
// test runs on.
void typeText(MemoText& t, const std::string& s) {
  for (char c : s) ASSERT_TRUE(t.type(c)) << "typing " << s;
}

// 20 lines, each a short word, so that every line is in use.
std::vector<std::string> fullText() {
  std::vector<std::string> v;
  // The hard return keeps the opening pull-up from joining these short lines, which would leave
  // fewer than 20 in use.
  for (int i = 1; i <= 20; ++i) v.push_back("line" + std::to_string(i) + HR);
  return v;
}

// A word without spaces, so wrap finds no place to cut it; the running alphabet makes a lost or
// shifted character show up in a comparison.
std::string letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

TEST(MemoText, EnterInInsertModeSplitsTheLineAtTheCursor) {
  std::string thirty = letters(30);
  MemoText t = textOf({thirty});
  t.setInsertMode(true);
  // Column 10 means nine characters stay before the cut and 21 of the 30 move down.
  t.setCursor(1, 10);
  ASSERT_TRUE(t.enter());
  EXPECT_EQ(t.line(1), thirty.substr(0, 9) + HR);
  EXPECT_EQ(t.line(2), thirty.substr(9));
  EXPECT_EQ(t.line(2).size(), 21u);
  EXPECT_EQ(t.cursorLine(), 2);
  EXPECT_EQ(t.cursorColumn(), 1);
  EXPECT_EQ(t.linesInUse(), 2);
}

TEST(MemoText, EnterInOverwriteModeOnlyMovesAndLine20StaysPut) {
  MemoText t = textOf({"one two"});
  t.setCursor(1, 4);
  ASSERT_TRUE(t.enter());
  EXPECT_EQ(t.line(1), "one two") << "overwrite mode splits nothing";
  EXPECT_EQ(t.cursorLine(), 2);
  EXPECT_EQ(t.cursorColumn(), 1);

  for (bool insert : {false, true}) {
    MemoText u = textOf({"a" + HR, "b" + HR});
    u.setInsertMode(insert);
    // Column 3 of an empty line is allowed: the cursor may stand beyond the text, and ENTER must
    // not bring it back to column 1.
    u.setCursor(20, 3);
    EXPECT_TRUE(u.enter());
    EXPECT_EQ(u.cursorLine(), 20) << "ENTER on line 20 does nothing";
    EXPECT_EQ(u.cursorColumn(), 3);
    EXPECT_EQ(u.line(20), "");
    EXPECT_EQ(u.linesInUse(), 2);
  }
}

TEST(MemoText, AWordPassingTheMarginMovesWithTheCursorToANewLine) {
  // 60 characters of words, then a word typed from column 62 on.
  std::string start = "the quick brown fox jumps over the lazy dog and runs far awa ";
  ASSERT_EQ(start.size(), 61u);
  MemoText t = textOf({start});
  t.setCursor(1, 62);
  typeText(t, "yonder");  // columns 62..67: the 'd' at column 65, 'e' at 66 passes it
  EXPECT_EQ(t.line(1), start);
  EXPECT_EQ(t.line(2), "yonder");
  EXPECT_EQ(t.cursorLine(), 2);
  EXPECT_EQ(t.cursorColumn(), 7);
  EXPECT_EQ(t.linesInUse(), 2);
  typeText(t, " on");
  EXPECT_EQ(t.line(2), "yonder on");
}

TEST(MemoText, InsertingPushesTheLastWordOntoTheNextLine) {
  // 50 + 9 = 59 characters leave room for 7 up to column 66, and the next line is one word of 14,
  // so the opening pull-up takes nothing.
  std::string first = std::string(50, 'x') + " tail end";  // 59
  MemoText t = textOf({first, "nextwordislong"});
  ASSERT_EQ(t.line(2), "nextwordislong") << "too long to be pulled up";
  t.setInsertMode(true);
  t.setCursor(1, 1);
  typeText(t, "1234567");  // the line grows to 66: "end" passes the margin
  // In the grown line the last space is at column 63, so the cut falls at 64 and "end" leaves; the
  // cursor, at column 7 then, is before the cut and stays.
  EXPECT_EQ(t.line(1), "1234567" + std::string(50, 'x') + " tail ");
  EXPECT_EQ(t.line(2), "endnextwordislong") << "put in front of the next line as it is";
  EXPECT_EQ(t.cursorLine(), 1);
  EXPECT_EQ(t.cursorColumn(), 8);
}

TEST(MemoText, ALongWordNeverWraps) {
  std::string word = letters(70);
  MemoText t = textOf({word});
  EXPECT_EQ(t.line(1), word) << "the opening re-flow leaves it";
  EXPECT_EQ(t.line(2), "");
  // Column 71 is the last one a line keeps, so this character is still accepted although the line
  // cannot wrap.
  t.setCursor(1, 71);
  ASSERT_TRUE(t.type('z'));
  EXPECT_EQ(t.line(1), word + "z");
  EXPECT_EQ(t.line(2), "");
}

TEST(MemoText, BackspaceAtColumnOneJoinsTheLineToThePreviousOne) {
  MemoText t = textOf({"first" + HR, "second"});
  t.setCursor(2, 1);
  ASSERT_TRUE(t.backspace());
  EXPECT_EQ(t.line(1), "firstsecond") << "the hard return is the character removed";
  EXPECT_EQ(t.line(2), "");
  EXPECT_EQ(t.cursorLine(), 1);
  // The cursor takes the place of the removed hard return, the sixth character, and so stands on
  // the 's' of "second".
  EXPECT_EQ(t.cursorColumn(), 6);
  EXPECT_EQ(t.linesInUse(), 1);

  // With an empty line above there is no character to remove, so only the join happens.
  MemoText e = textOf({"", "below"});
  e.setCursor(2, 1);
  ASSERT_TRUE(e.backspace());
  EXPECT_EQ(e.line(1), "below");
  EXPECT_EQ(e.cursorColumn(), 1) << "onto an empty line: column 1";
}

TEST(MemoText, BackspaceWithinALine) {
  MemoText o = textOf({"abcdef"});
  o.setCursor(1, 4);
  ASSERT_TRUE(o.backspace());
  EXPECT_EQ(o.line(1), "ab def") << "overwrite mode leaves a space";
  EXPECT_EQ(o.cursorColumn(), 3);

  // Insert mode takes the character out and pulls up what now fits of the next line: up
  // to the run of spaces at the room's end.
  MemoText i = textOf({std::string(60, 'a') + " bcd", "ef gh"});
  ASSERT_EQ(i.line(1).size(), 64u) << "\"ef\" does not fit in one column";
  i.setInsertMode(true);
  i.setCursor(1, 62);
  ASSERT_TRUE(i.backspace());
  EXPECT_EQ(i.cursorColumn(), 61);
  // Taking out the space leaves 63 characters and room for 3; the third character of "ef gh" is a
  // space, so "ef " comes up and the line ends at column 66.
  EXPECT_EQ(i.line(1), std::string(60, 'a') + "bcdef ");
  EXPECT_EQ(i.line(2), "gh");
}

TEST(MemoText, PullUpFillsALineFromTheNextOne) {
  // Lines without a hard return are filled from the next line when the text is opened: a
  // line that empties is taken out.
  MemoText t = textOf({std::string(58, 'a') + " bbbbb", "cc dd", "ee" + HR, "ff"});
  // 64 characters leave room for 2, but the cut needs a space and neither "c" is one.
  EXPECT_EQ(t.line(1), std::string(58, 'a') + " bbbbb") << "\"cc\" does not fit";
  EXPECT_EQ(t.line(2), "cc ddee" + HR) << "no space is added";
  EXPECT_EQ(t.line(3), "ff");
  EXPECT_EQ(t.linesInUse(), 3);
  // Del makes room on line 1: "cc " comes up.
  t.setCursor(1, 1);
  ASSERT_TRUE(t.del());
  // Deleting one character widens the room from 2 to 3, just enough for "cc" with its space.
  EXPECT_EQ(t.line(1), std::string(57, 'a') + " bbbbbcc ");
  EXPECT_EQ(t.line(2), "ddee" + HR);
}

TEST(MemoText, DelRemovesACharacterOrJoinsTheNextLine) {
  MemoText t = textOf({"abc" + HR, "def"});
  t.setCursor(1, 2);
  ASSERT_TRUE(t.del());
  EXPECT_EQ(t.line(1), "ac" + HR);
  // The line is now three characters long, so the cursor is on its last one and Del joins instead
  // of only deleting.
  t.setCursor(1, 3);  // on the hard return
  ASSERT_TRUE(t.del());
  EXPECT_EQ(t.line(1), "acdef");
  EXPECT_EQ(t.line(2), "");
  EXPECT_EQ(t.linesInUse(), 1);

  MemoText p = textOf({"ab"});
  p.setCursor(1, 6);  // beyond the end: padded up to the cursor
  ASSERT_TRUE(p.del());
  EXPECT_EQ(p.line(1), "ab   ");
}

TEST(MemoText, TabInsertsSpacesOnlyInInsertModeAndBeforeTheMargin) {
  MemoText o = textOf({"abcdefgh"});
  o.setCursor(1, 2);
  ASSERT_TRUE(o.tab());
  EXPECT_EQ(o.line(1), "abcdefgh");
  EXPECT_EQ(o.cursorColumn(), 7);

  MemoText i = textOf({"abcdefgh"});
  i.setInsertMode(true);
  i.setCursor(1, 2);
  ASSERT_TRUE(i.tab());
  EXPECT_EQ(i.line(1), "a     bcdefgh");
  EXPECT_EQ(i.cursorColumn(), 7);

  // Column 60 is the last from which TAB still moves, to 65. Here the key is accepted but does
  // nothing, as a true result with an unchanged column shows.
  i.setCursor(1, 61);
  ASSERT_TRUE(i.tab());
  EXPECT_EQ(i.cursorColumn(), 61) << "61 + 5 passes the margin";
}

TEST(MemoText, LinesAreTakenOutAndPutInWithinTheLinesInUse) {
  MemoText t = textOf({"a" + HR, "b" + HR, "c" + HR});
  t.setCursor(2, 1);
  ASSERT_TRUE(t.insertLine());
  EXPECT_EQ(t.line(2), "");
  EXPECT_EQ(t.line(3), "b" + HR);
  EXPECT_EQ(t.linesInUse(), 4);
  ASSERT_TRUE(t.deleteLine());
  ASSERT_TRUE(t.deleteLine());
  EXPECT_EQ(t.line(2), "c" + HR);
  EXPECT_EQ(t.linesInUse(), 2);
  t.setCursor(5, 1);
  ASSERT_TRUE(t.insertLine());
  ASSERT_TRUE(t.deleteLine());
  EXPECT_EQ(t.line(2), "c" + HR) << "beyond the lines in use both do nothing";
  EXPECT_EQ(t.linesInUse(), 2);
}

// When line 20 holds text, nothing may push it off the end.
TEST(MemoText, AKeyThatWouldPushLine20OffIsRefusedAndChangesNothing) {
  struct Case {
    const char* name;
    int line, column;
    bool insert;
    bool (*key)(MemoText&);
  };
  const Case cases[] = {
      {"enter in insert mode", 3, 2, true, [](MemoText& t) { return t.enter(); }},
      {"inserted line", 3, 1, false, [](MemoText& t) { return t.insertLine(); }},
      {"wrap into a new line", 19, 1, true,
       [](MemoText& t) {
         for (int i = 0; i < 70; ++i) {
           if (!t.type(i % 8 == 7 ? ' ' : 'w')) return false;
         }
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoText t = textOf(fullText());
    ASSERT_EQ(t.linesInUse(), 20);
    t.setInsertMode(c.insert);
    t.setCursor(c.line, c.column);
    MemoTextLines before = t.lines();
    int beforeLine = t.cursorLine();
    bool accepted = c.key(t);
    EXPECT_FALSE(accepted);
    if (std::string(c.name) == "wrap into a new line") {
      // The characters before the one that needed a line went in; that one changed nothing.
      EXPECT_EQ(t.line(20), "line20" + HR);
      // The typed characters stand in front of the old text, so its last 7 characters must still
      // be the original line.
      EXPECT_EQ(t.line(19).substr(t.line(19).size() - 7), "line19" + HR);
    } else {
      EXPECT_EQ(t.lines(), before);
      EXPECT_EQ(t.cursorLine(), beforeLine);
    }
  }

  // Line 20 of spaces only (as every loaded line is) may go.
  std::vector<std::string> loaded(20, std::string(71, ' '));
  // 5 letters, the hard return and 65 spaces make the full 71 characters of a stored line.
  loaded[0] = "first" + HR + std::string(65, ' ');
  MemoText t = textOf(loaded);
  t.setInsertMode(true);
  t.setCursor(1, 3);
  EXPECT_TRUE(t.enter());
  EXPECT_EQ(t.line(1), "fi" + HR);
  EXPECT_EQ(t.line(2).substr(0, 4), "rst" + HR);
}

TEST(MemoText, TextPastTheKeptWidthIsRefused) {
  std::string word = letters(71);
  MemoText t = textOf({word});
  t.setCursor(1, 72);
  EXPECT_FALSE(t.type('z')) << "a 72nd character would be cut when the memo is saved";
  EXPECT_EQ(t.line(1), word);
  // The refusal brings back the cursor too, not just the text.
  EXPECT_EQ(t.cursorColumn(), 72);
  t.setInsertMode(true);
  t.setCursor(1, 5);
  EXPECT_FALSE(t.type('z'));
  EXPECT_EQ(t.line(1), word);
  // The space at column 5 gives wrap a place to cut: 4 letters and the space stay, and the other
  // 67 letters move down. They pass the margin but fit the 71 kept, so the key is accepted.
  EXPECT_TRUE(t.type(' ')) << "a space lets the line wrap";
  EXPECT_EQ(t.line(1), word.substr(0, 4) + " ");
  EXPECT_EQ(t.line(2), word.substr(4));
}

TEST(MemoText, CursorMoves) {
  const std::string l1 = "  alpha beta  gamma" + HR;
  const std::string l2 = " delta";
  struct Case {
    const char* name;
    int line, column;
    void (*key)(MemoText&);
    int wantLine, wantColumn;
  };
  const Case cases[] = {
      {"home: first non-space", 1, 12, [](MemoText& t) { t.home(); }, 1, 3},
      {"home on an empty line", 5, 9, [](MemoText& t) { t.home(); }, 5, 1},
      {"end: after the last character", 1, 1, [](MemoText& t) { t.end(); }, 1, 21},
      {"left at column 1: the margin of the line above", 2, 1, [](MemoText& t) { t.left(); }, 1,
       65},
      {"left at the start of the text", 1, 1, [](MemoText& t) { t.left(); }, 1, 1},
      {"right past the margin: next line", 1, 65, [](MemoText& t) { t.right(); }, 2, 1},
      {"up stops at line 1", 1, 4, [](MemoText& t) { t.up(); }, 1, 4},
      {"down stops at line 20", 20, 4, [](MemoText& t) { t.down(); }, 20, 4},
      {"ctrl-home keeps the column", 7, 9, [](MemoText& t) { t.top(); }, 1, 9},
      {"ctrl-end keeps the column", 2, 9, [](MemoText& t) { t.bottom(); }, 20, 9},
      {"ctrl-pgup", 7, 9, [](MemoText& t) { t.startOfText(); }, 1, 1},
      {"word right", 1, 3, [](MemoText& t) { t.wordRight(); }, 1, 9},
      {"word right over two spaces", 1, 9, [](MemoText& t) { t.wordRight(); }, 1, 15},
      {"word right from the last word: the next line's first word", 1, 15,
       [](MemoText& t) { t.wordRight(); }, 2, 2},
      {"word right at the end of the last line stays", 2, 6, [](MemoText& t) { t.wordRight(); }, 2,
       6},
      {"word right beyond the end does nothing", 2, 9, [](MemoText& t) { t.wordRight(); }, 2, 9},
      {"word left to the start of the word", 1, 11, [](MemoText& t) { t.wordLeft(); }, 1, 9},
      {"word left from a word's start", 1, 9, [](MemoText& t) { t.wordLeft(); }, 1, 3},
      {"word left over leading spaces", 1, 3, [](MemoText& t) { t.wordLeft(); }, 1, 1},
      {"word left at column 1: the last word of the line above", 2, 1,
       [](MemoText& t) { t.wordLeft(); }, 1, 15},
  };
  for (const Case& c : cases) {
    // A new text for each case, so that no move starts from where the one before it ended.
    MemoText t = textOf({l1, l2});
    t.setCursor(c.line, c.column);
    c.key(t);
    EXPECT_EQ(t.cursorLine(), c.wantLine) << c.name;
    EXPECT_EQ(t.cursorColumn(), c.wantColumn) << c.name;
  }
}

TEST(MemoText, TheOpeningReFlowWrapsLongLoadedLines) {
  // A line filled to 71 characters with words, as another program may have stored it.
  std::string full = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnnnn";
  ASSERT_EQ(full.size(), 71u);
  MemoText t = textOf({full, "", "zz"});
  // Thirteen words of four letters, each with its space, fill columns 1 to 65; the last word
  // starts at 66 and moves.
  EXPECT_EQ(t.line(1), full.substr(0, 65));
  EXPECT_EQ(t.line(2), "nnnnnn") << "into a new line when the next one is empty";
  EXPECT_EQ(t.line(4), "zz");
  EXPECT_EQ(t.linesInUse(), 4);
  EXPECT_EQ(t.cursorLine(), 1);
  EXPECT_EQ(t.cursorColumn(), 1);
  EXPECT_FALSE(t.insertMode());
}

TEST(MemoText, TheWindowScrollsToKeepTheCursorShown) {
  MemoText t = textOf({letters(71)});
  t.end();
  EXPECT_EQ(t.cursorColumn(), 72);
  // Column 72 still lies within the 74 columns shown, so nothing scrolls.
  EXPECT_EQ(t.firstColumn(), 1);
  t.setCursor(1, 80);
  // 80 - 74 + 1 = 7: the window moves just far enough to show the cursor in its last column.
  EXPECT_EQ(t.firstColumn(), 7);
  t.home();
  EXPECT_EQ(t.cursorColumn(), 1);
  EXPECT_EQ(t.firstColumn(), 1);
}

}  // namespace
}  // namespace vlm
