#include "frame/text/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// addLeadingNumbers of one field: the fields lie in a buffer with nothing readable past the
// 8 spare bytes, so a look past them shows up under the address checker.
double addedUp(const std::string& text) {
  std::vector<char> bytes(text.size() + 8, '9');
  std::copy(text.begin(), text.end(), bytes.begin());
  double sum = -0.0;  // -0 + x is x, the sign of a zero included
  addLeadingNumbers(bytes.data(), text.size(), bytes.size(), 1, &sum);
  return sum;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Digits around the point at every length up to a word and past it, what stops a number,
// signs and spaces, and digits that end at the field's end with more digits after it.
const char* const kTrickyFields[] = {
    "",
    "1",
    "12345678",
    "123456789",
    "1234567.8",
    "1.2345678",
    "1234567.12",
    "12345678.1",
    ".1234567",
    ".12345678",
    "0.1",
    "19.95   ",
    "9999.99",
    "12.5.6",
    "3.",
    ".",
    "..5",
    "-",
    "+",
    "-.",
    "-0",
    "- 5",
    "  -12.25",
    "+7",
    "   ",
    "        ",
    "ABC",
    "1,234",
    "1E5",
    "007",
    "\2005",  // 128, then 5
    "5\xB9",
    "12\t3",
    "0000000000.5",
    "99999999999999",
    "1.5  x",
};

TEST(AddLeadingNumbers, ReadsEveryFieldAsTheLeadingNumberRuleDoes) {
  for (const char* text : kTrickyFields) {
    for (size_t width = 0; width <= std::strlen(text); ++width) {
      std::string field(text, width);
      EXPECT_TRUE(sameBits(addedUp(field), readLeadingNumber(field)))
          << "\"" << field << "\": " << addedUp(field) << " against " << readLeadingNumber(field);
    }
  }
  // A field cut short: the digits after it are not part of the number.
  EXPECT_EQ(addedUp("12"), 12);
  EXPECT_EQ(addedUp("1.5"), 1.5);
}

TEST(AddLeadingNumbers, AgreesWithTheRuleOnMixedTexts) {
  std::mt19937 random(29);
  const std::string alphabet = "0123456789012345678901234567890123456789.. +-x";
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 21, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    ASSERT_TRUE(sameBits(addedUp(text), readLeadingNumber(text))) << "\"" << text << "\"";
  }
}

TEST(AddLeadingNumbers, AddsTheFieldsInTheirOrder) {
  // Records of 12 bytes with the field at 3, plain numbers and others mixed; the sum is the
  // one a field-by-field addition gives, rounding included.
  const char* values[] = {"0.1", "0.2", " 0.3", "1e9", "-0.7", "123456789", "0.1", "x"};
  std::vector<char> records(std::size(values) * 12 + 8, '#');
  double expected = 0.5;
  for (size_t i = 0; i < std::size(values); ++i) {
    std::string field = std::string(values[i]) + std::string(6, ' ');
    field.resize(6);
    std::copy(field.begin(), field.end(), records.begin() + static_cast<long>(i * 12 + 3));
    expected += readLeadingNumber(field);
  }
  double sum = 0.5;
  addLeadingNumbers(records.data() + 3, 6, 12, std::size(values), &sum);
  EXPECT_TRUE(sameBits(sum, expected)) << sum << " against " << expected;
}

TEST(ReadLeadingNumbers, GivesTheValuesAddLeadingNumbersAdds) {
  // The tricky fields and random ones, in records of 16 bytes with a field of 10 at 2: the
  // values one by one are the rule's, and added in order they make addLeadingNumbers' sum.
  std::vector<std::string> fields(std::begin(kTrickyFields), std::end(kTrickyFields));
  std::mt19937 random(31);
  const std::string alphabet = "0123456789012345678901234567890123456789.. +-x";
  for (int i = 0; i < 5000; ++i) {
    std::string text(random() % 11, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    fields.push_back(text);
  }
  constexpr size_t kWidth = 10, kStride = 16;
  std::vector<char> records(fields.size() * kStride + 8, '7');
  for (size_t i = 0; i < fields.size(); ++i) {
    fields[i].resize(std::min<size_t>(fields[i].size(), kWidth));
    fields[i].resize(kWidth, ' ');
    std::copy(fields[i].begin(), fields[i].end(),
              records.begin() + static_cast<long>(i * kStride + 2));
  }
  std::vector<double> values(fields.size(), 42);
  readLeadingNumbers(records.data() + 2, kWidth, kStride, fields.size(), values.data());
  double sum = 0.25;
  double added = 0.25;
  addLeadingNumbers(records.data() + 2, kWidth, kStride, fields.size(), &added);
  for (size_t i = 0; i < fields.size(); ++i) {
    ASSERT_TRUE(sameBits(values[i], readLeadingNumber(fields[i]))) << "\"" << fields[i] << "\"";
    sum += values[i];
  }
  EXPECT_TRUE(sameBits(sum, added)) << sum << " against " << added;
}

}  // namespace
}  // namespace vlm
