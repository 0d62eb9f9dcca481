// The dBase kit: tables (.DBF) and indexes (.NDX) behind small integer handles.
//
// Every operation takes a handle and a status (0 = success, else a DbStatus code). A file
// name is given without extension: the kit upper-cases it and adds ".NDX" or ".DBF" when
// its name proper holds no period. Record numbers are doubles holding whole numbers.
#ifndef VLM_INDEX_DBASE_DB_KIT_H_
#define VLM_INDEX_DBASE_DB_KIT_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/dbase/db_status.h"
#include "index/dbase/dbf_table.h"
#include "index/dbase/ndx_index.h"
#include "platform/dos_files.h"

namespace vlm::dbase {

// indexOpen modes.
inline constexpr int kIndexOpenExisting = 0;
inline constexpr int kIndexCreate = 2;          // pages written before each call returns
inline constexpr int kIndexCreateDeferred = 6;  // pages written at close
// tableOpen modes.
inline constexpr int kTableOpenExisting = 0;
inline constexpr int kTableCreate = 2;
// indexMove operations.
inline constexpr int kMoveFirst = -2;
inline constexpr int kMovePrevious = -1;
inline constexpr int kMoveSeek = 0;
inline constexpr int kMoveNext = 1;
inline constexpr int kMoveLast = 2;

inline constexpr int kMaxKitHandles = 64;

class DbKit {
 public:
  explicit DbKit(const platform::DosFiles& files);
  ~DbKit();
  DbKit(const DbKit&) = delete;
  DbKit& operator=(const DbKit&) = delete;

  // The files the kit names its files in.
  const platform::DosFiles& files() const { return files_; }

  // --- indexes ---
  // mode 0 opens an existing index (a keyLength above 0 must match the file's); 2 and 6
  // create an empty one with the key expression stored as given.
  void indexOpen(int16_t& handle, int16_t& status, std::string_view baseName, int version,
                 int unique, std::string_view keyExpression, int keyLength, int decimals, int mode);
  void indexClose(int16_t handle, int16_t& status);
  // The key must be exactly the key length. Equal keys keep the order of adding.
  void indexAddKey(int16_t handle, int16_t& status, std::string_view key, double recordNumber);
  // Adds keys.size() / key length keys, laid end to end, with their record numbers: the
  // same as that many indexAddKey calls, but in mode 2 the changed pages are written once,
  // before the call returns. On a failure the keys before the failing one are added.
  void indexAddKeys(int16_t handle, int16_t& status, std::string_view keys,
                    const std::vector<uint32_t>& recordNumbers);
  // Removes the entry with this key and record number (122 when there is none).
  void indexDeleteKey(int16_t handle, int16_t& status, std::string_view key, double recordNumber);
  // op -2 first, -1 previous, 0 first key whose leading key.size() characters are >= key,
  // 1 next (after opening or a change of the index: the first), 2 last. On success key and
  // recordNumber receive the key reached; 123 when a move passes either end or the index
  // is empty.
  void indexMove(int16_t handle, int16_t& status, std::string& key, double& recordNumber, int op);
  // The record numbers of up to count keys from the current one on (the current one first),
  // forwards or backwards, without moving: a walk can read their records ahead in an order
  // of its own. Fewer at the end of the index, none when the handle stands on no key.
  void indexPeek(int16_t handle, int16_t& status, size_t count, bool backwards,
                 std::vector<uint32_t>* records);
  // The same as count moves (count >= 1) forwards or backwards, in one call: key and
  // recordNumber receive the key reached; 123 when the moves pass either end.
  void indexSkip(int16_t handle, int16_t& status, size_t count, bool backwards, std::string& key,
                 double& recordNumber);

  // --- tables ---
  void tableOpen(int16_t& handle, int16_t& status, std::string_view name, int version, int mode);
  // fieldNumber receives the number given to the new field (1, 2, ...).
  void tableDefineField(int16_t handle, int16_t& status, int16_t& fieldNumber,
                        std::string_view name, std::string_view type, int width, int decimals);
  void tableEndDefinition(int16_t handle, int16_t& status);
  // updateDate is "YYYYMMDD".
  void tableInfo(int16_t handle, int16_t& status, int16_t& version, int16_t& memoFlag,
                 double& recordCount, int16_t& fieldCount, int16_t& recordLength,
                 std::string& updateDate);
  // The language-driver byte of the table's header: the code page of its texts
  // (codePageOfLanguageDriver); tables the kit writes carry 1, code page 437.
  void tableLanguageDriver(int16_t handle, int16_t& status, int16_t& driver);
  void tableFieldInfo(int16_t handle, int16_t& status, int fieldNumber, std::string& name,
                      std::string& type, int16_t& width, int16_t& decimals);
  // The field is chosen by number when it is in range, else by name. The record buffer
  // holds the deletion flag and then the fields.
  void tablePutField(int16_t handle, int16_t& status, int fieldNumber, std::string_view fieldName,
                     std::string_view value, std::string& recordBuffer);
  void tableGetField(int16_t handle, int16_t& status, int fieldNumber, std::string_view fieldName,
                     std::string& value, const std::string& recordBuffer);
  void tableReadRecord(int16_t handle, int16_t& status, double recordNumber,
                       std::string& recordBuffer);
  void tableWriteRecord(int16_t handle, int16_t& status, double recordNumber,
                        const std::string& recordBuffer);
  // flag 1 after writing, 0 after reading; a written table gets its header brought up to
  // date either way.
  void tableClose(int16_t handle, int16_t& status, int flag);

  // Closes every open handle.
  void closeAll();
  // The DOS name the kit opens for a base name and an extension ("NDX", "DBF").
  static std::string dosFileName(std::string_view baseName, std::string_view extension);
  // Pages each open and later opened index may keep in memory.
  void setIndexCacheCapacity(size_t pages);
  // Lets every open index give back the pages it keeps in memory (changed ones are written
  // first; an index being built keeps its own), as after a long walk. Returns a kit status.
  int16_t releaseIndexCaches();
  // The date written into new tables (today's local date unless set).
  void setToday(DbfDate date) { today_ = date; }

 private:
  struct Slot {
    std::shared_ptr<NdxIndex> index;
    NdxCursor cursor;
    std::unique_ptr<DbfTable> table;
  };
  int freeSlot() const;
  // The slot an open may take: 0, with the status set, when its arguments are not ones the
  // kit takes or every slot is in use.
  int slotForOpen(bool argumentsTaken, int16_t& handle, int16_t& status) const;
  // The slot of an open index or table; nullptr, with the status set, for a handle not open.
  Slot* indexSlot(int16_t handle, int16_t& status);
  Slot* tableSlot(int16_t handle, int16_t& status);
  DbfDate today() const;

  const platform::DosFiles& files_;
  std::vector<Slot> slots_;
  size_t cacheCapacity_ = PageCache::kDefaultCapacity;
  std::optional<DbfDate> today_;
};

}  // namespace vlm::dbase

#endif  // VLM_INDEX_DBASE_DB_KIT_H_
