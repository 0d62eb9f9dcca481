// Catalog text (code page 437) to and from UTF-8, for files other programs read and write.
// Every code shows as the character the screen shows for it (code 0 as a space, codes 1-31
// as their symbols, which read back as those codes); a character code page 437 lacks has no
// form. The table is platform/cp437.h.
#ifndef VLM_CATALOG_CSV_CP437_TEXT_H_
#define VLM_CATALOG_CSV_CP437_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace vlm::csv {

// Appends the UTF-8 form of code page 437 text.
inline void appendUtf8Text(std::string& out, std::string_view cp437) {
  platform::appendCp437TextAsUtf8(out, cp437);
}

// What turning UTF-8 into code page 437 met.
struct Cp437Conversion {
  size_t characters = 0;     // characters of the result
  size_t lacking = 0;        // characters without a form, each given as `stand`
  bool badUtf8 = false;      // bytes that are no UTF-8, each taken as `stand`
  std::string firstLacking;  // the first character without a form, in UTF-8
};

// Appends the code page 437 form of UTF-8 text; characters without a form and bytes that
// are not UTF-8 become `stand`.
Cp437Conversion appendCp437Text(std::string& out, std::string_view utf8, char stand = '?');

}  // namespace vlm::csv

#endif  // VLM_CATALOG_CSV_CP437_TEXT_H_
