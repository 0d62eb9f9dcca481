// Setting the stored catalog name back to CATALOG, so that the next start can open a
// catalog after a file or disk error.
#ifndef VLM_DESK_DEFAULT_CATALOG_H_
#define VLM_DESK_DEFAULT_CATALOG_H_

namespace vlm::platform {
class DosFiles;
}

namespace vlm {

class SettingsFile;

// Writes record 2 of PELLMONT.SET: the name "CATALOG" padded to 40 characters and the
// flag 2 ("a name has been chosen"); the other records stay as they are. Opens the file
// when it is not open. Returns false, raising nothing, when it cannot be opened or written.
bool writeDefaultCatalogName(SettingsFile& settings, const platform::DosFiles& files);

}  // namespace vlm

#endif  // VLM_DESK_DEFAULT_CATALOG_H_
