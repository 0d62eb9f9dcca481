// The table of contents of an LHA archive (.LZH): the name and unpacked size of each file in
// it, read from the file headers (header levels 0, 1 and 2) without unpacking anything.
#ifndef VLM_UTILITIES_LZH_LISTING_H_
#define VLM_UTILITIES_LZH_LISTING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::utilities {

struct LzhMember {
  std::string name;    // the file name without its folder
  std::string folder;  // the folder part as stored ("" for a bare name)
  int64_t originalSize = 0;
};

struct LzhListing {
  bool ok = false;  // false when the bytes are not a whole archive (cut short, unknown header)
  std::vector<LzhMember> members;
};

LzhListing readLzhListing(std::string_view bytes);
// The same for an archive file, of which only the headers are read: its size does not
// matter. A file that cannot be read gives a listing that is not ok.
LzhListing readLzhListingOfFile(const std::string& hostPath);

// The member whose name (without folder) is `name`, letter case ignored; nullptr if none.
const LzhMember* findMember(const LzhListing& listing, std::string_view name);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_LZH_LISTING_H_
