// One dBase III data file (.DBF). Byte layout (numbers little-endian):
//
//   0  uint8   version: 0x03 (0x83 when a memo file goes with it)
//   1  3 bytes date of the last update: year - 1900, month, day
//   4  uint32  number of records
//   8  uint16  header length = 32 + 32 * fields + 1
//  10  uint16  record length = 1 + the sum of the field widths
//  12  17 bytes reserved
//  29  uint8   language driver: the code page of the texts (dbf_code_page.h); written 0x01,
//              code page 437
//  30  2 bytes reserved
//  32  one 32-byte descriptor per field:
//        0  11 bytes  name, upper case, NUL-padded
//       11  uint8     type ("C" character, "N" number, "D" date, "L" logical, ...)
//       16  uint8     width
//       17  uint8     decimals
//      then 0x0D, then the records: a deletion flag (" ", or "*" for deleted) followed by
//      the fields' texts, and a closing 0x1A.
//
// This kit writes character fields only and reads every field as its stored text.
#ifndef VLM_INDEX_DBASE_DBF_TABLE_H_
#define VLM_INDEX_DBASE_DBF_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binary_file.h"

namespace vlm::dbase {

inline constexpr int kDbfMaxFields = 128;
inline constexpr int kDbfMaxFieldWidth = 254;
inline constexpr int kDbfMaxRecordLength = 4000;

struct DbfField {
  std::string name;
  char type = 'C';
  int width = 0;
  int decimals = 0;
  int offset = 0;  // in the record, after the deletion flag byte
};

struct DbfDate {
  int year = 1980;  // full year
  int month = 1;
  int day = 1;
};

// True for a name of 1 to 10 characters: a letter, then letters, digits or "_".
bool isValidFieldName(std::string_view name);

class DbfTable {
 public:
  DbfTable() = default;
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;
  ~DbfTable();

  // Starts a new table at hostPath (any file of that name is replaced); fields are then
  // defined and endDefinition writes the header.
  int create(const std::string& hostPath, DbfDate today);
  int defineField(std::string_view name, std::string_view type, int width, int decimals,
                  int* fieldNumber);
  int endDefinition();
  // Opens an existing table for reading.
  int open(const std::string& hostPath);
  // Brings the header up to date (written tables) and closes.
  int close();
  bool isOpen() const { return file_.isOpen(); }

  int versionByte() const { return version_; }
  uint8_t languageDriver() const { return languageDriver_; }
  uint32_t recordCount() const { return recordCount_; }
  int recordLength() const { return recordLength_; }
  const DbfDate& updateDate() const { return date_; }
  const std::vector<DbfField>& fields() const { return fields_; }

  // Finds a field by number (1-based) when it is in range, else by name (letter case
  // ignored). Returns its index in fields(), or -1.
  int findField(int number, std::string_view name) const;
  int putField(int number, std::string_view name, std::string_view value,
               std::string* buffer) const;
  int getField(int number, std::string_view name, const std::string& buffer,
               std::string* value) const;
  // Record numbers count from 1; a new record may be written right after the last one.
  int readRecord(uint32_t number, std::string* buffer);
  int writeRecord(uint32_t number, const std::string& buffer);

 private:
  int writeHeader();

  platform::BinaryFile file_;
  bool writable_ = false;
  bool defining_ = false;
  bool dirty_ = false;
  int version_ = 3;
  uint8_t languageDriver_ = 0;
  DbfDate date_;
  uint32_t recordCount_ = 0;
  int headerLength_ = 0;
  int recordLength_ = 1;
  std::vector<DbfField> fields_;
  std::vector<uint8_t> io_;
};

}  // namespace vlm::dbase

#endif  // VLM_INDEX_DBASE_DBF_TABLE_H_
