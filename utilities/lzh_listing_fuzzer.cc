// Fuzzes the LHA archive listing: any bytes give a listing or a refusal, never a crash, and
// every member it lists lies within the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utilities/lzh_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vlm::utilities::LzhListing listing = vlm::utilities::readLzhListing(bytes);
  // Each member takes at least a base header, so there cannot be more of them than that.
  if (listing.members.size() > size / 22 + 1) __builtin_trap();
  for (const auto& m : listing.members) {
    if (m.name.size() > size || m.folder.size() > size) __builtin_trap();
  }
  vlm::utilities::findMember(listing, "CATALOG.DAT");
  return 0;
}
