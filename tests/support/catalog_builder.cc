/*
 * Turns a CatalogShape held in memory into the files of a catalog, so that tests can start from
 * known bytes. The format file and the entries file come from the same shape, and line lengths and
 * record length reach the entries through the header. writeCatalog puts both files on disk and
 * adds the memos if there are any, while writeCatalogInFolder does the same for a plain host
 * folder. writeCatalogIndexes reads the finished files back, so it has to run after them. Failed
 * writes of the format and entries files are raised, whereas index errors come back as a status.
 */
#include "tests/support/catalog_builder.h"

#include <algorithm>

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/entries_header.h"
#include "catalog/files/format_record.h"
#include "catalog/files/memo_file.h"
#include "catalog/files/open_catalog.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_names.h"
#include "platform/binary_file.h"
#include "platform/fault.h"

namespace vlm {
namespace {

// A negative headerCount means the real number of entries. Zero or more is stored as given, so a
// header can disagree with its file: 7 with five entries writes 7. Lengths are copied unchecked
// too; layoutOf drops the bad ones.
EntriesHeader headerOf(const CatalogShape& shape, int32_t entries) {
  EntriesHeader header;
  header.entryCount = shape.headerCount < 0 ? static_cast<double>(entries) : shape.headerCount;
  for (int n = 1; n <= kLineCount; ++n) {
    header.lineLength[static_cast<size_t>(n)] = shape.lines[static_cast<size_t>(n)].length;
  }
  header.recordLength = shapeRecordLength(shape);
  return header;
}

// The layout the entries are written with: the lengths the header holds, a length outside
// 1..64 making its line absent, as a reader takes them.
CatalogDescription layoutOf(const EntriesHeader& header) {
  CatalogDescription layout;
  layout.recordLength = header.recordLength;
  for (int n = 1; n <= kLineCount; ++n) {
    int w = header.lineLength[static_cast<size_t>(n)];
    // A length of 70 or -3 becomes 0 here, while the header keeps the original number.
    layout.lineLength[static_cast<size_t>(n)] = w < 1 || w > kMaxLineLength ? 0 : w;
  }
  layout.lineLength[0] = 4;
  layout.lineLength[kNextField] = 4;
  layout.lineLength[kPreviousField] = 4;
  layout.lineLength[kMemoField] = 4;
  return layout;
}

// Listed entries take precedence over entryCount. A negative count becomes 0, which leaves a file
// with just the header.
int32_t entriesIn(const CatalogShape& shape) {
  if (!shape.entries.empty()) return static_cast<int32_t>(shape.entries.size());
  return std::max(shape.entryCount, int32_t{0});
}

// Numbers start at 1, so entry 1 is element 0 of the list. Listed entries are returned untouched,
// links included; otherwise one is generated from the status and text callbacks, with text asked
// for only on lines present in the layout.
Entry entryAt(const CatalogShape& shape, const CatalogDescription& layout, int32_t n) {
  if (!shape.entries.empty()) return shape.entries[static_cast<size_t>(n - 1)];
  Entry e;
  e.status = shape.status ? shape.status(n) : kStatusActive;
  for (int line = 1; line <= kLineCount; ++line) {
    if (shape.text && layout.lineLength[static_cast<size_t>(line)] > 0) {
      e.line[static_cast<size_t>(line)] = shape.text(n, line);
    }
  }
  // A generated entry points at itself both ways, so it is linked to no other.
  e.next = n;
  e.previous = n;
  return e;
}

// Hands the entries file to `sink` in blocks of whole records, the header first.
template <typename Sink>
void eachBlock(const CatalogShape& shape, Sink&& sink) {
  const int32_t count = entriesIn(shape);
  const EntriesHeader header = headerOf(shape, count);
  const CatalogDescription layout = layoutOf(header);
  const auto length = static_cast<size_t>(header.recordLength);
  RecordBuffer record(length, 0);
  encodeHeader(header, record);
  std::vector<uint8_t> block(record.begin(), record.end());
  constexpr size_t kBlockRecords = 4096;
  for (int32_t n = 1; n <= count; ++n) {
    // Cleared for each entry, so bytes the encoder does not set cannot carry over from the
    // previous one.
    record.assign(length, 0);
    encodeEntry(entryAt(shape, layout, n), layout, record);
    block.insert(block.end(), record.begin(), record.end());
    // The header counts as a record, so the first block holds it and 4095 entries. With 4096
    // entries, the last one goes out after the loop.
    if (block.size() >= kBlockRecords * length) {
      sink(block);
      block.clear();
    }
  }
  if (!block.empty()) sink(block);
}

// Writes a new or emptied file from front to back, with at_ as the offset of the next append. Each
// status is checked, and close is called explicitly so that its failure is raised as well.
class HostFile {
 public:
  explicit HostFile(const std::string& path) {
    check(file_.open(path, platform::BinaryFile::Mode::kCreateTrunc), "open");
  }
  void append(const std::vector<uint8_t>& bytes) {
    check(file_.writeAt(at_, bytes.data(), bytes.size()), "write");
    at_ += static_cast<int64_t>(bytes.size());
  }
  void close() { check(file_.close(), "close"); }

 private:
  void check(const platform::Status& status, const char* what) {
    platform::raiseIfFailed(status, what + (" " + file_.path()));
  }
  platform::BinaryFile file_;
  int64_t at_ = 0;
};

}  // namespace

// Lines are numbered from 1, so element 0 stays unused, and lines past kLineCount are dropped.
CatalogShape catalogShape(std::initializer_list<LineShape> lines, std::vector<Entry> entries) {
  CatalogShape shape;
  size_t n = 1;
  for (const LineShape& line : lines) {
    if (n > kLineCount) break;
    shape.lines[n++] = line;
  }
  shape.entries = std::move(entries);
  return shape;
}

// Sets lengths alone, leaving titles and codes at their defaults; lengths[0] is ignored.
CatalogShape shapeOfLengths(const std::array<int, kLineCount + 1>& lengths,
                            std::vector<Entry> entries) {
  CatalogShape shape;
  for (size_t n = 1; n <= kLineCount; ++n) shape.lines[n].length = lengths[n];
  shape.entries = std::move(entries);
  return shape;
}

Entry entryOf(std::initializer_list<std::string> texts, double status) {
  Entry e;
  e.status = status;
  size_t n = 1;
  for (const std::string& text : texts) {
    if (n > kLineCount) break;
    e.line[n++] = text;
  }
  return e;
}

int shapeRecordLength(const CatalogShape& shape) {
  std::array<int, kLineCount + 1> lengths{};
  for (int n = 1; n <= kLineCount; ++n) {
    lengths[static_cast<size_t>(n)] = shape.lines[static_cast<size_t>(n)].length;
  }
  return recordLengthFor(lengths);
}

std::string formatFileBytes(const CatalogShape& shape) {
  int records = std::max(shape.formatRecordCount, kLineCount);
  // The file grows to reach the highest record given. With formatRecordCount 26 and record 30
  // given, records 27 to 29 are zero bytes.
  for (const auto& given : shape.formatRecords) records = std::max(records, given.first);
  std::string bytes;
  RecordBuffer f;
  for (int n = 1; n <= records; ++n) {
    f.assign(kFormatRecordLength, 0);
    if (n <= kLineCount) {
      const LineShape& line = shape.lines[static_cast<size_t>(n)];
      setFormatTitle(f, line.title);
      setFormatCode(f, line.code);
    } else if (n > shape.formatRecordCount) {
      // Not written: zero bytes.
    } else if (n == kReportFormatRecord) {
      setFormatTitle(f, "");
    } else if (n == kPageLengthRecord) {
      setFormatCode(f, shape.pageLength);
    } else if (n == kMemoCounterRecord) {
      setFormatSingle(f, 0, shape.nextFreeMemo);
      putText(f, 4, 10, "");
    } else if (n == kChainRecord) {
      // Three singles in a row: the on flag, the last entry, then the first, at byte offsets 0, 4
      // and 8.
      setFormatSingle(f, 0, shape.chainOn ? 1 : 0);
      setFormatSingle(f, 1, shape.chainLast);
      setFormatSingle(f, 2, shape.chainFirst);
    } else if (n == kLockTopRecord) {
      setFormatTitle(f, "Lock Top");
    } else if (n == kCaseRecord) {
      setFormatTitle(f, "Case Set");
    } else if (n == kSortFlagRecord) {
      setFormatCode(f, shape.sortFlag ? 1 : 0);
    }
    // A given record replaces the built one entirely, even for a catalog line.
    for (const auto& given : shape.formatRecords) {
      if (given.first == n) f = given.second;
    }
    // Pads a short record and cuts a long one, because record n is found at (n - 1) times the
    // fixed length.
    f.resize(kFormatRecordLength, 0);
    bytes.append(f.begin(), f.end());
  }
  return bytes;
}

std::string entriesFileBytes(const CatalogShape& shape) {
  std::string bytes;
  eachBlock(shape, [&bytes](const std::vector<uint8_t>& block) {
    bytes.append(block.begin(), block.end());
  });
  return bytes;
}

void writeCatalog(const platform::DosFiles& dos, std::string_view name, const CatalogShape& shape) {
  const CatalogFileNames own = catalogFileNames(name);
  {
    HostFile format(dos.hostPath(own.formatFileName));
    std::string bytes = formatFileBytes(shape);
    format.append(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    format.close();
  }
  {
    HostFile data(dos.hostPath(own.dataFileName));
    eachBlock(shape, [&data](const std::vector<uint8_t>& block) { data.append(block); });
    data.close();
  }
  if (!shape.memos.empty()) {
    // The old memo file goes first, so none of its memos survive. Without memos in the shape, an
    // existing file is left alone.
    dos.remove(own.memoFileName);
    MemoFile memo;
    memo.open(dos.hostPath(own.memoFileName));
    for (const auto& [number, text] : shape.memos) {
      MemoLines lines;
      // Memo lines count from 1, and text past kMemoLines is dropped.
      for (size_t i = 0; i < text.size() && i < kMemoLines; ++i) lines[i + 1] = text[i];
      memo.write(number, lines);
    }
    memo.close();
  }
}

void writeCatalogInFolder(const std::string& hostFolder, std::string_view name,
                          const CatalogShape& shape) {
  // The folder as a drive of its own, so that the catalog's names resolve inside it.
  platform::DosFiles dos;
  dos.mapDrive('Z', hostFolder);
  writeCatalog(dos, "Z:\\" + std::string(name), shape);
}

// Creates one index per indexed line and adds a key for each entry with its number. The first
// nonzero status ends the work and is returned; 0 means all were written.
int writeCatalogIndexes(const platform::DosFiles& dos, std::string_view name) {
  OpenCatalog files;
  CatalogDescription catalog;
  const CatalogFileNames own = catalogFileNames(name);
  readCatalog(files, dos, own.formatFileName, own.dataFileName, catalog);
  dbase::DbKit kit(dos);
  int16_t status = 0;
  for (int line = 1; line <= kLineCount && status == 0; ++line) {
    if (!isIndexedLine(catalog, line)) continue;
    int16_t handle = 0;
    kit.indexOpen(handle, status, indexFileName(name, line), 3, 0,
                  catalog.lineTitle[static_cast<size_t>(line)],
                  indexKeyLength(catalog.lineLength[static_cast<size_t>(line)]), 0,
                  dbase::kIndexCreate);
    for (int32_t n = 1; status == 0 && n <= catalog.entryCount; ++n) {
      Entry e = files.readEntry(n);
      kit.indexAddKey(handle, status, buildIndexKey(catalog, line, e), n);
    }
    if (handle != 0) {
      // An opened index is closed even after a failed key. The separate variable keeps the close
      // from overwriting the earlier error.
      int16_t closed = 0;
      kit.indexClose(handle, closed);
      if (status == 0) status = closed;
    }
  }
  files.close();
  return status;
}

}  // namespace vlm
