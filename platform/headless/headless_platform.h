// A whole headless machine for tests: scripted console, capture printer, recording command
// processor, and DOS files over a fresh temporary folder that is the current folder while
// the rig lives.
#ifndef VLM_PLATFORM_HEADLESS_HEADLESS_PLATFORM_H_
#define VLM_PLATFORM_HEADLESS_HEADLESS_PLATFORM_H_

#include <string>

#include "platform/dos_files.h"
#include "platform/headless/headless_console.h"
#include "platform/platform.h"

namespace vlm::platform {

class HeadlessPlatform {
 public:
  HeadlessPlatform();
  ~HeadlessPlatform();
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  // The temporary folder (host path, no trailing slash).
  const std::string& folder() const { return folder_; }
  // Host path of a file in the folder.
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  // Writes / reads a whole file of the folder.
  void writeFile(const std::string& name, const std::string& bytes) const;
  std::string readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;

  HeadlessConsole console;
  DosFiles files;
  CapturePrinter printer;
  RecordingCommandProcessor commands;
  Platform platform{console, files, printer, commands};

 private:
  std::string folder_;
  std::string previous_;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_HEADLESS_HEADLESS_PLATFORM_H_
