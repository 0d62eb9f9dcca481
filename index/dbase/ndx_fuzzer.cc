// Feeds arbitrary bytes to the index reader as an .NDX file and uses the index every way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "index/dbase/ndx_index.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vlm::fuzz::scratchFolder("kit") + "/FUZZ.NDX";
  vlm::fuzz::writeFile(path, data, size);
  vlm::dbase::NdxIndex index;
  // Set before open(), so loading the root already runs under this capacity.
  index.setCacheCapacity(64);
  if (index.open(path) != 0) return 0;
  vlm::dbase::NdxCursor cursor;
  std::string key;
  uint32_t record = 0;
  int st = index.first(&cursor);
  // The bytes may describe a tree whose pages share children, so the number of steps is limited
  // here rather than by the size of the file.
  for (int i = 0; st == 0 && i < 5000; ++i) {
    index.current(cursor, &key, &record);
    st = index.next(&cursor);
  }
  st = index.last(&cursor);
  for (int i = 0; st == 0 && i < 5000; ++i) st = index.previous(&cursor);
  std::string probe(static_cast<size_t>(index.keyLength()), 'M');
  index.seek(probe.substr(0, 3), &cursor);
  for (uint32_t r = 1; r <= 40; ++r) {
    // Record 1 and record 27 both give 'B', so equal keys with different record numbers go in.
    probe[0] = static_cast<char>('A' + r % 26);
    index.addKey(probe, r);
  }
  // Odd records go, so of the two 'B' keys deleteKey() has to tell record 1 from record 27 by
  // number.
  for (uint32_t r = 1; r <= 40; r += 2) {
    probe[0] = static_cast<char>('A' + r % 26);
    index.deleteKey(probe, r);
  }
  index.close();
  return 0;
}
