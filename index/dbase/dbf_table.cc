/*
 * Reads and writes a table through one file handle, with the flags writable_, defining_ and dirty_
 * telling which calls are allowed. A new table goes through create, defineField, endDefinition and
 * writeRecord; an existing one through open and readRecord. putField and getField touch only the
 * caller's record buffer, so a value reaches the file only when that buffer is given to
 * writeRecord. The header is written when the definition ends, its record count is renewed at each
 * append, and close writes it once more.
 */
#include "index/dbase/dbf_table.h"

#include <algorithm>
#include <cstring>

#include "index/dbase/db_status.h"
#include "index/dbase/dbf_code_page.h"
#include "index/dbase/ndx_layout.h"

namespace vlm::dbase {
namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Folds ASCII only and does not depend on the locale; other bytes come back unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// The version only decides whether open goes on; the header and descriptors are then read the same
// way for each of them.
bool knownVersion(uint8_t v) {
  switch (v) {
    case 0x03:  // dBase III
    case 0x83:  // dBase III with memo
    case 0x04:
    case 0x8B:
    case 0xCB:
    case 0x30:  // FoxPro family
    case 0x31:
    case 0x32:
    case 0xF5:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool isValidFieldName(std::string_view name) {
  // The empty test has to come before name[0] is read.
  if (name.empty() || name.size() > 10 || !isAsciiLetter(name[0])) return false;
  for (char c : name) {
    if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// The status of this close is dropped, so a caller that must know whether the header was written
// calls close itself.
DbfTable::~DbfTable() { close(); }

int DbfTable::create(const std::string& hostPath, DbfDate today) {
  // Finishes a table still open in this object, header included, before its state is overwritten.
  close();
  platform::Status err = file_.open(hostPath, platform::BinaryFile::Mode::kCreateTrunc);
  if (!err.ok()) return statusOf(err);
  writable_ = true;
  defining_ = true;
  dirty_ = true;
  version_ = 0x03;
  date_ = today;
  recordCount_ = 0;
  // The deletion flag takes the first byte of a record; each field then adds its width.
  recordLength_ = 1;
  fields_.clear();
  return kDbOk;
}

// All checks come before the first change, so a refused field leaves the definition as it was.
int DbfTable::defineField(std::string_view name, std::string_view type, int width, int decimals,
                          int* fieldNumber) {
  if (!defining_) return kDbWrongState;
  if (!isValidFieldName(name)) return kDbInvalidFieldName;
  for (const DbfField& f : fields_) {
    if (sameName(f.name, name)) return kDbDuplicateFieldName;
  }
  if (type.size() != 1 || upper(type[0]) != 'C') return kDbBadFieldType;
  if (width < 1 || width > kDbfMaxFieldWidth) return kDbBadFieldType;
  if (decimals != 0) return kDbBadArgument;
  if (static_cast<int>(fields_.size()) >= kDbfMaxFields) return kDbTooManyFields;
  if (recordLength_ + width > kDbfMaxRecordLength) return kDbTooManyFields;
  DbfField f;
  for (char c : name) f.name.push_back(upper(c));
  f.type = 'C';
  f.width = width;
  // Offsets leave out the flag byte: for widths 5 and 4 the record length goes 1, 6, 10 and the
  // offsets are 0 and 5.
  f.offset = recordLength_ - 1;
  recordLength_ += width;
  fields_.push_back(f);
  *fieldNumber = static_cast<int>(fields_.size());
  return kDbOk;
}

// Builds the whole header anew from the members, so headerLength_ must be set first. The buffer
// starts as zeros, which supplies the reserved bytes and the padding after the names.
int DbfTable::writeHeader() {
  std::vector<uint8_t> h(static_cast<size_t>(headerLength_), 0);
  h[0] = static_cast<uint8_t>(version_);
  // One byte holds the year: 2026 is stored as 126, and years outside 1900 to 2155 are pinned to
  // the nearest end.
  h[1] = static_cast<uint8_t>(std::clamp(date_.year - 1900, 0, 255));
  h[2] = static_cast<uint8_t>(date_.month);
  h[3] = static_cast<uint8_t>(date_.day);
  putLe32(&h[4], recordCount_);
  putLe16(&h[8], static_cast<uint16_t>(headerLength_));
  putLe16(&h[10], static_cast<uint16_t>(recordLength_));
  h[29] = kLanguageDriverCp437;
  for (size_t i = 0; i < fields_.size(); ++i) {
    uint8_t* d = &h[32 + 32 * i];
    // defineField allows at most 10 characters, so a NUL always remains in the 11-byte name slot.
    std::memcpy(d, fields_[i].name.data(), fields_[i].name.size());
    d[11] = static_cast<uint8_t>(fields_[i].type);
    d[16] = static_cast<uint8_t>(fields_[i].width);
    d[17] = static_cast<uint8_t>(fields_[i].decimals);
  }
  h[static_cast<size_t>(headerLength_) - 1] = 0x0D;
  platform::Status err = file_.writeAt(0, h.data(), h.size());
  if (!err.ok()) return statusOf(err);
  return kDbOk;
}

int DbfTable::endDefinition() {
  if (!defining_) return kDbWrongState;
  if (fields_.empty()) return kDbTooManyFields;
  defining_ = false;
  headerLength_ = 32 + 32 * static_cast<int>(fields_.size()) + 1;
  int st = writeHeader();
  if (st != kDbOk) return st;
  // The end mark sits where record 1 will begin; the first append overwrites it and writes a new
  // one behind the record.
  uint8_t end = 0x1A;
  platform::Status err = file_.writeAt(headerLength_, &end, 1);
  if (!err.ok()) return statusOf(err);
  return kDbOk;
}

int DbfTable::open(const std::string& hostPath) {
  close();
  platform::Status err = file_.open(hostPath, platform::BinaryFile::Mode::kReadOnly);
  if (!err.ok()) return statusOf(err);
  writable_ = false;
  defining_ = false;
  dirty_ = false;
  fields_.clear();
  // Leaves the object closed and without fields after a failed open, so isOpen is false and no
  // half-read field list remains.
  auto fail = [this](int status) {
    file_.close();
    fields_.clear();
    return status;
  };
  int64_t size = 0;
  if (!file_.size(&size).ok()) return fail(kDbIoError);
  uint8_t h[32];
  size_t got = 0;
  if (!file_.readAt(0, h, 32, &got).ok()) return fail(kDbIoError);
  if (got != 32 || !knownVersion(h[0])) return fail(kDbNotDbaseFile);
  version_ = h[0];
  languageDriver_ = h[29];
  date_ = DbfDate{1900 + h[1], h[2], h[3]};
  uint32_t count = getLe32(h + 4);
  headerLength_ = getLe16(h + 8);
  recordLength_ = getLe16(h + 10);
  // These limits protect the steps below: 33 keeps the descriptor size positive, the file size
  // bounds the allocation, and a record length of at least 2 (flag and one byte) rules out a
  // division by zero.
  if (headerLength_ < 33 || headerLength_ > size || recordLength_ < 2) {
    return fail(kDbNotDbaseFile);
  }
  std::vector<uint8_t> desc(static_cast<size_t>(headerLength_) - 32);
  if (!file_.readAt(32, desc.data(), desc.size(), &got).ok()) return fail(kDbIoError);
  if (got != desc.size()) return fail(kDbNotDbaseFile);
  int offset = 0;
  // Ends at the 0x0D mark or when fewer than 32 bytes remain, so a header without the mark is not
  // read past its end.
  for (size_t at = 0; at + 32 <= desc.size() && desc[at] != 0x0D; at += 32) {
    const uint8_t* d = &desc[at];
    DbfField f;
    size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    f.name.assign(reinterpret_cast<const char*>(d), n);
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    f.type = static_cast<char>(d[11]);
    f.width = d[16];
    f.decimals = d[17];
    f.offset = offset;
    if (f.width < 1) return fail(kDbNotDbaseFile);
    offset += f.width;
    fields_.push_back(f);
  }
  // The flag and all fields must fit in a record, which keeps each field inside a full record
  // buffer. A record longer than its fields is accepted.
  if (fields_.empty() || offset + 1 > recordLength_) return fail(kDbNotDbaseFile);
  // A table cut short holds only the records that are there in full.
  uint32_t present = static_cast<uint32_t>(
      std::min<int64_t>((size - headerLength_) / recordLength_, 0xffffffffLL));
  // The smaller number wins, so bytes behind the counted records, such as the end mark, are not
  // taken for a record.
  recordCount_ = std::min(count, present);
  return kDbOk;
}

// The file is closed and the flags are reset whatever the status, and the first failure is the one
// returned. A second call finds no open file and gives kDbOk.
int DbfTable::close() {
  if (!file_.isOpen()) return kDbOk;
  int st = kDbOk;
  if (writable_) {
    if (defining_) {
      // A definition never ended still leaves a readable (empty) table when it has fields.
      if (!fields_.empty()) st = endDefinition();
    } else if (dirty_) {
      st = writeHeader();
    }
    if (st == kDbOk && !file_.sync().ok()) st = kDbIoError;
  }
  file_.close();
  writable_ = false;
  defining_ = false;
  dirty_ = false;
  return st;
}

// A number in range wins over the name, so callers that search by name pass 0. With repeated names
// in a file, the first match is returned.
int DbfTable::findField(int number, std::string_view name) const {
  if (number >= 1 && number <= static_cast<int>(fields_.size())) return number - 1;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (sameName(fields_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

// The value is cut or padded to the field's width: at width 5 "Alien and more" becomes "Alien" and
// "Zulu" gets one space. A short buffer first grows to a full record of spaces, so an empty one
// gets a blank deletion flag.
int DbfTable::putField(int number, std::string_view name, std::string_view value,
                       std::string* buffer) const {
  int i = findField(number, name);
  if (i < 0) return kDbFieldNotFound;
  const DbfField& f = fields_[i];
  if (buffer->size() < static_cast<size_t>(recordLength_)) {
    buffer->resize(static_cast<size_t>(recordLength_), ' ');
  }
  size_t n = std::min(value.size(), static_cast<size_t>(f.width));
  buffer->replace(static_cast<size_t>(1 + f.offset), n, value.substr(0, n));
  // Blanks the rest of the field, so no tail of a longer earlier value stays behind.
  std::fill_n(buffer->begin() + 1 + f.offset + static_cast<std::ptrdiff_t>(n), f.width - n, ' ');
  return kDbOk;
}

// The value comes back at full width with its trailing spaces. Where the buffer ends early, the
// missing part reads as spaces.
int DbfTable::getField(int number, std::string_view name, const std::string& buffer,
                       std::string* value) const {
  int i = findField(number, name);
  if (i < 0) return kDbFieldNotFound;
  const DbfField& f = fields_[i];
  size_t from = static_cast<size_t>(1 + f.offset);
  value->assign(static_cast<size_t>(f.width), ' ');
  if (from < buffer.size()) {
    size_t n = std::min(buffer.size() - from, static_cast<size_t>(f.width));
    value->replace(0, n, buffer, from, n);
  }
  return kDbOk;
}

int DbfTable::readRecord(uint32_t number, std::string* buffer) {
  if (defining_) return kDbWrongState;
  if (number < 1 || number > recordCount_) return kDbBadRecordNumber;
  buffer->assign(static_cast<size_t>(recordLength_), ' ');
  size_t got = 0;
  // Widened to 64 bits before the multiplication, as record number times length can exceed 32
  // bits.
  int64_t at = headerLength_ + static_cast<int64_t>(number - 1) * recordLength_;
  platform::Status err = file_.readAt(at, buffer->data(), buffer->size(), &got);
  if (!err.ok()) return statusOf(err);
  // A short read means the file no longer holds the whole record, although the number was in
  // range.
  if (got != buffer->size()) return kDbNotDbaseFile;
  return kDbOk;
}

// A number up to recordCount_ overwrites that record in place; the next one appends. Gaps are
// refused, so the records stay contiguous.
int DbfTable::writeRecord(uint32_t number, const std::string& buffer) {
  if (!writable_) return kDbReadOnly;
  if (defining_) return kDbWrongState;
  // Refusing the largest 32-bit number keeps recordCount_ + 1 from wrapping to 0.
  if (number < 1 || number > recordCount_ + 1 || number == 0xffffffffu) {
    return kDbBadRecordNumber;
  }
  bool append = number == recordCount_ + 1;
  // An appended record carries the end mark in the same write and covers the old mark. Spaces fill
  // whatever a short buffer leaves open.
  io_.assign(static_cast<size_t>(recordLength_) + (append ? 1 : 0), ' ');
  std::memcpy(io_.data(), buffer.data(),
              std::min(buffer.size(), static_cast<size_t>(recordLength_)));
  if (buffer.empty()) io_[0] = ' ';
  if (append) io_.back() = 0x1A;
  int64_t at = headerLength_ + static_cast<int64_t>(number - 1) * recordLength_;
  platform::Status err = file_.writeAt(at, io_.data(), io_.size());
  if (!err.ok()) return statusOf(err);
  dirty_ = true;
  if (append) {
    // The count in the header follows every new record, so a table left unclosed still
    // reads back whole.
    ++recordCount_;
    uint8_t c[4];
    putLe32(c, recordCount_);
    err = file_.writeAt(4, c, 4);
    if (!err.ok()) return statusOf(err);
  }
  return kDbOk;
}

}  // namespace vlm::dbase
