// Reads arbitrary bytes as comma- and as tab-separated text and turns every field into
// code page 437 and back. Nothing may crash or hang; every field lies inside the input or
// the reader's own storage, and a row is never empty.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/csv/cp437_text.h"
#include "catalog/csv/csv_reader.h"
#include "catalog/csv/csv_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (char separator : {',', '\t'}) {
    vlm::csv::CsvReader reader(bytes, separator);
    std::vector<std::string_view> fields;
    int64_t rows = 0;
    vlm::csv::CsvRead r;
    while ((r = reader.next(fields)) == vlm::csv::CsvRead::kRow) {
      if (fields.empty() || ++rows != reader.row()) std::abort();
      std::string written;
      for (std::string_view f : fields) {
        std::string cp437;
        vlm::csv::appendCp437Text(cp437, f);
        std::string back;
        vlm::csv::appendUtf8Text(back, cp437);
        vlm::csv::appendField(written, f, separator);
        written.push_back(separator);
      }
      if (reader.offset() > size) std::abort();
    }
    if (r == vlm::csv::CsvRead::kBad && reader.problem().empty()) std::abort();
  }
  return 0;
}
