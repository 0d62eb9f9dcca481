/*
 * Reads what a catalog's files say, builds a new target under work names and appends entries to a
 * target's file. The entries file is a row of equal records with the header in the place of record
 * 0, so entry n lies at n times the record length. A new target goes through makeNewTarget() and
 * then commitNewTarget(); entries go through EntryAppender, where each record is begun, filled and
 * ended in turn. copyEntries() drives the appender but leaves the header's count alone, so its
 * caller must still call finish().
 */
#include "utilities/copy_entries.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/entries_header.h"
#include "catalog/files/format_record.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "platform/binary_file.h"
#include "platform/fault.h"

namespace vlm::utilities {

namespace {

constexpr size_t kBlockBytes = size_t{1} << 20;

// The whole of a host file, or nothing when it cannot be read.
std::vector<uint8_t> readWhole(const std::string& path, size_t limit = SIZE_MAX) {
  platform::BinaryFile f;
  if (!f.open(path, platform::BinaryFile::Mode::kReadOnly).ok()) return {};
  int64_t size = 0;
  f.size(&size);
  std::vector<uint8_t> bytes(std::min(static_cast<size_t>(std::max<int64_t>(size, 0)), limit));
  size_t got = 0;
  if (!f.readAt(0, bytes.data(), bytes.size(), &got).ok()) got = 0;
  bytes.resize(got);
  return bytes;
}

// A length out of range becomes 0, so the line takes no bytes: 65 gives 0, not 64.
int storedLength(int w) { return (w < 1 || w > kMaxLineLength) ? 0 : w; }

// Byte offsets of the lines in a record of these lengths (line n at offset[n]).
std::array<size_t, kLineCount + 1> lineOffsets(const LineLengths& length) {
  std::array<size_t, kLineCount + 1> at{};
  size_t o = 4;
  for (int n = 1; n <= kLineCount; ++n) {
    at[static_cast<size_t>(n)] = o;
    o += static_cast<size_t>(length[static_cast<size_t>(n)]);
  }
  return at;
}

// The end of the last field: 4 status bytes, the lines, and 12 bytes for the next, previous and
// memo fields. Lines of 30 bytes in all give 46, while a new target's record is then 54 long, so
// bytes 46 to 53 are unused.
size_t fieldsEnd(const LineLengths& length) {
  size_t end = 4 + 12;
  for (int n = 1; n <= kLineCount; ++n) end += static_cast<size_t>(length[static_cast<size_t>(n)]);
  return end;
}

}  // namespace

std::string workFileName(std::string_view fileName) {
  std::string work(fileName);
  if (!work.empty()) work.back() = '$';
  return work;
}

CatalogSide readCatalogSide(const platform::DosFiles& files, std::string_view name) {
  CatalogSide side;
  side.name = std::string(name);
  const CatalogFileNames own = catalogFileNames(name);
  std::vector<uint8_t> format =
      readWhole(files.hostPath(own.formatFileName), kLineCount * kFormatRecordLength);
  format.resize(kLineCount * kFormatRecordLength, 0);
  for (int n = 1; n <= kLineCount; ++n) {
    auto from = format.begin() + (n - 1) * kFormatRecordLength;
    RecordBuffer r(from, from + kFormatRecordLength);
    side.title[static_cast<size_t>(n)] =
        formatCode(r) > 1 ? formatTitle(r) : std::string(kNotSetTitle);
  }
  RecordBuffer header = readWhole(files.hostPath(own.dataFileName), kProvisionalRecordLength);
  header.resize(kProvisionalRecordLength, 0);
  EntriesHeader h = decodeHeader(header);
  for (int n = 1; n <= kLineCount; ++n) {
    side.length[static_cast<size_t>(n)] = storedLength(h.lineLength[static_cast<size_t>(n)]);
  }
  side.storedRecordLength = h.recordLength;
  // The stored length is kept as it was for hasValidHeader(), and this one is made usable as a
  // divisor: 2000 becomes 1361, 30 stays 30, and 0 or less becomes the provisional length instead
  // of 1.
  side.recordLength = std::clamp(h.recordLength, 1, kMaxRecordLength);
  if (h.recordLength < 1) side.recordLength = kProvisionalRecordLength;
  side.count = wholeNumber(std::clamp(h.entryCount, 0.0, static_cast<double>(kMaxEntryNumber)));
  return side;
}

int32_t entriesPresent(const platform::DosFiles& files, const CatalogSide& side) {
  int64_t size = std::max<int64_t>(files.size(catalogFileNames(side.name).dataFileName), 0);
  // The division rounds up so that a last entry cut short still counts, and 1 is taken off for the
  // header. With records of 100 bytes, a file of 350 gives 4 - 1 = 3; an empty file gives -1,
  // raised to 0.
  auto L = static_cast<int64_t>(side.recordLength);
  return static_cast<int32_t>(std::clamp<int64_t>((size + L - 1) / L - 1, 0, side.count));
}

bool hasValidHeader(const CatalogSide& target) {
  // The clamped recordLength would not do here: a stored 2000 reads there as 1361 and would pass.
  return target.storedRecordLength >= kProvisionalRecordLength &&
         target.storedRecordLength <= kMaxRecordLength;
}

namespace {

CatalogSide makeTargetWorkFiles(const platform::DosFiles& files, std::string_view target,
                                const std::array<std::string, kLineCount + 1>& titles,
                                const LineLengths& lengths) {
  const CatalogFileNames own = catalogFileNames(target);
  // Format file: records 1..21 anew, the settings records of an old one kept.
  std::vector<uint8_t> format = readWhole(files.hostPath(own.formatFileName));
  if (format.size() < kLineCount * kFormatRecordLength) {
    format.resize(kLineCount * kFormatRecordLength, 0);
  }
  for (int n = 1; n <= kLineCount; ++n) {
    RecordBuffer r(kFormatRecordLength, 0);
    setFormatTitle(r, titles[static_cast<size_t>(n)]);
    setFormatCode(r, kCodeText);
    std::copy(r.begin(), r.end(), format.begin() + (n - 1) * kFormatRecordLength);
  }
  platform::BinaryFile out;
  std::string workFormat = files.hostPath(workFileName(own.formatFileName));
  platform::raiseIfFailed(out.open(workFormat, platform::BinaryFile::Mode::kCreateTrunc),
                          "open " + workFormat);
  platform::raiseIfFailed(out.writeAt(0, format.data(), format.size()), "write " + workFormat);
  platform::raiseIfFailed(out.close(), "close " + workFormat);

  // Entries file: the old bytes with a new header.
  LineLengths length{};
  for (int n = 1; n <= kLineCount; ++n) {
    length[static_cast<size_t>(n)] = std::clamp(lengths[static_cast<size_t>(n)], 0, kMaxLineLength);
  }
  int recordLength = recordLengthFor(length);
  std::string workEntries = files.hostPath(workFileName(own.dataFileName));
  platform::raiseIfFailed(out.open(workEntries, platform::BinaryFile::Mode::kCreateTrunc),
                          "open " + workEntries);
  int64_t size = 0;
  {
    platform::BinaryFile old;
    std::string oldPath = files.hostPath(own.dataFileName);
    if (old.open(oldPath, platform::BinaryFile::Mode::kReadOnly).ok()) {
      std::vector<uint8_t> block(kBlockBytes);
      for (;;) {
        size_t got = 0;
        platform::raiseIfFailed(old.readAt(size, block.data(), block.size(), &got),
                                "read " + oldPath);
        if (got == 0) break;
        platform::raiseIfFailed(out.writeAt(size, block.data(), got), "write " + workEntries);
        size += static_cast<int64_t>(got);
      }
    }
  }
  RecordBuffer header(kProvisionalRecordLength, 0);
  size_t got = 0;
  platform::raiseIfFailed(out.readAt(0, header.data(), header.size(), &got), "read " + workEntries);
  EntriesHeader h = decodeHeader(header);
  double stored = std::clamp(h.entryCount, 0.0, static_cast<double>(kMaxEntryNumber));
  // The count is limited by the new record length, less one record for the header: 1000 bytes at
  // length 100 hold 9 entries, so a stored 12 becomes 9.
  int64_t whole = std::max<int64_t>(size / recordLength - 1, 0);
  int32_t count = static_cast<int32_t>(std::min<int64_t>(wholeNumber(stored), whole));
  h.entryCount = count;
  h.lineLength = length;
  h.recordLength = recordLength;
  encodeHeader(h, header);
  platform::raiseIfFailed(out.writeAt(0, header.data(), header.size()), "write " + workEntries);
  platform::raiseIfFailed(out.close(), "close " + workEntries);

  CatalogSide side;
  side.name = std::string(target);
  for (int n = 1; n <= kLineCount; ++n) {
    side.title[static_cast<size_t>(n)] = fitText(titles[static_cast<size_t>(n)], kTitleWidth);
  }
  side.length = length;
  side.storedRecordLength = side.recordLength = recordLength;
  side.count = count;
  return side;
}

}  // namespace

CatalogSide makeNewTarget(const platform::DosFiles& files, std::string_view target,
                          const std::array<std::string, kLineCount + 1>& titles,
                          const LineLengths& lengths) {
  // Because the work is in a function of its own, its BinaryFile objects are destroyed before the
  // handler removes the files.
  try {
    return makeTargetWorkFiles(files, target, titles, lengths);
  } catch (...) {
    // A disk too full for them leaves neither work file.
    const CatalogFileNames own = catalogFileNames(target);
    platform::removeHostFile(files.hostPath(workFileName(own.formatFileName)));
    platform::removeHostFile(files.hostPath(workFileName(own.dataFileName)));
    throw;
  }
}

void commitNewTarget(const platform::DosFiles& files, std::string_view target) {
  const CatalogFileNames own = catalogFileNames(target);
  for (const std::string& name : {own.formatFileName, own.dataFileName}) {
    std::string work = files.hostPath(workFileName(name));
    platform::raiseIfFailed(platform::commitReplacement(work, files.hostPath(name)),
                            "rename " + work);
  }
}

void writeHeaderCount(platform::BinaryFile& file, int32_t count) {
  RecordBuffer b(4, 0);
  // The count is a 4-byte single; its 24 significant bits hold whole numbers up to 9,999,999
  // exactly.
  putSingle(b, 0, count);
  platform::raiseIfFailed(file.writeAt(kHeaderCountOffset, b.data(), b.size()),
                          "write " + file.path());
}

EntryAppender::EntryAppender(const std::string& hostPath, const LineLengths& length,
                             int recordLength, int32_t count)
    : length_(length),
      offset_(lineOffsets(length)),
      recordLength_(static_cast<size_t>(std::max(recordLength, 1))),
      fieldsEnd_(fieldsEnd(length)),
      count_(count),
      blockFirst_(count + 1) {
  platform::raiseIfFailed(file_.open(hostPath, platform::BinaryFile::Mode::kReadWrite),
                          "open " + hostPath);
  // end() writes the block out as soon as it reaches kBlockBytes, so with begin and end paired it
  // stays within this reserve and does not have to move.
  block_.reserve(kBlockBytes + recordLength_);
}

// Nothing is written here: records still in the block are dropped, and the header keeps its old
// count, unless finish() was called.
EntryAppender::~EntryAppender() = default;

void EntryAppender::begin(const uint8_t* status) {
  at_ = block_.size();
  // Fields that run past a record shorter than its layout are not written.
  block_.resize(at_ + recordLength_, 0);
  uint8_t* r = block_.data() + at_;
  // Only the line bytes become spaces; the 12 link bytes and the rest stay zero from the resize.
  // With 30 line bytes and a length of 54, bytes 4 to 33 are blank.
  size_t lines = std::min(fieldsEnd(length_) - 12, recordLength_);
  if (lines > 4) std::memset(r + 4, ' ', lines - 4);
  std::memcpy(r, status, std::min<size_t>(4, recordLength_));
}

void EntryAppender::beginCopy(const uint8_t* record) {
  at_ = block_.size();
  block_.insert(block_.end(), record, record + recordLength_);
  if (fieldsEnd_ <= recordLength_) {
    // Clears from the next field to the end of the record: with fields ending at 46 in 54 bytes,
    // 20 bytes from byte 34.
    std::memset(block_.data() + at_ + fieldsEnd_ - 12, 0, recordLength_ - fieldsEnd_ + 12);
  }
}

void EntryAppender::setLine(int line, std::string_view text) {
  size_t w = static_cast<size_t>(length_[static_cast<size_t>(line)]);
  size_t o = offset_[static_cast<size_t>(line)];
  if (w == 0 || o >= recordLength_) return;
  // A line that crosses the record's end is cut there, and bytes behind the text become spaces:
  // ABC in a line of 10 gets 7.
  w = std::min(w, recordLength_ - o);
  size_t n = std::min(w, text.size());
  uint8_t* r = block_.data() + at_ + o;
  if (n > 0) std::memcpy(r, text.data(), n);  // an empty view may hold no pointer
  std::memset(r + n, ' ', w - n);
}

void EntryAppender::setMemoLink(int32_t n) {
  // The memo field is the last 4 of the 12 link bytes. A record too short for the whole layout
  // gets no link, as the write could run past the record.
  if (fieldsEnd_ > recordLength_) return;
  wholeToMbf(n, block_.data() + at_ + fieldsEnd_ - 4);
}

void EntryAppender::end() {
  // The count rises first because writeBlock() takes count_ + 1 as the first entry of the next
  // block. Every begin() or beginCopy() needs one end(), as the block has already grown by a
  // record.
  ++count_;
  if (block_.size() >= kBlockBytes) writeBlock();
}

void EntryAppender::writeBlock() {
  if (block_.empty()) return;
  int64_t at = static_cast<int64_t>(blockFirst_) * static_cast<int64_t>(recordLength_);
  platform::raiseIfFailed(file_.writeAt(at, block_.data(), block_.size()), "write " + file_.path());
  // The disk takes the entries as they are written, so the flush that ends the copy is short.
  platform::raiseIfFailed(file_.writeBackAlong(at, static_cast<int64_t>(block_.size())),
                          "write " + file_.path());
  blockFirst_ = count_ + 1;
  block_.clear();
}

void EntryAppender::finish() {
  writeBlock();
  // The entries must be on disk before the count that covers them; a stop between the two steps
  // leaves the old count with the old entries.
  platform::raiseIfFailed(file_.sync(), "flush " + file_.path());
  writeHeaderCount(file_, count_);
  platform::raiseIfFailed(file_.sync(), "flush " + file_.path());
}

int32_t copyEntries(const CopyJob& job, EntryAppender& target, const CopyProgress& progress) {
  platform::BinaryFile source;
  platform::raiseIfFailed(source.open(job.sourcePath, platform::BinaryFile::Mode::kReadOnly),
                          "open " + job.sourcePath);
  auto sourceAt = lineOffsets(job.sourceLength);
  size_t L = static_cast<size_t>(std::max(job.sourceRecordLength, 1));
  // At 54 bytes a record, a block holds 19,418 entries; records longer than a block are read one
  // at a time.
  size_t perBlock = std::max<size_t>(1, kBlockBytes / L);
  std::vector<uint8_t> block;
  static const uint8_t kZeros[4] = {0, 0, 0, 0};
  // The same layout line for line: whole records are copied.
  bool identity =
      job.sourceLength == target.length() &&
      static_cast<size_t>(std::max(job.sourceRecordLength, 1)) == target.recordLength() &&
      fieldsEnd(job.sourceLength) <= L;
  // A target line mapped elsewhere or to 0 must go through setLine() or stay blank, so one such
  // line rules out copying whole records.
  for (int line = 1; line <= kLineCount; ++line) {
    if (job.map[static_cast<size_t>(line)] != line) identity = false;
  }
  for (int32_t first = 1; first <= job.sourceCount;) {
    int32_t n = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(perBlock), job.sourceCount - first + 1));
    // Records cut short by the end of the file read as zero bytes.
    block.assign(static_cast<size_t>(n) * L, 0);
    size_t got = 0;
    platform::raiseIfFailed(source.readAt(static_cast<int64_t>(first) * static_cast<int64_t>(L),
                                          block.data(), block.size(), &got),
                            "read " + job.sourcePath);
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t* r = block.data() + static_cast<size_t>(i) * L;
      if (identity) {
        target.beginCopy(r);
        target.end();
        // The test uses the source entry number, 512, 1024 and so on, while progress gets the
        // target's count, which already includes this entry.
        if ((first + i) % kProgressEvery == 0 && progress && !progress(target.count())) {
          return target.count();
        }
        continue;
      }
      target.begin(L >= 4 ? r : kZeros);
      for (int line = 1; line <= kLineCount; ++line) {
        int from = job.map[static_cast<size_t>(line)];
        if (from < 1 || from > kLineCount) continue;
        size_t o = sourceAt[static_cast<size_t>(from)];
        size_t w = static_cast<size_t>(job.sourceLength[static_cast<size_t>(from)]);
        std::string_view text;
        if (o < L)
          text = std::string_view(reinterpret_cast<const char*>(r) + o, std::min(w, L - o));
        target.setLine(line, text);
      }
      target.end();
      if ((first + i) % kProgressEvery == 0 && progress && !progress(target.count())) {
        return target.count();
      }
    }
    first += n;
  }
  // The answer to this last call is ignored, as there is nothing left to stop; the call comes even
  // when the source has no entries.
  if (progress) progress(target.count());
  return target.count();
}

}  // namespace vlm::utilities
