/*
 * Gives out numbered handles for NDX index files and DBF tables, and passes each call on to the
 * object behind the handle. An open call checks its arguments, looks for a free slot and fills it
 * only once the file has opened; the other calls look the slot up first and report through status.
 * Handles on the same index file share one NdxIndex but have a cursor each, so a change made
 * through one is seen by the others while their places stay apart. Record numbers come in as
 * doubles and are checked before they reach a file.
 */
#include "index/dbase/db_kit.h"

#include <cmath>
#include <cstdio>

#include "platform/calendar.h"

namespace vlm::dbase {
namespace {

// A record number as the files hold it: a whole number from 1 to 2^32 - 1, else 0.
uint32_t recordNumberOf(double n) {
  // The negated test also turns away NaN, for which n >= 1.0 is false. The range has to be checked
  // before the cast, as converting a double that does not fit is undefined. So 7.0 gives 7, while
  // 2.5 gives 0 because floor makes it 2.
  if (!(n >= 1.0) || n > 4294967295.0 || std::floor(n) != n) return 0;
  return static_cast<uint32_t>(n);
}

}  // namespace

// One slot more than there are handles: slot 0 stays empty, so handle 0 can mean that nothing is
// open.
DbKit::DbKit(const platform::DosFiles& files) : files_(files), slots_(kMaxKitHandles + 1) {}

DbKit::~DbKit() { closeAll(); }

// Only a to z are raised, whatever the locale; other bytes pass unchanged. An extension already in
// the name is kept: with "NDX", "books" becomes "BOOKS.NDX" but "books.old" becomes "BOOKS.OLD".
std::string DbKit::dosFileName(std::string_view baseName, std::string_view extension) {
  std::string name;
  name.reserve(baseName.size() + 4);
  for (char c : baseName) name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  if (!platform::hasExtension(name)) {
    name.push_back('.');
    name.append(extension);
  }
  return name;
}

void DbKit::setIndexCacheCapacity(size_t pages) {
  // Kept for the indexes opened later; the loop sees to those open now.
  cacheCapacity_ = pages;
  for (Slot& s : slots_) {
    if (s.index) s.index->setCacheCapacity(pages);
  }
}

int16_t DbKit::releaseIndexCaches() {
  int st = kDbOk;
  for (Slot& s : slots_) {
    if (!s.index) continue;
    // The release runs for every open index, even after one has failed; the first bad status is
    // the one returned.
    if (int r = s.index->releaseCache(); st == kDbOk) st = r;
  }
  return static_cast<int16_t>(st);
}

DbfDate DbKit::today() const {
  // A date held in today_ takes the place of the calendar's.
  if (today_) return *today_;
  platform::CalendarDate d = platform::today();
  return DbfDate{d.year, d.month, d.day};
}

int DbKit::freeSlot() const {
  for (int h = 1; h <= kMaxKitHandles; ++h) {
    // Indexes and tables share one numbering, so a slot is free only when it holds neither.
    if (!slots_[h].index && !slots_[h].table) return h;
  }
  return 0;
}

// Clears the caller's handle first, so a failed open leaves 0 there. Bad arguments are reported
// before a lack of slots. On success status is not touched; the open call sets it at its end.
int DbKit::slotForOpen(bool argumentsTaken, int16_t& handle, int16_t& status) const {
  handle = 0;
  if (!argumentsTaken) {
    status = kDbBadArgument;
    return 0;
  }
  int h = freeSlot();
  if (h == 0) status = kDbTooManyOpenFiles;
  return h;
}

// A handle that belongs to a table is refused like a closed one. status is written only on
// failure, so the caller must set it after its own work.
DbKit::Slot* DbKit::indexSlot(int16_t handle, int16_t& status) {
  if (handle < 1 || handle > kMaxKitHandles || !slots_[handle].index) {
    status = kDbHandleNotOpen;
    return nullptr;
  }
  return &slots_[handle];
}

DbKit::Slot* DbKit::tableSlot(int16_t handle, int16_t& status) {
  if (handle < 1 || handle > kMaxKitHandles || !slots_[handle].table) {
    status = kDbHandleNotOpen;
    return nullptr;
  }
  return &slots_[handle];
}

// Handles that share an index are closed in turn, and its use count falls to 1 only at the last of
// them; that is when an unfinished build is abandoned. The close statuses are dropped.
void DbKit::closeAll() {
  int16_t status = 0;
  for (int h = 1; h <= kMaxKitHandles; ++h) {
    // An index still being built was not finished: the old one stays in place.
    if (slots_[h].index && slots_[h].index.use_count() == 1 && slots_[h].index->isDeferredBuild())
      slots_[h].index->abandon();
    if (slots_[h].index) indexClose(static_cast<int16_t>(h), status);
    if (slots_[h].table) tableClose(static_cast<int16_t>(h), status, 1);
  }
}

// An index already open under the same path is shared when it is opened again, but creating it
// again is refused. Slot and handle are filled in last, so any failure leaves the slot free and
// the handle 0.
void DbKit::indexOpen(int16_t& handle, int16_t& status, std::string_view baseName, int version,
                      int unique, std::string_view keyExpression, int keyLength, int decimals,
                      int mode) {
  int h = slotForOpen(
      version == 3 && unique == 0 && decimals == 0 &&
          (mode == kIndexOpenExisting || mode == kIndexCreate || mode == kIndexCreateDeferred),
      handle, status);
  if (h == 0) return;
  std::string path = files_.hostPath(dosFileName(baseName, "NDX"));
  std::shared_ptr<NdxIndex> shared;
  for (Slot& s : slots_) {
    if (s.index && s.index->hostPath() == path) shared = s.index;
  }
  if (mode == kIndexOpenExisting) {
    if (!shared) {
      shared = std::make_shared<NdxIndex>();
      shared->setCacheCapacity(cacheCapacity_);
      int st = shared->open(path);
      if (st != kDbOk) {
        status = static_cast<int16_t>(st);
        return;
      }
    }
    // A keyLength of 0 skips this check. An index made for 10 characters turns away a caller who
    // passes 25.
    if (keyLength > 0 && keyLength != shared->keyLength()) {
      // The index was made for keys of another length; the caller's keys would not fit.
      status = kDbBadKeyLength;
      return;
    }
  } else {
    if (shared) {
      status = kDbAccessDenied;  // still open under another handle
      return;
    }
    shared = std::make_shared<NdxIndex>();
    shared->setCacheCapacity(cacheCapacity_);
    int st = shared->create(
        path, keyExpression, keyLength,
        mode == kIndexCreate ? NdxIndex::WriteMode::kAtOnce : NdxIndex::WriteMode::kAtClose);
    if (st != kDbOk) {
      status = static_cast<int16_t>(st);
      return;
    }
  }
  slots_[h].index = std::move(shared);
  // The place in the index belongs to the handle, and starts afresh even when the index is shared.
  slots_[h].cursor = NdxCursor{};
  handle = static_cast<int16_t>(h);
  status = kDbOk;
}

void DbKit::indexClose(int16_t handle, int16_t& status) {
  Slot* s = indexSlot(handle, status);
  if (!s) return;
  int st = kDbOk;
  // Only the last handle closes the file; the others just give up their share. The slot is emptied
  // even when close reports an error, so the handle is gone either way.
  if (s->index.use_count() == 1) st = s->index->close();
  s->index.reset();
  s->cursor = NdxCursor{};
  status = static_cast<int16_t>(st);
}

void DbKit::indexAddKey(int16_t handle, int16_t& status, std::string_view key,
                        double recordNumber) {
  Slot* s = indexSlot(handle, status);
  if (!s) return;
  uint32_t n = recordNumberOf(recordNumber);
  status = static_cast<int16_t>(n == 0 ? kDbBadRecordNumber : s->index->addKey(key, n));
}

void DbKit::indexAddKeys(int16_t handle, int16_t& status, std::string_view keys,
                         const std::vector<uint32_t>& recordNumbers) {
  Slot* s = indexSlot(handle, status);
  if (!s) return;
  // The count is required by addKeys but not passed on: after a failure the caller learns only the
  // status.
  size_t added = 0;
  status = static_cast<int16_t>(
      s->index->addKeys(keys, recordNumbers.data(), recordNumbers.size(), &added));
}

void DbKit::indexDeleteKey(int16_t handle, int16_t& status, std::string_view key,
                           double recordNumber) {
  Slot* s = indexSlot(handle, status);
  if (!s) return;
  uint32_t n = recordNumberOf(recordNumber);
  // An unusable number cannot be in the index, hence "key not found" here where indexAddKey
  // reports a bad record number.
  status = static_cast<int16_t>(n == 0 ? kDbKeyNotFound : s->index->deleteKey(key, n));
}

// For kMoveSeek, key goes in as the text to look for; after any move that succeeds it is read back
// from the entry at the cursor. When the move itself fails, current is not called, so key and
// recordNumber keep their old values.
void DbKit::indexMove(int16_t handle, int16_t& status, std::string& key, double& recordNumber,
                      int op) {
  Slot* s = indexSlot(handle, status);
  if (!s) return;
  NdxIndex& index = *s->index;
  // An op outside the five cases ends with this status and leaves the cursor alone.
  int st = kDbBadArgument;
  switch (op) {
    case kMoveFirst:
      st = index.first(&s->cursor);
      break;
    case kMovePrevious:
      st = index.previous(&s->cursor);
      break;
    case kMoveSeek:
      st = index.seek(key, &s->cursor);
      break;
    case kMoveNext:
      st = index.next(&s->cursor);
      break;
    case kMoveLast:
      st = index.last(&s->cursor);
      break;
    default:
      break;
  }
  if (st == kDbOk) {
    uint32_t n = 0;
    st = index.current(s->cursor, &key, &n);
    if (st == kDbOk) recordNumber = n;
  }
  status = static_cast<int16_t>(st);
}

void DbKit::indexPeek(int16_t handle, int16_t& status, size_t count, bool backwards,
                      std::vector<uint32_t>* records) {
  // Emptied before the handle is checked, so a refused call cannot leave the records of an earlier
  // one.
  records->clear();
  Slot* s = indexSlot(handle, status);
  if (!s) return;
  status = static_cast<int16_t>(s->index->peek(s->cursor, count, backwards, records));
}

void DbKit::indexSkip(int16_t handle, int16_t& status, size_t count, bool backwards,
                      std::string& key, double& recordNumber) {
  Slot* s = indexSlot(handle, status);
  if (!s) return;
  // A count of 0 is refused before the cursor is touched.
  if (count == 0) {
    status = kDbBadArgument;
    return;
  }
  NdxIndex& index = *s->index;
  int st = index.skip(&s->cursor, count, backwards);
  if (st == kDbOk) {
    uint32_t n = 0;
    st = index.current(s->cursor, &key, &n);
    if (st == kDbOk) recordNumber = n;
  }
  status = static_cast<int16_t>(st);
}

// Tables are not shared as indexes are: opening one twice gives two separate DbfTable objects. The
// new object goes into the slot only after it has opened; on failure it is destroyed here.
void DbKit::tableOpen(int16_t& handle, int16_t& status, std::string_view name, int version,
                      int mode) {
  int h = slotForOpen(version == 3 && (mode == kTableOpenExisting || mode == kTableCreate), handle,
                      status);
  if (h == 0) return;
  std::string path = files_.hostPath(dosFileName(name, "DBF"));
  auto table = std::make_unique<DbfTable>();
  int st = mode == kTableCreate ? table->create(path, today()) : table->open(path);
  if (st != kDbOk) {
    status = static_cast<int16_t>(st);
    return;
  }
  slots_[h].table = std::move(table);
  handle = static_cast<int16_t>(h);
  status = kDbOk;
}

void DbKit::tableDefineField(int16_t handle, int16_t& status, int16_t& fieldNumber,
                             std::string_view name, std::string_view type, int width,
                             int decimals) {
  Slot* s = tableSlot(handle, status);
  if (!s) return;
  int n = 0;
  int st = s->table->defineField(name, type, width, decimals, &n);
  // The caller's number stays as it was when the field is refused.
  if (st == kDbOk) fieldNumber = static_cast<int16_t>(n);
  status = static_cast<int16_t>(st);
}

void DbKit::tableEndDefinition(int16_t handle, int16_t& status) {
  Slot* s = tableSlot(handle, status);
  if (s) status = static_cast<int16_t>(s->table->endDefinition());
}

void DbKit::tableInfo(int16_t handle, int16_t& status, int16_t& version, int16_t& memoFlag,
                      double& recordCount, int16_t& fieldCount, int16_t& recordLength,
                      std::string& updateDate) {
  Slot* s = tableSlot(handle, status);
  if (!s) return;
  const DbfTable& t = *s->table;
  // The version byte holds two things: the low three bits are the version and the top bit is the
  // memo flag. So 83h gives version 3 and memoFlag 1.
  version = static_cast<int16_t>(t.versionByte() & 0x07);
  memoFlag = static_cast<int16_t>((t.versionByte() & 0x80) ? 1 : 0);
  recordCount = t.recordCount();
  fieldCount = static_cast<int16_t>(t.fields().size());
  recordLength = static_cast<int16_t>(t.recordLength());
  char date[16];
  // The remainders keep the year to four digits and the month and day to two, padded with zeros:
  // month 3 prints as 03.
  std::snprintf(date, sizeof date, "%04d%02d%02d", t.updateDate().year % 10000,
                t.updateDate().month % 100, t.updateDate().day % 100);
  updateDate = date;
  status = kDbOk;
}

void DbKit::tableLanguageDriver(int16_t handle, int16_t& status, int16_t& driver) {
  Slot* s = tableSlot(handle, status);
  if (!s) return;
  driver = s->table->languageDriver();
  status = kDbOk;
}

void DbKit::tableFieldInfo(int16_t handle, int16_t& status, int fieldNumber, std::string& name,
                           std::string& type, int16_t& width, int16_t& decimals) {
  Slot* s = tableSlot(handle, status);
  if (!s) return;
  const auto& fields = s->table->fields();
  // Fields count from 1 for the caller but from 0 in the vector: of 4 fields, number 4 is
  // fields[3], and 0 and 5 are refused.
  if (fieldNumber < 1 || fieldNumber > static_cast<int>(fields.size())) {
    status = kDbFieldNotFound;
    return;
  }
  const DbfField& f = fields[fieldNumber - 1];
  name = f.name;
  type = std::string(1, f.type);
  width = static_cast<int16_t>(f.width);
  decimals = static_cast<int16_t>(f.decimals);
  status = kDbOk;
}

// Fields are put into and taken from the caller's recordBuffer; whole records go to and from the
// table through tableWriteRecord and tableReadRecord.
void DbKit::tablePutField(int16_t handle, int16_t& status, int fieldNumber,
                          std::string_view fieldName, std::string_view value,
                          std::string& recordBuffer) {
  Slot* s = tableSlot(handle, status);
  if (s)
    status = static_cast<int16_t>(s->table->putField(fieldNumber, fieldName, value, &recordBuffer));
}

void DbKit::tableGetField(int16_t handle, int16_t& status, int fieldNumber,
                          std::string_view fieldName, std::string& value,
                          const std::string& recordBuffer) {
  Slot* s = tableSlot(handle, status);
  if (s)
    status = static_cast<int16_t>(s->table->getField(fieldNumber, fieldName, recordBuffer, &value));
}

void DbKit::tableReadRecord(int16_t handle, int16_t& status, double recordNumber,
                            std::string& recordBuffer) {
  Slot* s = tableSlot(handle, status);
  if (!s) return;
  uint32_t n = recordNumberOf(recordNumber);
  // A number that is not whole or out of range has become 0 and stops here, before the table is
  // asked.
  status =
      static_cast<int16_t>(n == 0 ? kDbBadRecordNumber : s->table->readRecord(n, &recordBuffer));
}

void DbKit::tableWriteRecord(int16_t handle, int16_t& status, double recordNumber,
                             const std::string& recordBuffer) {
  Slot* s = tableSlot(handle, status);
  if (!s) return;
  uint32_t n = recordNumberOf(recordNumber);
  status =
      static_cast<int16_t>(n == 0 ? kDbBadRecordNumber : s->table->writeRecord(n, recordBuffer));
}

// flag has no effect. The table object is destroyed whatever its close reports, so the handle
// cannot be used again even after an error.
void DbKit::tableClose(int16_t handle, int16_t& status, int flag) {
  (void)flag;
  Slot* s = tableSlot(handle, status);
  if (!s) return;
  int st = s->table->close();
  s->table.reset();
  status = static_cast<int16_t>(st);
}

}  // namespace vlm::dbase
