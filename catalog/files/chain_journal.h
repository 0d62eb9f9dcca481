// The journal of a save that moves an entry in the sort chain: every field write the move
// makes (the neighbours' links, the entry's own links, the chain's ends in format record 26)
// is put in <catalog>.LNK, whole and on the disk, before the first of them is done, and the
// file is removed when they are all done. A save stopped in between leaves it; the count
// repair, run whenever the main screen is entered, does the writes again and removes it,
// so the chain is the one before the save or the one after.
//
// Layout: "VLMLINK1", a 4-byte count n, then n writes of 16 bytes (1 byte file: 0 entries,
// 1 format; 3 bytes not used; 4-byte record; 4-byte offset in the record; the 4 bytes
// written), then "END." -- all numbers little-endian.
#ifndef VLM_CATALOG_FILES_CHAIN_JOURNAL_H_
#define VLM_CATALOG_FILES_CHAIN_JOURNAL_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/files/open_catalog.h"
#include "platform/status.h"

namespace vlm {

struct ChainWrite {
  bool formatFile = false;  // format record 26, else an entries record
  int32_t record = 0;       // record number in its file (entry n is record n + 1)
  int32_t offset = 0;
  std::array<uint8_t, 4> bytes{};
};

// The journal of the open catalog: its entries file's name with .LNK for .DAT.
std::string chainJournalPath(const OpenCatalog& files);

// Puts the writes in the journal (whole and flushed, or not at all).
platform::Status writeChainJournal(const std::string& path, const std::vector<ChainWrite>& writes);
// Removes the journal.
void removeChainJournal(const std::string& path);

// Does the writes of a journal the open catalog has (one cut short or garbled is ignored,
// as no write had begun), flushes both files and removes it. True when there was one to
// do; the catalog description's chain ends are those of record 26 afterwards.
bool replayChainJournal(OpenCatalog& files, CatalogDescription& catalog);

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_CHAIN_JOURNAL_H_
