/*
 * Converts memos between fixed-width file records and editor lines, dropping trailing zero bytes
 * on the way in and padding with spaces on the way out.
 */
#include "editors/memo_record.h"

namespace vlm {

MemoTextLines memoTextOfRecord(const MemoLines& record) {
  MemoTextLines text{};
  for (int n = 1; n <= kMemoLines; ++n) {
    std::string line = record[static_cast<size_t>(n)];
    if (line.size() > static_cast<size_t>(kMemoLineWidth)) line.resize(kMemoLineWidth);
    size_t end = line.find_last_not_of('\0');
    // A line of nothing but zeros becomes empty.
    line.resize(end == std::string::npos ? 0 : end + 1);
    for (char& ch : line) {
      if (ch == '\0') ch = ' ';
    }
    text[static_cast<size_t>(n)] = line;
  }
  return text;
}

MemoLines memoRecordOfText(const MemoTextLines& text) {
  MemoLines record;
  for (int n = 1; n <= kMemoLines; ++n) {
    std::string line = text[static_cast<size_t>(n)];
    // Also cuts a longer line to the record's width.
    line.resize(kMemoLineWidth, ' ');
    record[static_cast<size_t>(n)] = line;
  }
  return record;
}

}  // namespace vlm
