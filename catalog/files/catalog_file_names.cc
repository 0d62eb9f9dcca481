#include "catalog/files/catalog_file_names.h"

#include <algorithm>

#include "platform/dos_files.h"

namespace vlm {

CatalogFileNames catalogFileNames(std::string_view name) {
  CatalogFileNames f;
  f.macroFileName = std::string(name) + ".MCR";
  f.memoFileName = std::string(name) + ".MEM";
  const std::string base = catalogBaseName(name);
  f.formatFileName = base + ".SET";
  f.dataFileName = base + ".DAT";
  return f;
}

std::string catalogBaseName(std::string_view name) {
  return std::string(
      platform::withoutExtension(name.substr(0, std::min(name.find(' '), name.size()))));
}

}  // namespace vlm
