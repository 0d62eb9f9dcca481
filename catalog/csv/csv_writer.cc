/*
 * Writes single fields and leaves separators and row ends to the caller. Code page 437 text that
 * is printable ASCII and needs no quotes is copied as it is; the rest is turned into UTF-8 first
 * and then goes through appendField, which alone decides on quoting.
 */
#include "catalog/csv/csv_writer.h"

#include <cstdint>

#include "catalog/csv/cp437_text.h"

namespace vlm::csv {

namespace {

bool needsQuotes(std::string_view text, char separator) {
  for (char c : text) {
    if (c == separator || c == '"' || c == '\n' || c == '\r') return true;
  }
  return false;
}

void appendQuoted(std::string& out, std::string_view utf8) {
  out.push_back('"');
  for (char c : utf8) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace

void appendField(std::string& out, std::string_view utf8, char separator) {
  if (needsQuotes(utf8, separator)) {
    appendQuoted(out, utf8);
  } else {
    out.append(utf8);
  }
}

void appendCp437Field(std::string& out, std::string_view cp437, char separator) {
  bool plain = true;
  bool quote = false;
  for (char c : cp437) {
    auto b = static_cast<uint8_t>(c);
    // Line ends are below 32, so they clear plain here and need no test of their own for quote.
    if (b < 32 || b > 126) plain = false;
    if (c == separator || c == '"') quote = true;
  }
  if (plain && !quote) {
    out.append(cp437);
    return;
  }
  std::string utf8;
  appendUtf8Text(utf8, cp437);
  appendField(out, utf8, separator);
}

}  // namespace vlm::csv
