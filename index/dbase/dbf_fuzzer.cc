// Feeds arbitrary bytes to the table reader as a .DBF file and reads every field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "index/dbase/dbf_table.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vlm::fuzz::scratchFolder("kit") + "/FUZZ.DBF";
  vlm::fuzz::writeFile(path, data, size);
  vlm::dbase::DbfTable table;
  if (table.open(path) != 0) return 0;
  std::string buffer, value;
  // At most 200 records are taken from the count, so one large input does not hold up the run.
  uint32_t records = table.recordCount() < 200 ? table.recordCount() : 200;
  // Starts at 0, a number readRecord refuses; the buffer is still empty then, so getField is also
  // tried without record bytes.
  for (uint32_t r = 0; r <= records + 1; ++r) {
    table.readRecord(r, &buffer);
    // Field number 0 is out of range and makes getField search by name. The modulo is never by
    // zero, since open refuses a table without fields.
    for (size_t f = 0; f <= table.fields().size(); ++f) {
      table.getField(static_cast<int>(f), table.fields()[f % table.fields().size()].name, buffer,
                     &value);
    }
  }
  table.close();
  return 0;
}
