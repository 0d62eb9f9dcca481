// Setting the stored catalog name back to CATALOG, so that the next start can open a
// catalog after a file or disk error.
#ifndef VLM_DESK_DEFAULT_CATALOG_H_
#define VLM_DESK_DEFAULT_CATALOG_H_

namespace vlm::platform {
class DosFiles;
}

namespace vlm {

// Writes record 2 of PELLMONT.SET (42-byte records): the name "CATALOG" padded to 40
// characters, then the int16 flag 2 ("a name has been chosen"). The other records are left
// as they are. Returns false, raising nothing, when the file cannot be opened or written.
bool writeDefaultCatalogName(const platform::DosFiles& files);

}  // namespace vlm

#endif  // VLM_DESK_DEFAULT_CATALOG_H_
