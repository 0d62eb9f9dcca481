// Trimming texts: the one rule for taking the padding off a name or a field. A text field
// is padded with spaces, or with zero bytes where a record was never written.
#ifndef VLM_FRAME_TEXT_TEXT_TRIM_H_
#define VLM_FRAME_TEXT_TEXT_TRIM_H_

#include <string>
#include <string_view>

namespace vlm {

// The text without its trailing spaces and zero bytes.
std::string trimRight(std::string_view text);

// The text without its leading spaces and its trailing spaces and zero bytes.
std::string trimSpaces(std::string_view text);

}  // namespace vlm

#endif  // VLM_FRAME_TEXT_TEXT_TRIM_H_
