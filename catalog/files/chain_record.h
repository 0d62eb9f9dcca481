// Format record 26 of the format file <catalog>.SET, the sort chain, in its number view:
//   0   single  flag: 1 when the entries are chained in sorted order (read as on between
//               0.8 and 1.2)
//   4   single  the last entry of the chain
//   8   single  the first entry of the chain
//   12  single  not used (kept as it is)
// Every writer of the record goes through here; readCatalog reads it into the catalog
// description (chainOn, chainLast, chainFirst).
#ifndef VLM_CATALOG_FILES_CHAIN_RECORD_H_
#define VLM_CATALOG_FILES_CHAIN_RECORD_H_

#include <cstdint>
#include <string>

#include "frame/text/byte_fields.h"

namespace vlm {

struct ChainRecord {
  double flag = 0;  // 1 on, 0 off
  int32_t last = 0;
  int32_t first = 0;
};

// The record as stored: the entry numbers cut to whole numbers towards 0 and held within the
// int32 range (a garbled one reads as the nearest end of it), not checked otherwise.
ChainRecord decodeChainRecord(const RecordBuffer& record);
// Sets the three singles; the fourth keeps what the buffer held.
void encodeChainRecord(const ChainRecord& chain, RecordBuffer& record);
// Sets the last and first entry only: the flag's bytes stay as they are.
void setChainEnds(RecordBuffer& record, int32_t last, int32_t first);

// The flag read as on: 0.8 < flag < 1.2.
bool chainFlagOn(double flag);
// A stored chain entry number as the catalog reads it: values outside 0.7 .. 9,999,999
// read 1.
int32_t chainEntryNumber(double stored);

// Writes the record into the format file at a host path, read first so the fourth single
// stays, and flushes it; for the rewrites that work on the files with the catalog closed.
// Host failures raise a Fault.
void writeChainRecordTo(const std::string& formatHostPath, const ChainRecord& chain);

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_CHAIN_RECORD_H_
