// Code page 437, the character set of the text screen, to and from Unicode.
#ifndef VLM_PLATFORM_CP437_H_
#define VLM_PLATFORM_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm::platform {

char32_t cp437ToUnicode(uint8_t code);
std::string cp437ToUtf8(uint8_t code);
std::string cp437TextToUtf8(std::string_view text);
// The code of a Unicode character, -1 when code page 437 has none.
int unicodeToCp437(char32_t cp);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_CP437_H_
