/*
 * Gives typed access to a format record held in a caller's buffer; the setters change memory, so
 * the caller must write the record afterwards.
 */
#include "catalog/files/format_record.h"

#include "catalog/files/catalog_description.h"
#include "frame/text/mbf_single.h"

namespace vlm {

std::string formatTitle(const RecordBuffer& record) {
  return getText(record, kFormatTitleOffset, kTitleWidth);
}

int formatCode(const RecordBuffer& record) { return getInt16(record, kFormatCodeOffset); }

void setFormatTitle(RecordBuffer& record, std::string_view title) {
  putText(record, kFormatTitleOffset, kTitleWidth, title);
}

void setFormatCode(RecordBuffer& record, int code) { putInt16(record, kFormatCodeOffset, code); }

double formatSingle(const RecordBuffer& record, int i) {
  return getSingle(record, static_cast<size_t>(4 * i));
}

// Single 3 covers bytes 12 to 15, which the title view uses for its last two characters and the
// code.
void setFormatSingle(RecordBuffer& record, int i, double value) {
  putSingle(record, static_cast<size_t>(4 * i), value);
}

}  // namespace vlm
