// Writing comma-separated text: a field is quoted when it holds the separator, a quote or
// a line end, its quotes doubled; rows end with CR LF.
#ifndef VLM_CATALOG_CSV_CSV_WRITER_H_
#define VLM_CATALOG_CSV_CSV_WRITER_H_

#include <string>
#include <string_view>

namespace vlm::csv {

inline constexpr std::string_view kRowEnd = "\r\n";

// Appends one field of UTF-8 text, quoted when it must be.
void appendField(std::string& out, std::string_view utf8, char separator);

// Appends one field of code page 437 text in its UTF-8 form, quoted when it must be.
void appendCp437Field(std::string& out, std::string_view cp437, char separator);

}  // namespace vlm::csv

#endif  // VLM_CATALOG_CSV_CSV_WRITER_H_
