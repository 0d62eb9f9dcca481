/*
 * Derives a catalog's file names: macro and memo names extend the name as given, format and data
 * names its base.
 */
#include "catalog/files/catalog_file_names.h"

#include <algorithm>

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
  std::string base(name.substr(0, std::min(name.find(' '), name.size())));
  size_t proper = base.find_last_of("\\:");
  // Searching after the last separator keeps C:\A.B\FILMS whole, since its dot belongs to the
  // folder.
  size_t dot = base.find('.', proper == std::string::npos ? 0 : proper + 1);
  if (dot != std::string::npos) base.resize(dot);
  return base;
}

}  // namespace vlm
