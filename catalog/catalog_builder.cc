/*
 * Builds a complete catalog on disk from a description in memory, and the index files that go with
 * it. The format file and the entries header are written first; the files are then read back so
 * that the entries are written with the record length the header now gives. Index building is a
 * separate, later step, because it takes the line settings and the entries from the finished
 * files.
 */
#include "catalog/catalog_builder.h"

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/entries_header.h"
#include "catalog/files/format_record.h"
#include "catalog/files/open_catalog.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_names.h"

namespace vlm {

int shapeRecordLength(const CatalogShape& shape) {
  std::array<int, kLineCount + 1> lengths{};
  for (int n = 1; n <= kLineCount; ++n) {
    lengths[static_cast<size_t>(n)] = shape.lines[static_cast<size_t>(n)].length;
  }
  return recordLengthFor(lengths);
}

void writeCatalog(const platform::DosFiles& dos, std::string_view name, const CatalogShape& shape) {
  const CatalogFileNames own = catalogFileNames(name);
  const std::string& formatName = own.formatFileName;
  const std::string& dataName = own.dataFileName;
  // The old files go first, so no records of a longer catalog with the same name can be left
  // behind the new ones.
  dos.remove(formatName);
  dos.remove(dataName);

  OpenCatalog files;
  CatalogDescription layout;
  readCatalog(files, dos, formatName, dataName, layout);  // both files now exist, empty

  // Format file: the lines, then the settings records up to 44.
  RecordBuffer& f = files.formatBuffer();
  for (int n = 1; n <= 44; ++n) {
    // One buffer serves all 44 records, so it is zeroed each time; otherwise a field that a branch
    // leaves unset would carry over from the record before.
    f.assign(kFormatRecordLength, 0);
    if (n <= kLineCount) {
      const LineShape& line = shape.lines[static_cast<size_t>(n)];
      setFormatTitle(f, line.title);
      setFormatCode(f, line.code);
    } else if (n == kReportFormatRecord) {
      setFormatTitle(f, "");
    } else if (n == kPageLengthRecord) {
      setFormatCode(f, shape.pageLength);
    } else if (n == kMemoCounterRecord) {
      setFormatSingle(f, 0, shape.nextFreeMemo);
      putText(f, 4, 10, "");
    } else if (n == kChainRecord) {
      setFormatSingle(f, 0, shape.chainOn ? 1 : 0);
      setFormatSingle(f, 1, shape.chainLast);
      setFormatSingle(f, 2, shape.chainFirst);
    } else if (n == kLockTopRecord) {
      setFormatTitle(f, "Lock Top");
    } else if (n == kCaseRecord) {
      setFormatTitle(f, "Case Set");
    }
    files.writeFormatRecord(n);
  }

  // Entries header, written with the provisional record length it is read with.
  EntriesHeader header;
  header.entryCount = static_cast<double>(shape.entries.size());
  for (int n = 1; n <= kLineCount; ++n) {
    header.lineLength[static_cast<size_t>(n)] = shape.lines[static_cast<size_t>(n)].length;
  }
  header.recordLength = shapeRecordLength(shape);
  files.entryBuffer().assign(kProvisionalRecordLength, 0);
  encodeHeader(header, files.entryBuffer());
  files.writeEntry(0);

  // Read back with the real layout, then the entries.
  readCatalog(files, dos, formatName, dataName, layout);
  // Record 0 is the header, so entries[0] goes to record 1 and the loop has to write as many
  // entries as the header already counts.
  for (size_t i = 0; i < shape.entries.size(); ++i) {
    files.entryBuffer().assign(static_cast<size_t>(layout.recordLength), 0);
    files.setEntry(shape.entries[i]);
    files.writeEntry(static_cast<int32_t>(i + 1));
  }
  files.close();
}

int writeCatalogIndexes(const platform::DosFiles& dos, std::string_view name) {
  std::string base(name);
  OpenCatalog files;
  CatalogDescription catalog;
  const CatalogFileNames own = catalogFileNames(base);
  readCatalog(files, dos, own.formatFileName, own.dataFileName, catalog);
  dbase::DbKit kit(dos);
  for (int line = 1; line <= kLineCount; ++line) {
    if (!isIndexedLine(catalog, line)) continue;
    int16_t handle = 0;
    int16_t status = 0;
    kit.indexOpen(handle, status, indexFileName(base, line), 3, 0,
                  catalog.lineTitle[static_cast<size_t>(line)],
                  indexKeyLength(catalog.lineLength[static_cast<size_t>(line)]), 0,
                  dbase::kIndexCreate);
    // The first failure ends the run: indexes finished for earlier lines stay on disk and later
    // lines get none.
    if (status != 0) return status;
    // The status of an entry is not looked at, so deleted entries get keys too. Each key carries
    // the entry's number n.
    for (int32_t n = 1; n <= catalog.entryCount; ++n) {
      Entry e = files.readEntry(n);
      kit.indexAddKey(handle, status, buildIndexKey(catalog, line, e), n);
      if (status != 0) return status;
    }
    kit.indexClose(handle, status);
    if (status != 0) return status;
  }
  files.close();
  return 0;
}

}  // namespace vlm
