// Status codes of the dBase kit. Every kit operation reports one of these; 0 is success.
// The callers test 0, 2, 104, 106, 109, 122 and 123 by name and show the others as numbers.
#ifndef VLM_INDEX_DBASE_DB_STATUS_H_
#define VLM_INDEX_DBASE_DB_STATUS_H_

#include <cstdint>

#include "platform/status.h"

namespace vlm::dbase {

enum DbStatus : int16_t {
  kDbOk = 0,
  kDbFileNotFound = 2,
  kDbTooManyOpenFiles = 4,
  kDbAccessDenied = 5,    // no permission, read-only file, or already open in the kit
  kDbIoError = 100,       // a read or write of the host file failed
  kDbNotDbaseFile = 101,  // truncated, empty or garbled header
  kDbBadArgument = 102,   // version, mode, decimals or unique flag the kit does not handle
  kDbHandleNotOpen = 104,
  kDbBadRecordNumber = 105,  // record number outside the table or not a whole number >= 1
  kDbInvalidFieldName = 106,
  kDbBadFieldType = 107,  // field type other than "C", or a width outside 1..254
  kDbFieldNotFound = 108,
  kDbDuplicateFieldName = 109,
  kDbWrongState = 110,  // defining after the definition ended, writing before it did
  kDbTooManyFields = 111,
  kDbReadOnly = 112,      // the file was opened for reading only
  kDbBadKeyLength = 120,  // key length outside 1..100, or a key of the wrong length
  kDbCorruptIndex = 121,  // a page of the index is damaged
  kDbKeyNotFound = 122,
  kDbEndOfIndex = 123,
};

// The kit status for a result of the file layer.
int16_t statusOf(const platform::Status& status);

}  // namespace vlm::dbase

#endif  // VLM_INDEX_DBASE_DB_STATUS_H_
