// For the kit's fuzz targets: the input bytes written to one scratch file per process, so
// the readers meet them as a real file on disk.
#ifndef VLM_INDEX_DBASE_FUZZ_SCRATCH_FILE_H_
#define VLM_INDEX_DBASE_FUZZ_SCRATCH_FILE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vlm::dbase {

// Writes the bytes to this process's scratch file with the given extension (".NDX") and
// returns its path.
inline std::string writeFuzzScratchFile(const uint8_t* data, size_t size,
                                        const std::string& extension) {
  static const std::string stem = [] {
    std::random_device random;
    return (std::filesystem::temp_directory_path() / ("vlm_kit_fuzz_" + std::to_string(random())))
        .string();
  }();
  const std::string path = stem + extension;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace vlm::dbase

#endif  // VLM_INDEX_DBASE_FUZZ_SCRATCH_FILE_H_
