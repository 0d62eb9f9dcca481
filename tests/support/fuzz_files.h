// For the fuzz targets of the file readers: a scratch folder per process and its files written
// and read back whole, so the readers meet the input as real files on disk.
#ifndef VLM_TESTS_SUPPORT_FUZZ_FILES_H_
#define VLM_TESTS_SUPPORT_FUZZ_FILES_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace vlm::fuzz {

// This process's scratch folder in the temporary folder, "vlm-<name>-fuzz-<random>", made on
// the first call; a target passes the same name every time.
inline const std::string& scratchFolder(std::string_view name) {
  static const std::string dir = [name] {
    std::string d = std::filesystem::temp_directory_path().string() + "/vlm-" + std::string(name) +
                    "-fuzz-" + std::to_string(std::random_device{}());
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// Writes the file anew with just these bytes.
inline void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
}

// The whole file; empty when there is none.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vlm::fuzz

#endif  // VLM_TESTS_SUPPORT_FUZZ_FILES_H_
