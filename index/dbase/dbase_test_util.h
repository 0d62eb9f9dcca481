// Helpers for the dBase kit tests: a scratch folder mapped as drive D:, and a checker that
// reads an index file from disk on its own and tests every rule of the tree.
#ifndef VLM_INDEX_DBASE_DBASE_TEST_UTIL_H_
#define VLM_INDEX_DBASE_DBASE_TEST_UTIL_H_

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "index/dbase/ndx_layout.h"
#include "platform/dos_files.h"

namespace vlm::dbase::testing {

class ScratchDrive {
 public:
  ScratchDrive() {
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() /
           ("vlm_dbase_" + std::to_string(random()) + "_" + std::to_string(random()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    files_.mapDrive('D', dir_.string());
  }
  ~ScratchDrive() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  platform::DosFiles& files() { return files_; }
  // Host path of a file in the folder (names are made in upper case).
  std::string host(const std::string& name) const { return (dir_ / name).string(); }
  const std::filesystem::path& dir() const { return dir_; }

  void copyIn(const std::string& from, const std::string& name) const {
    std::filesystem::copy_file(from, dir_ / name,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(dir_ / name, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }

 private:
  std::filesystem::path dir_;
  platform::DosFiles files_;
};

inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

using KeyList = std::vector<std::pair<std::string, uint32_t>>;

struct TreeReport {
  std::string problem;  // empty when the tree keeps every rule
  int depth = 0;        // levels, a lone leaf being 1
  KeyList keys;         // in stored order
};

// Walks an index file as stored and checks: the header, leaves at one depth, no page
// reached twice, counts within the page, interior keys equal to the highest key of their
// left child, keys in order, record numbers only in leaves.
TreeReport checkNdxFile(const std::string& path);

}  // namespace vlm::dbase::testing

#endif  // VLM_INDEX_DBASE_DBASE_TEST_UTIL_H_
