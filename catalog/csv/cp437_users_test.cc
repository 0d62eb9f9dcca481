// The users of the one code page 437 table and where their rules part: the screen and a CSV
// file take every code as text, symbols 1-31 included; a typed key and a dBase text take no
// code below 32, since it would read as a control character.
#include <gtest/gtest.h>

#include <string>

#include "catalog/csv/cp437_text.h"
#include "index/dbase/dbf_code_page.h"
#include "platform/cp437.h"
#include "platform/terminal/input_decoder.h"

namespace vlm {
namespace {

// What typing the UTF-8 text gives: the key text, or "refused".
std::string typed(const std::string& utf8) {
  platform::InputDecoder d;
  d.feed(utf8, 0);
  d.expire(10'000);
  std::string out;
  for (const platform::InputEvent& e : d.takeAll()) {
    out += e.kind == platform::InputEvent::kRefused ? std::string("refused") : e.key;
  }
  return out;
}

TEST(Cp437Users, EachUserTakesTheTableByItsOwnRule) {
  struct Case {
    const char* name;
    std::string utf8;
    int code;          // the table's code; -1 for none
    int windowsCode;   // the character in code page 1252 (a dBase table's text); -1 for none
    bool controlCode;  // below 32: text for the screen and CSV, refused when typed or imported
  } cases[] = {
      {"smiley", "\xE2\x98\xBA", 0x01, -1, true},
      {"bullet", "\xE2\x80\xA2", 0x07, 0x95, true},
      {"section sign", "\xC2\xA7", 0x15, 0xA7, true},
      {"pilcrow", "\xC2\xB6", 0x14, 0xB6, true},
      {"house", "\xE2\x8C\x82", 0x7F, -1, false},
      {"e acute", "\xC3\xA9", 0x82, 0xE9, false},
      {"box line", "\xE2\x94\x82", 0xB3, -1, false},
      {"no-break space", "\xC2\xA0", 0xFF, 0xA0, false},
      {"euro sign", "\xE2\x82\xAC", -1, 0x80, false},
  };
  for (const Case& c : cases) {
    const std::string code = c.code < 0 ? "?" : std::string(1, static_cast<char>(c.code));
    std::string csvIn;
    csv::appendCp437Text(csvIn, c.utf8);
    EXPECT_EQ(csvIn, code) << c.name;
    if (c.code >= 0) {
      EXPECT_EQ(platform::cp437ToUtf8(static_cast<uint8_t>(c.code)), c.utf8) << c.name;
      std::string csvOut;
      csv::appendUtf8Text(csvOut, code);
      EXPECT_EQ(csvOut, c.utf8) << c.name;
    }
    const bool taken = c.code >= 0 && !c.controlCode;
    EXPECT_EQ(typed(c.utf8), taken ? code : "refused") << c.name;
    if (c.windowsCode >= 0) {
      int lost = 0;
      EXPECT_EQ(dbase::toCodePage437(std::string(1, static_cast<char>(c.windowsCode)), 1252, &lost),
                taken ? code : "?")
          << c.name;
      EXPECT_EQ(lost, taken ? 0 : 1) << c.name;
    }
  }
}

TEST(Cp437Users, CodeZeroShowsAsASpaceThatReadsBackAs32) {
  EXPECT_EQ(platform::cp437ToUtf8(0), " ");
  std::string out;
  csv::appendUtf8Text(out, std::string(1, '\0'));
  EXPECT_EQ(out, " ");
  EXPECT_EQ(platform::unicodeToCp437(U' '), 32);
  EXPECT_EQ(platform::unicodeToCp437(U'\0'), -1);
  EXPECT_EQ(platform::unicodeToCp437(U'\t'), -1);
}

TEST(Cp437Users, EveryCodeFrom1ReadsBackAsItself) {
  for (int c = 1; c < 256; ++c) {
    EXPECT_EQ(platform::unicodeToCp437(platform::cp437ToUnicode(static_cast<uint8_t>(c))), c);
    std::string in;
    csv::appendCp437Text(in, platform::cp437ToUtf8(static_cast<uint8_t>(c)));
    EXPECT_EQ(in, std::string(1, static_cast<char>(c))) << c;
  }
}

}  // namespace
}  // namespace vlm
