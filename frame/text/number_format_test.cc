/*
 * Compares the texts made from numbers and strings, and the numbers read back from text, with
 * exact expected results. Most tests run a table through one function and stream the input into
 * the failure message, so a failing row can be told from its neighbours.
 */
#include "frame/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vlm {
namespace {

struct PatternCase {
  double value;
  const char* pattern;
  const char* shown;
};

// A result keeps the pattern's width: "#####,.##" has nine positions, so 1234.5 gives " 1,234.50".
// Halves round away from zero (2.5 to 3, -2.5 to -3), and -0.4 loses its sign once it rounds to 0.
TEST(FormatNumber, Patterns) {
  const PatternCase cases[] = {
      {1234, "########,", "    1,234"},
      {0, "########,", "        0"},
      {999, "########,", "      999"},
      {1234567, "########,", "1,234,567"},
      {1234.5, "#####,.##", " 1,234.50"},
      {1234.567, "#####,.##", " 1,234.57"},
      {0.5, "#####,.##", "     0.50"},
      {-12.345, "#####,.##", "   -12.35"},
      {5, "###", "  5"},
      {2.5, "###", "  3"},
      {-2.5, "###", " -3"},
      {-0.4, "###", "  0"},
      {999, "###", "999"},
      {0.25, ".##", ".25"},
      {0.125, "##.##", " 0.13"},
      {12, "###% COMPLETE", " 12% COMPLETE"},
      {11, " SEARCHING ########,", " SEARCHING        11"},
      {12345, "ENTRY: #########,", "ENTRY:     12,345"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value, c.pattern), c.shown) << c.value << " " << c.pattern;
  }
}

// The minus sign takes a position too, so -100 needs four and overflows "###".
TEST(FormatNumber, NumberTooWideGetsPercentAndTheWholeNumber) {
  const PatternCase cases[] = {
      {1234, "###", "%1234"},
      {-100, "###", "%-100"},
      {123456789, "#####,", "%123,456,789"},
      {12345.678, "###.##", "%12345.68"},
      {1000, "###% COMPLETE", "%1000% COMPLETE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value, c.pattern), c.shown) << c.value << " " << c.pattern;
  }
}

TEST(FormatNumber, PatternWithoutDigitPositionsIsCopied) {
  EXPECT_EQ(formatNumber(5, "NONE"), "NONE");
  EXPECT_EQ(formatNumber(5, ""), "");
}

TEST(FormatNumber, InfinitiesAndNaNDoNotBreakIt) {
  EXPECT_EQ(formatNumber(std::nan(""), "###"), "  0");
  std::string huge = formatNumber(std::numeric_limits<double>::infinity(), "###");
  EXPECT_EQ(huge[0], '%');
  // The percent sign plus 309 digits, the length of the largest finite double: infinity is printed
  // as a finite number.
  EXPECT_EQ(huge.size(), 310u);
  EXPECT_EQ(plainNumber(std::numeric_limits<double>::infinity()), " 3.4028235E+38");
  EXPECT_EQ(plainNumber(-1e300), "-3.4028235E+38");
}

// Both backslashes count towards the width, so two of them around four spaces make six characters.
TEST(FormatText, FirstCharactersPaddedToThePatternWidth) {
  EXPECT_EQ(formatText("ABCDEFGH", "\\    \\"), "ABCDEF");
  EXPECT_EQ(formatText("AB", "\\    \\"), "AB    ");
  EXPECT_EQ(formatText("", "\\\\"), "  ");
}

// The first character is a space or a minus sign, and a zero before the decimal point is dropped.
TEST(PlainNumber, ShortestFormWithSignPosition) {
  const std::pair<double, const char*> cases[] = {
      {5, " 5"},
      {-2.5, "-2.5"},
      {0, " 0"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {1234, " 1234"},
      {9999999, " 9999999"},
      {16777216, " 16777216"},
      {0.1, " .1"},
      {1.5e-5, " .000015"},
      {1e20, " 1E+20"},
      {123.25, " 123.25"},
  };
  for (const auto& [value, shown] : cases) EXPECT_EQ(plainNumber(value), shown) << value;
}

// Reading stops at the first character that cannot continue the number, so a comma or an exponent
// ends it: "1,234" and "1E5" both give 1. Without any digit the result is 0.
TEST(ReadLeadingNumber, LongestLeadingNumber) {
  const std::pair<const char*, double> cases[] = {
      {"12 APPLES", 12}, {"-3.5x", -3.5}, {".5", 0.5},  {"1,234", 1},
      {"1E5", 1},        {"ABC", 0},      {"-", 0},     {".", 0},
      {"", 0},           {"+7", 7},       {"  42", 42}, {"12.5.6", 12.5},
      {"3.", 3},         {"- 5", 0},      {"007", 7},   {"19.95         ", 19.95},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(readLeadingNumber(text), value) << text;
  // Out-of-range input saturates: too large gives the largest double, too small gives 0.
  EXPECT_EQ(readLeadingNumber(std::string(400, '9')), std::numeric_limits<double>::max());
  EXPECT_EQ(readLeadingNumber("." + std::string(400, '0') + "1"), 0);
}

}  // namespace
}  // namespace vlm
