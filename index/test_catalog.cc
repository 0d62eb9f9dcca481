/*
 * Builds the two files of a catalog from a TestCatalog, the format file first and in one piece,
 * then the entries file in blocks. Record 0 of the entries file is the header and entry e is
 * record e, so the line lengths have to give the record length before anything is laid out. The
 * first step that fails ends the work and its status is returned.
 */
#include "index/test_catalog.h"

#include <algorithm>
#include <array>

#include "catalog/files/catalog_description.h"
#include "catalog/files/entries_header.h"
#include "catalog/files/format_record.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "platform/binary_file.h"

namespace vlm {

platform::Status writeTestCatalog(const std::string& formatPath, const std::string& dataPath,
                                  const TestCatalog& catalog) {
  std::vector<uint8_t> format;
  for (int n = 1; n <= 44; ++n) {
    RecordBuffer r(kFormatRecordLength, 0);
    if (n <= static_cast<int>(catalog.lines.size())) {
      setFormatTitle(r, catalog.lines[static_cast<size_t>(n - 1)].title);
      setFormatCode(r, catalog.lines[static_cast<size_t>(n - 1)].code);
    } else if (n <= kLineCount) {
      setFormatTitle(r, "");
      setFormatCode(r, 0);
    }
    if (n == kSortFlagRecord) putInt16(r, 14, catalog.leadingSymbolFlag ? 1 : 0);
    format.insert(format.end(), r.begin(), r.end());
  }
  platform::Status err = platform::replaceFileAtomically(formatPath, format.data(), format.size());
  if (!err.ok()) return err;

  EntriesHeader header;
  header.entryCount = catalog.entryCount;
  for (size_t i = 0; i < catalog.lines.size() && i < kLineCount; ++i) {
    header.lineLength[i + 1] = catalog.lines[i].length;
  }
  header.recordLength = recordLengthFor(header.lineLength);
  const size_t length = static_cast<size_t>(header.recordLength);
  platform::BinaryFile file;
  err = file.open(dataPath, platform::BinaryFile::Mode::kCreateTrunc);
  if (!err.ok()) return err;
  RecordBuffer first(length, 0);
  encodeHeader(header, first);
  err = file.writeAt(0, first.data(), length);
  if (!err.ok()) return err;
  // Entries go out in large blocks.
  std::vector<uint8_t> block;
  const int32_t perBlock = 4096;
  for (int32_t e = 1; e <= catalog.entryCount; ++e) {
    RecordBuffer r(length, 0);
    int status = catalog.status ? catalog.status(e) : kStatusActive;
    putSingle(r, 0, status);
    size_t at = 4;
    for (int line = 1; line <= kLineCount; ++line) {
      int w = header.lineLength[static_cast<size_t>(line)];
      // A line without a length takes no room in the record, and its text is not asked for.
      if (w < 1) continue;
      std::string t = catalog.text ? catalog.text(e, line) : std::string();
      // Cuts a long text or pads a short one with spaces, so that the next line starts where the
      // header's lengths put it.
      t.resize(static_cast<size_t>(w), ' ');
      std::copy(t.begin(), t.end(), r.begin() + static_cast<std::ptrdiff_t>(at));
      at += static_cast<size_t>(w);
    }
    putSingle(r, at, e);
    putSingle(r, at + 4, e);
    block.insert(block.end(), r.begin(), r.end());
    if (e % perBlock == 0 || e == catalog.entryCount) {
      // The block ends with entry e, so it starts at e - count + 1. With 5000 entries the last
      // block holds 904 and starts at record 5000 - 904 + 1 = 4097, right after the first 4096.
      int64_t offset = static_cast<int64_t>(e - static_cast<int32_t>(block.size() / length) + 1) *
                       static_cast<int64_t>(length);
      err = file.writeAt(offset, block.data(), block.size());
      if (!err.ok()) return err;
      block.clear();
    }
  }
  return file.close();
}

}  // namespace vlm
