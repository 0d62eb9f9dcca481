// Writes a whole new catalog (format file and entries file) from a description in memory,
// through the catalog file layouts. Used by the sample-catalog generator and by tests that
// need a catalog on disk.
#ifndef VLM_CATALOG_CATALOG_BUILDER_H_
#define VLM_CATALOG_CATALOG_BUILDER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/files/catalog_description.h"
#include "catalog/files/entry_record.h"
#include "platform/dos_files.h"

namespace vlm {

struct LineShape {
  std::string title;  // up to 14 characters
  int code = 0;       // 0 not set, 2 text, 3 indexed text, 4 value, 5 indexed value
  int length = 0;     // 0..64
};

struct CatalogShape {
  std::array<LineShape, kLineCount + 1> lines{};  // [1..21]
  std::vector<Entry> entries;                     // entry n is entries[n - 1]
  // The sort chain of format record 26: the entries' next and previous fields are written
  // as given.
  bool chainOn = false;
  int32_t chainLast = 1;
  int32_t chainFirst = 1;
  int32_t nextFreeMemo = 1;
  int pageLength = 60;
};

// Replaces <name>.SET and <name>.DAT (DOS names without extension) with the catalog. Host
// failures raise a Fault.
void writeCatalog(const platform::DosFiles& dos, std::string_view name, const CatalogShape& shape);

// Creates the index file of every indexed line of a catalog written before (its .SET and
// .DAT exist) and adds the key of every entry, as the index rebuild does. Returns 0 or the
// first kit status that was not 0.
int writeCatalogIndexes(const platform::DosFiles& dos, std::string_view name);

// The record length a catalog with these lines has (the line lengths + 17, at least 54).
int shapeRecordLength(const CatalogShape& shape);

}  // namespace vlm

#endif  // VLM_CATALOG_CATALOG_BUILDER_H_
