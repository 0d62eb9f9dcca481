// Builds catalogs for the tests, the benchmarks and the sample-catalog generator: a small
// description in memory (the lines, the entries, memos, the sort chain and the settings of
// the format file) becomes <name>.SET, <name>.DAT and <name>.MEM, every record made by the
// record layouts of catalog/files. The same description also gives the files' bytes, for
// tests that compare what a utility wrote with what it should have written.
#ifndef VLM_TESTS_SUPPORT_CATALOG_BUILDER_H_
#define VLM_TESTS_SUPPORT_CATALOG_BUILDER_H_

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/files/catalog_description.h"
#include "catalog/files/entry_record.h"
#include "frame/text/byte_fields.h"
#include "platform/dos_files.h"

namespace vlm {

struct LineShape {
  std::string title;  // up to 14 characters
  int code = 0;       // 0 not set, 2 text, 3 indexed text, 4 value, 5 indexed value
  int length = 0;     // 0..64; stored in the header as given
};

struct CatalogShape {
  std::array<LineShape, kLineCount + 1> lines{};  // [1..21]

  // The entries: entry n is entries[n - 1], every field written as given.
  std::vector<Entry> entries;
  // Entries made one by one, for large catalogs: when `entries` is empty, entries
  // 1..entryCount get the texts text(entry, line) and the status status(entry) (2 when not
  // given); each is its own next and previous in the sort chain and has no memo.
  int32_t entryCount = 0;
  std::function<std::string(int32_t entry, int line)> text;
  std::function<double(int32_t entry)> status;
  // The count the header holds; below 0 it is the number of entries written.
  double headerCount = -1;

  // Memo records of <name>.MEM by number, each with its lines from line 1. Without memos
  // the memo file is left as it is.
  std::map<int32_t, std::vector<std::string>> memos;

  // The settings of the format file, records 22 to 44.
  bool chainOn = false;  // record 26
  int32_t chainLast = 1;
  int32_t chainFirst = 1;
  int32_t nextFreeMemo = 1;  // record 25
  int pageLength = 60;       // record 24
  bool sortFlag = false;     // record 44, handed to the sort module
  // The format file holds records 1 to formatRecordCount: 44 gives the settings records as
  // above (22 "STANDARD", 41 "Lock Top", 43 "Case Set"), 21 only the line definitions, as
  // in a format file whose settings were never written.
  int formatRecordCount = 44;
  // Records of the format file given whole (16 bytes), written over what the builder
  // makes; the file grows to hold them, records between them all zero bytes.
  std::vector<std::pair<int, RecordBuffer>> formatRecords;
};

// A shape with lines 1, 2, ... as listed (the others not set) and the entries.
CatalogShape catalogShape(std::initializer_list<LineShape> lines, std::vector<Entry> entries = {});

// A shape whose lines have these lengths [1..21] and no titles, with the entries: for an
// entries file whose format file does not matter.
CatalogShape shapeOfLengths(const std::array<int, kLineCount + 1>& lengths,
                            std::vector<Entry> entries = {});

// An entry with the given status and the texts of lines 1, 2, ... .
Entry entryOf(std::initializer_list<std::string> texts, double status = kStatusActive);

// The record length of the shape's entries file (the line lengths + 17, at least 54).
int shapeRecordLength(const CatalogShape& shape);

// The bytes of the format file and of the entries file the shape gives.
std::string formatFileBytes(const CatalogShape& shape);
std::string entriesFileBytes(const CatalogShape& shape);

// Replaces <name>.SET and <name>.DAT (a DOS name, which may hold a drive and folders; the
// file names are the catalog's own) and, when the shape has memos, <name>.MEM. Host
// failures raise a Fault.
void writeCatalog(const platform::DosFiles& dos, std::string_view name, const CatalogShape& shape);
// The same in a host folder.
void writeCatalogInFolder(const std::string& hostFolder, std::string_view name,
                          const CatalogShape& shape);

// Creates the index file of every indexed line of a catalog written before (its .SET and
// .DAT exist) and adds the key of every entry, as the index rebuild does. Returns 0 or the
// first kit status that was not 0.
int writeCatalogIndexes(const platform::DosFiles& dos, std::string_view name);

}  // namespace vlm

#endif  // VLM_TESTS_SUPPORT_CATALOG_BUILDER_H_
