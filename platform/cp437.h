// Code page 437, the character set of the text screen and of the catalog files, to and from
// Unicode: the one table of it. Every code has the form the screen shows for it: codes 1-31
// and 127 their graphic symbols, code 0 a blank (a space). Whether a user takes the symbols
// below 32 as text (a CSV file does, a typed key or a dBase text does not) is the user's rule.
#ifndef VLM_PLATFORM_CP437_H_
#define VLM_PLATFORM_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm::platform {

char32_t cp437ToUnicode(uint8_t code);
std::string cp437ToUtf8(uint8_t code);
// Appends the UTF-8 form of code page 437 text.
void appendCp437TextAsUtf8(std::string& out, std::string_view text);
// The code of a Unicode character, -1 when code page 437 has none; a space is 32, never the
// blank code 0 shows as, and each of the symbols of codes 1-31 gives its code.
int unicodeToCp437(char32_t cp);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_CP437_H_
