// Catalog names and the few facts about a catalog's files the utilities look up by name.
// A catalog name may carry a drive and a directory in front of the name proper
// ("A:\COLL\VIDEOS"); its files are the name followed by .SET, .DAT, .MEM and .MCR.
#ifndef VLM_UTILITIES_CATALOG_NAMES_H_
#define VLM_UTILITIES_CATALOG_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/text/text_trim.h"
#include "platform/dos_files.h"

namespace vlm::utilities {

// The name up to its first space.
std::string cutAtSpace(std::string_view name);
// Trailing spaces and zero bytes removed (frame/text/text_trim.h).
using vlm::trimRight;

// The directory the catalog lists are made from: everything up to and including the last
// "\"; else, when the name has a ":", its first two characters; else the current drive
// letter and ":".
std::string catalogDirectory(std::string_view name, char currentDrive);

// The part of a file name up to and including its last "\" or ":" ("" when there is none).
std::string directoryPart(std::string_view name);

// The entry count in the header of an entries file; 0 when the file does not exist or the
// count is negative. The file is not created.
int32_t readEntryCount(const platform::DosFiles& files, std::string_view datName);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_CATALOG_NAMES_H_
