// The code page of a dBase table's texts: the language-driver byte of its header (offset
// 29) names it, and texts in another code page are converted to code page 437, the
// character set of the catalog files.
#ifndef VLM_INDEX_DBASE_DBF_CODE_PAGE_H_
#define VLM_INDEX_DBASE_DBF_CODE_PAGE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm::dbase {

// The mark of code page 437 (DOS, United States), which the tables this kit writes carry.
inline constexpr uint8_t kLanguageDriverCp437 = 0x01;

// The code page a language-driver byte names (437, 850, 852, 865, 866, 1250, 1251 or
// 1252); 437 for a table without the mark (0, as dBase III wrote it) and 0 for a code page
// this kit cannot convert from (the text is then taken as it is stored).
int codePageOfLanguageDriver(uint8_t driver);

// Text in the given code page as code page 437. A character code page 437 has no form
// for (or only one among the control codes below 32) becomes "?" and is counted in *lost.
// Code page 437 and 0 leave the text as it is.
std::string toCodePage437(std::string_view text, int codePage, int* lost);

}  // namespace vlm::dbase

#endif  // VLM_INDEX_DBASE_DBF_CODE_PAGE_H_
