/*
 * Narrows a view from its ends and copies what remains into a new string, leaving the caller's
 * text unchanged.
 */
#include "frame/text/text_trim.h"

namespace vlm {

std::string trimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return std::string(text);
}

std::string trimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return trimRight(text);
}

}  // namespace vlm
