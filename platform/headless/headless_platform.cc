/*
 * Gives a test its own folder by making a temporary one the process's current folder, and returns
 * to the previous one on destruction. The file helpers take names relative to that folder. The
 * current folder belongs to the whole process, so rigs that overlap must end in reverse order of
 * creation.
 */
#include "platform/headless/headless_platform.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vlm::platform {

namespace fs = std::filesystem;

HeadlessPlatform::HeadlessPlatform() {
  std::string tmpl = (fs::temp_directory_path() / "vlm-test-XXXXXX").string();
  folder_ = ::mkdtemp(tmpl.data()) ? tmpl : "/tmp";
  previous_ = fs::current_path().string();
  fs::current_path(folder_);
}

HeadlessPlatform::~HeadlessPlatform() {
  // With ec a failure is recorded instead of thrown, since an exception leaving a destructor would
  // end the program.
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(folder_, ec);
}

void HeadlessPlatform::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string HeadlessPlatform::readFile(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool HeadlessPlatform::fileExists(const std::string& name) const { return fs::exists(path(name)); }

}  // namespace vlm::platform
