/*
 * Splits a row in two stages: each field is first noted as an offset and a size, and the views
 * handed out are made once the row has ended. Fields without doubled quotes point straight into
 * the caller's data, while the others are collected in one string shared by the row. A misplaced
 * quote goes through fail, which stops the reader for good.
 */
#include "catalog/csv/csv_reader.h"

#include <cstring>

namespace vlm::csv {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

std::string_view withoutByteOrderMark(std::string_view data) {
  if (data.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    data.remove_prefix(kByteOrderMark.size());
  }
  return data;
}

bool holdsZeroBytes(std::string_view data) {
  return std::memchr(data.data(), 0, data.size()) != nullptr;
}

CsvReader::CsvReader(std::string_view data, char separator) : data_(data), separator_(separator) {
  // The difference is 3 when a mark was removed and 0 otherwise.
  at_ = data.size() - withoutByteOrderMark(data).size();
}

CsvRead CsvReader::fail(size_t column, const char* what) {
  bad_ = true;
  // row_ counts finished rows only, so the row being read is one more.
  problem_ = "row " + std::to_string(row_ + 1) + ", column " + std::to_string(column) + ": " + what;
  return CsvRead::kBad;
}

CsvRead CsvReader::next(std::vector<std::string_view>& fields) {
  fields.clear();
  if (bad_) return CsvRead::kBad;
  const char* d = data_.data();
  const size_t n = data_.size();
  // Blank lines are no rows.
  while (at_ < n && (d[at_] == '\n' || d[at_] == '\r')) ++at_;
  if (at_ >= n) return CsvRead::kEnd;
  pieces_.clear();
  unquoted_.clear();
  const char sep = separator_;
  for (;;) {
    size_t column = pieces_.size() + 1;
    if (at_ < n && d[at_] == '"') {
      // A quoted field: up to the quote that is not doubled.
      size_t start = ++at_;
      bool own = false;
      size_t ownAt = 0;
      for (;;) {
        const void* q = at_ < n ? std::memchr(d + at_, '"', n - at_) : nullptr;
        if (q == nullptr) return fail(column, "the quote that opens this field is never closed");
        size_t quote = static_cast<size_t>(static_cast<const char*>(q) - d);
        // A quote that is the last byte of the data has no partner and closes the field.
        if (quote + 1 < n && d[quote + 1] == '"') {
          if (!own) {
            own = true;
            ownAt = unquoted_.size();
          }
          // The first quote of the pair is copied with the text before it and the second is
          // skipped, so say ""hi"" adds say " and then hi".
          unquoted_.append(d + at_, quote + 1 - at_);
          at_ = quote + 2;
          continue;
        }
        if (own) {
          unquoted_.append(d + at_, quote - at_);
          pieces_.push_back({true, ownAt, unquoted_.size() - ownAt});
        } else {
          pieces_.push_back({false, start, quote - start});
        }
        at_ = quote + 1;
        break;
      }
      if (at_ < n && d[at_] != sep && d[at_] != '\n' && d[at_] != '\r') {
        return fail(column, "text follows the quote that closes this field");
      }
    } else {
      size_t start = at_;
      while (at_ < n) {
        char c = d[at_];
        if (c == sep || c == '\n' || c == '\r') break;
        if (c == '"') return fail(column, "a quote inside a field that does not begin with one");
        ++at_;
      }
      pieces_.push_back({false, start, at_ - start});
    }
    if (at_ < n && d[at_] == sep) {
      ++at_;
      // A separator promises another field, even at the end of the data: a,, gives three fields,
      // the last two empty.
      continue;
    }
    // The end of the row: CR LF, LF, CR or the end of the data.
    if (at_ < n && d[at_] == '\r') ++at_;
    if (at_ < n && d[at_] == '\n') ++at_;
    break;
  }
  ++row_;
  // unquoted_ may move its bytes whenever it grows, so views into it are taken only now that the
  // row is complete.
  for (const Piece& p : pieces_) {
    fields.push_back(p.own ? std::string_view(unquoted_).substr(p.at, p.size)
                           : std::string_view(d + p.at, p.size));
  }
  return CsvRead::kRow;
}

}  // namespace vlm::csv
