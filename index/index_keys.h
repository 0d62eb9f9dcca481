// Which lines are indexed, how long their keys are, and the key of an entry's line.
#ifndef VLM_INDEX_INDEX_KEYS_H_
#define VLM_INDEX_INDEX_KEYS_H_

#include <string>
#include <string_view>

#include "catalog/files/catalog_description.h"
#include "catalog/files/entry_record.h"

namespace vlm {

// Key length for a line of length N: 1 gives 2, 2..25 give N, 26..50 give 25, 51..64 give
// N/2 rounded up (26..32). Lengths outside 1..64 give 0.
int indexKeyLength(int lineLength);

// Whether a line has an index: isIndexedLine (catalog/files/catalog_description.h).

// The key of a line's text: its first key-length characters, padded with spaces, letter
// case kept. With the leading-symbol flag on (sortFlag), a first character below "0" is
// dropped and a space appended.
std::string buildIndexKey(const CatalogDescription& catalog, int line, std::string_view text);
std::string buildIndexKey(const CatalogDescription& catalog, int line, const Entry& entry);
// The same key written to out (room for the key length), for loops over many entries.
// Returns the key length.
size_t buildIndexKeyInto(const CatalogDescription& catalog, int line, std::string_view text,
                         char* out);
// The leading-symbol rule on a key of n characters: a first character below "0" is
// dropped and a space appended.
void dropLeadingSymbol(char* key, size_t n);

}  // namespace vlm

#endif  // VLM_INDEX_INDEX_KEYS_H_
