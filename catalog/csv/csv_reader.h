// Reading comma-separated text: records of fields, one record a row, as spreadsheets and
// other programs write them. Fields are separated by the separator (a comma, or a tab);
// a field that begins with a quote runs to the next lone quote, and inside it two quotes
// stand for one and separators and line ends are text. A row ends at CR LF, LF or CR.
// A byte order mark at the start is skipped, and blank lines are passed over.
//
// Rows are counted from 1, the header (when there is one) being row 1, as a spreadsheet
// numbers them; a row may span several lines of the file when a field holds line ends.
#ifndef VLM_CATALOG_CSV_CSV_READER_H_
#define VLM_CATALOG_CSV_CSV_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::csv {

enum class CsvRead {
  kRow,  // a row was read
  kEnd,  // no rows are left
  kBad,  // a quote is out of place; problem() says where
};

class CsvReader {
 public:
  // Reads the bytes given, which must outlive the reader.
  CsvReader(std::string_view data, char separator);

  // The next row's fields. They stay valid until the next call. After kBad every later
  // call gives kBad again.
  CsvRead next(std::vector<std::string_view>& fields);

  // The number of the row last read (0 before the first).
  int64_t row() const { return row_; }
  // Bytes taken so far, the byte order mark included.
  size_t offset() const { return at_; }
  // After kBad: what is wrong, as "row R, column C: ...".
  const std::string& problem() const { return problem_; }

 private:
  CsvRead fail(size_t column, const char* what);

  std::string_view data_;
  size_t at_ = 0;
  char separator_;
  int64_t row_ = 0;
  bool bad_ = false;
  std::string problem_;
  // Fields that held doubled quotes, without them; pieces_ say which field is where.
  std::string unquoted_;
  struct Piece {
    bool own;  // in unquoted_ (else in data_)
    size_t at;
    size_t size;
  };
  std::vector<Piece> pieces_;
};

// True when bytes look like no text at all: they hold a zero byte.
bool holdsZeroBytes(std::string_view data);

// The data without a leading UTF-8 byte order mark.
std::string_view withoutByteOrderMark(std::string_view data);

}  // namespace vlm::csv

#endif  // VLM_CATALOG_CSV_CSV_READER_H_
