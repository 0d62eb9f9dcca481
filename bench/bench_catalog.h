// The catalog a benchmark runs on, written by the test-catalog builder.
#ifndef VLM_BENCH_BENCH_CATALOG_H_
#define VLM_BENCH_BENCH_CATALOG_H_

#include <cstdio>
#include <string>

#include "platform/dos_files.h"
#include "platform/fault.h"
#include "tests/support/catalog_builder.h"

namespace vlm::bench {

// Writes <name>.SET and <name>.DAT; false, with a message, when the disk refuses.
inline bool writeBenchCatalog(const platform::DosFiles& dos, const std::string& name,
                              const CatalogShape& shape) {
  try {
    writeCatalog(dos, name, shape);
    return true;
  } catch (const platform::Fault& f) {
    std::printf("could not write the catalog: %s\n", f.detail.c_str());
    return false;
  }
}

}  // namespace vlm::bench

#endif  // VLM_BENCH_BENCH_CATALOG_H_
