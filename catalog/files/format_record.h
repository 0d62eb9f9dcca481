// The two views of a 16-byte record of the format file <catalog>.SET.
//
//   title view:   0 text(14) title      14 int16 code
//   number view:  0 single   4 single   8 single   12 single
//
// Records 1-21 define the lines (title, line code); the other records in use are listed in
// catalog_description.h.
#ifndef VLM_CATALOG_FILES_FORMAT_RECORD_H_
#define VLM_CATALOG_FILES_FORMAT_RECORD_H_

#include <string>
#include <string_view>

#include "frame/text/byte_fields.h"

namespace vlm {

inline constexpr int kFormatTitleOffset = 0;
inline constexpr int kFormatCodeOffset = 14;

// Title view: the full 14 characters, and the int16 at 14.
std::string formatTitle(const RecordBuffer& record);
int formatCode(const RecordBuffer& record);
void setFormatTitle(RecordBuffer& record, std::string_view title);  // padded / cut to 14
void setFormatCode(RecordBuffer& record, int code);

// Number view: single i (0..3) at offset 4 * i.
double formatSingle(const RecordBuffer& record, int i);
void setFormatSingle(RecordBuffer& record, int i, double value);

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_FORMAT_RECORD_H_
