// A fixed-record random-access file with one record buffer, as the catalog files use.
// Records are numbered from 1. A read replaces the whole buffer; a record that lies beyond
// the end of the file (or is cut short by it) reads as zero bytes. A write writes the whole
// buffer and extends the file when the record lies beyond its end. Host failures raise a
// Fault with the DOS error code.
#ifndef VLM_PLATFORM_RECORD_FILE_H_
#define VLM_PLATFORM_RECORD_FILE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binary_file.h"

namespace vlm::platform {

class RecordFile {
 public:
  RecordFile() = default;

  // Opens (creating an empty file when missing) a host path with the given record length.
  void open(const std::string& hostPath, int recordLength);
  // As open, but reports failure as a Status instead of raising it.
  Status tryOpen(const std::string& hostPath, int recordLength);
  void close();
  bool isOpen() const { return file_.isOpen(); }
  const std::string& path() const { return file_.path(); }

  int recordLength() const { return static_cast<int>(buffer_.size()); }
  // Keeps the open file and changes the record length (the buffer is cleared).
  void setRecordLength(int recordLength);

  void read(int64_t record);
  void write(int64_t record);
  // Writes n bytes at an offset within a record, straight to the file; the record buffer
  // is left as it is.
  void writeBytes(int64_t record, int offset, const uint8_t* data, size_t n);

  // Many writes of one small field (up to 8 bytes, at the same offset of each record),
  // done in record order a block at a time: records close together are read, patched and
  // written back together. The writes are sorted in place.
  struct FieldWrite {
    int64_t record;
    uint8_t bytes[8];
  };
  void writeFieldBatch(int offset, size_t width, std::vector<FieldWrite>& writes);
  void flush();
  // Cuts the file to byteSize bytes (a write that did not fit is taken back).
  Status truncate(int64_t byteSize);

  // A pass over many records may keep up to this many bytes of the file in memory, read
  // in blocks of 4 KB, so that reads near each other need no call to the host (0 turns
  // it off). When the file is larger, a block not read again since the last sweep over
  // the kept blocks gives its place to the next one read. Writes through this file keep the blocks
  // up to date; use it only while no other open file writes the same records.
  void setReadAhead(size_t bytes);

  // A pass that knows which records it reads next (in an order of its own, as an index
  // walk) hands their numbers over: they are read at once in ascending position, records
  // lying close together with one read, and kept until the next preload, a write, or
  // dropPreload(). A read of a kept record takes it from memory.
  void preload(std::vector<int64_t> records);
  bool preloaded(int64_t record) const;
  // Forgets the kept records and gives their memory back.
  void dropPreload();

  // Number of whole or partial records in the file.
  int64_t recordCount() const;
  int64_t byteSize() const;

  std::vector<uint8_t>& buffer() { return buffer_; }
  const std::vector<uint8_t>& buffer() const { return buffer_; }

 private:
  // Fills buffer_ with record bytes at offset from the read-ahead block; false when the
  // block does not hold them.
  bool readFromBlock(int64_t offset);
  void updateBlock(int64_t offset, const uint8_t* data, size_t n);
  // The place kept for a block, or -1.
  int32_t placeOf(int64_t number) const {
    return number >= 0 && static_cast<size_t>(number) < placeOf_.size()
               ? placeOf_[static_cast<size_t>(number)]
               : -1;
  }
  // A place for block `number`: a new one while the read-ahead allows, else the first the
  // sweep finds not used since it last passed.
  int32_t takePlace(int64_t number);
  void dropBlocks();

  BinaryFile file_;
  std::vector<uint8_t> buffer_;
  static constexpr int64_t kBlockBytes = 4 * 1024;
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;  // kBlockBytes long
    size_t size = 0;                   // shorter than a whole block at the end of the file
    int64_t number = -1;               // -1: the place holds no block
    bool used = false;
  };
  size_t readAhead_ = 0;
  std::vector<Block> places_;
  std::vector<int32_t> placeOf_;  // by block number, up to the end of the file
  size_t sweep_ = 0;
  // Records kept by preload(): their numbers in the order given, their bytes in that
  // order, how far the pass has read in that order, and the numbers with their places
  // ascending.
  std::vector<int64_t> preloadOrder_;
  std::vector<uint8_t> preloadBytes_;
  size_t preloadNext_ = 0;
  std::vector<uint64_t> preloadSorted_;                  // number << 32 | place
  FileView view_;                                        // the file as it was at the first preload
  static constexpr int64_t kMostPreloaded = 0x7fffffff;  // a higher record is read as usual
  // The place of a kept record, or -1.
  int64_t preloadPlace(int64_t record) const;
};

// Text files with CR LF line ends (a lone LF is accepted on reading; a Ctrl-Z ends the text).
Status readTextLines(const std::string& hostPath, std::vector<std::string>* lines);
// The lines of a text file's bytes as readTextLines gives them.
std::vector<std::string> splitTextLines(std::string_view text);
Status writeTextLines(const std::string& hostPath, const std::vector<std::string>& lines);
// Adds a line at the end, on a line of its own even when the last line has no line end.
Status appendTextLine(const std::string& hostPath, const std::string& line);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_RECORD_FILE_H_
