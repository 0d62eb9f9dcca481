/*
 * Runs both trimming functions over one table, including texts that hold zero bytes.
 */
#include "frame/text/text_trim.h"

#include <gtest/gtest.h>

#include <string>

namespace vlm {
namespace {

TEST(TextTrim, PaddingOfSpacesOrZeroBytesComesOff) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes; a plain literal would be cut at the first one.
  struct Case {
    std::string text, right, both;
  } cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"  MY VIDEOS  ", "  MY VIDEOS", "MY VIDEOS"},
      {"CATALOG\0\0\0"s, "CATALOG", "CATALOG"},
      {"CATALOG \0 \0"s, "CATALOG", "CATALOG"},
      {"\0CAT"s, "\0CAT"s, "\0CAT"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimRight(c.text), c.right) << c.text;
    EXPECT_EQ(trimSpaces(c.text), c.both) << c.text;
  }
}

}  // namespace
}  // namespace vlm
