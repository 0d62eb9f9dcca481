/*
 * Checks the driver-byte lookup and the text conversion against tables of cases. The lookup is
 * compared with the expected code page number; the conversion is compared on both its text and its
 * count of lost characters. Both loops use EXPECT, so a failing row is reported and the rows after
 * it still run.
 */
#include "index/dbase/dbf_code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace vlm::dbase {
namespace {

TEST(CodePageOfLanguageDriver, NamesTheCodePagesOfTheCommonMarks) {
  struct Case {
    // Held as int so that a failure prints the mark as a number; a uint8_t would be streamed as a
    // character.
    int driver;
    int codePage;
  } cases[] = {
      {0x00, 437},  {0x01, 437},  {0x1B, 437},  {0x02, 850}, {0x37, 850}, {0x03, 1252},
      {0x57, 1252}, {0x58, 1252}, {0x64, 852},  {0x1F, 852}, {0x26, 866}, {0x65, 866},
      {0x66, 865},  {0xC8, 1250}, {0xC9, 1251}, {0x13, 0},   {0x4D, 0},   {0xFF, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codePageOfLanguageDriver(static_cast<uint8_t>(c.driver)), c.codePage) << c.driver;
  }
}

// Some literals are split after a hex escape because C++ takes all hex digits that follow into the
// escape: "\xED" joined to "a" would be read as one value too large for a char.
TEST(ToCodePage437, ConvertsWhatCodePage437HasAndMarksTheRest) {
  struct Case {
    const char* name;
    int codePage;
    std::string from;
    std::string to;
    int lost;
  } cases[] = {
      {"windows: i and a acute", 1252,
       "Garc\xED"
       "a M\xE1rquez",
       "Garc\xA1"
       "a M\xA0rquez",
       0},
      {"windows: u umlaut, sharp s, n tilde", 1252,
       "M\xFCller Stra\xDF"
       "e a\xF1o",
       "M\x81ller Stra\xE1"
       "e a\xA4o",
       0},
      {"windows: euro and an unused code", 1252, "5\x80 \x81", "5? ?", 2},
      {"windows: section sign would be a control code", 1252,
       "\xA7"
       "1",
       "?1", 1},
      {"dos multilingual: e acute, o slash", 850, "\x82t\x82 \x9B", "\x82t\x82 ?", 1},
      {"dos eastern europe: c caron, e acute", 852, "\x9F\x82", "?\x82", 1},
      {"dos russian: Cyrillic", 866, "\x80\x81\x82 ok", "??? ok", 3},
      {"dos nordic: a ring", 865, "\x86", "\x86", 0},
      {"dos nordic: o and O with stroke, currency sign; sharp s as in 437", 865,
       "\x9B\x9D\xAF\xE1\xB3", "???\xE1\xB3", 3},
      {"windows eastern europe: n acute, e acute", 1250, "\xF1\xE9", "?\x82", 1},
      {"windows russian: Cyrillic, no-break space", 1251, "\xC0\xA0", "?\xFF", 1},
      {"code page 437 as stored", 437, "\x82\x15\xFF", "\x82\x15\xFF", 0},
      {"unknown code page as stored", 0, "\x82\xE9", "\x82\xE9", 0},
      {"plain ASCII", 1252, "Plain text 123", "Plain text 123", 0},
  };
  for (const Case& c : cases) {
    // Starts at 0 for each case, so the expected count is that of one text alone.
    int lost = 0;
    EXPECT_EQ(toCodePage437(c.from, c.codePage, &lost), c.to) << c.name;
    EXPECT_EQ(lost, c.lost) << c.name;
  }
}

}  // namespace
}  // namespace vlm::dbase
