// The program-wide settings file PELLMONT.SET in the current directory.
//
// Random access, records of 42 bytes numbered from 1; a record beyond the end of the file
// reads as zeros. Two views of a record:
//   view A (record 2):       0 text(40) catalog name    40 int16 flag, 2 = a name is chosen
//   view B (records 1, 29):  0 int16 word 1   2 word 2   4 word 3   6 word 4   8..41 unused
// Records in use:
//   1   word 1: written as 0 at every start; word 2: colour scheme code (1 monochrome,
//       2..5 colour schemes 1..4)
//   2   the current catalog name and its flag
//   29  word 1: beep flag, 1 = on
// The file is created empty when missing and stays open between uses.
#ifndef VLM_FRAME_SETTINGS_FILE_H_
#define VLM_FRAME_SETTINGS_FILE_H_

#include <string>
#include <string_view>

#include "frame/state/program_state.h"
#include "frame/text/byte_fields.h"
#include "platform/dos_files.h"
#include "platform/record_file.h"

namespace vlm {

inline constexpr const char* kSettingsFileName = "PELLMONT.SET";
inline constexpr int kSettingsRecordLength = 42;
inline constexpr int kColourRecord = 1;
inline constexpr int kCatalogNameRecord = 2;
inline constexpr int kBeepRecord = 29;
inline constexpr int kCatalogNameWidth = 40;
inline constexpr int kCatalogNameChosen = 2;  // flag value: use the stored name
inline constexpr const char* kDefaultCatalogName = "CATALOG";

class SettingsFile {
 public:
  // openSettingsFile: (re)opens PELLMONT.SET of the current directory, creating it empty
  // when missing. A host failure raises a Fault.
  void open(const platform::DosFiles& files);
  void close() { file_.close(); }
  // Puts what was written on the disk.
  void flush() { file_.flush(); }
  bool isOpen() const { return file_.isOpen(); }

  // The record buffer, read and written whole.
  void read(int record) { file_.read(record); }
  void write(int record) { file_.write(record); }
  RecordBuffer& buffer() { return file_.buffer(); }

  // View A.
  std::string catalogNameField() const;  // all 40 bytes
  int catalogNameFlag() const;
  void setCatalogNameField(std::string_view name);  // padded / cut to 40
  void setCatalogNameFlag(int flag);

  // View B: word i = 1..4.
  int word(int i) const;
  void setWord(int i, int value);

  // Record 1, word 2, read and written back with the rest of the record kept.
  int readColourCode();
  void writeColourCode(int code);

 private:
  platform::RecordFile file_;
};

// The colour roles and pointer shape of scheme number s (colour code - 1): 0 or less
// monochrome, 1..4 the colour schemes, 5 or more grey on black.
ColourRoles coloursForScheme(int scheme);

}  // namespace vlm

#endif  // VLM_FRAME_SETTINGS_FILE_H_
