#include "index/index_keys.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(IndexKeyLength, FollowsTheLineLength) {
  // The pairs sit on both sides of each change of rule: 25 and 26, 50 and 51, then 64 and 65,
  // where the length drops to 0.
  const std::pair<int, int> cases[] = {{1, 2},   {2, 2},   {25, 25}, {26, 25}, {40, 25},
                                       {50, 25}, {51, 26}, {52, 26}, {63, 32}, {64, 32},
                                       {0, 0},   {65, 0},  {-3, 0}};
  for (const auto& [line, key] : cases) EXPECT_EQ(indexKeyLength(line), key) << line;
}

CatalogDescription catalogWith(int length, int code = kCodeIndexedText,
                               bool leadingSymbol = false) {
  CatalogDescription c;
  c.lineLength[1] = length;
  c.lineCode[1] = code;
  c.sortFlag = leadingSymbol ? 1 : 0;
  return c;
}

TEST(BuildIndexKey, CutsOrPadsToTheKeyLengthAndKeepsLetterCase) {
  // A space is below "0", so " Zoo" loses it like any symbol, and "!" leaves a key of blanks. The
  // byte 0x82 stays, being above "0" when read unsigned.
  struct Case {
    int length;
    bool leadingSymbol;
    std::string text;
    std::string key;
  } cases[] = {
      {1, false, "A", "A "},
      {40, false, "The first twenty-five characters and more", "The first twenty-five cha"},
      {64, false, std::string(64, 'x'), std::string(32, 'x')},
      {5, false, "apple", "apple"},
      {5, false, "", "     "},
      {8, true, " Zoo", "Zoo     "},
      {8, true, "(Zoo", "Zoo     "},
      {8, true, "0Zoo", "0Zoo    "},  // the digit 0 is kept
      {8, true, "!", "        "},
      {8, false, "(Zoo", "(Zoo    "},
      {4, true, "/abcdef", "abc "},  // the key keeps its length
      {8, true, "\x82t\x82", "\x82t\x82     "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buildIndexKey(catalogWith(c.length, kCodeIndexedText, c.leadingSymbol), 1, c.text),
              c.key)
        << c.text;
  }
  // A line's key is taken from the line's text, never from beyond its length.
  EXPECT_EQ(buildIndexKey(catalogWith(1), 1, "AB"), "A ");
}

TEST(IsIndexedLine, CodesThreeAndFiveWithALength) {
  // Neither the code nor the length is enough alone: code 3 with length 0 is not indexed, nor is
  // code 2 with length 10.
  struct Case {
    int code;
    int length;
    bool indexed;
  } cases[] = {{3, 10, true}, {5, 10, true},  {2, 10, false}, {4, 10, false},
               {3, 0, false}, {0, 10, false}, {3, 64, true}};
  // A failure prints code and length run together: 310 is code 3, length 10.
  for (const Case& c : cases) {
    EXPECT_EQ(isIndexedLine(catalogWith(c.length, c.code), 1), c.indexed) << c.code << c.length;
  }
  EXPECT_FALSE(isIndexedLine(catalogWith(10), 0));
  EXPECT_FALSE(isIndexedLine(catalogWith(10), 22));
}

}  // namespace
}  // namespace vlm
