#include "platform/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fault.h"

namespace vlm::platform {

int RecordFile::tryOpen(const std::string& hostPath, int recordLength) {
  close();
  if (recordLength <= 0) return kBadRecordNumber;
  if (int r = file_.open(hostPath, BinaryFile::Mode::kCreate)) return dosErrorFromErrno(r);
  buffer_.assign(static_cast<size_t>(recordLength), 0);
  return 0;
}

void RecordFile::open(const std::string& hostPath, int recordLength) {
  if (int code = tryOpen(hostPath, recordLength)) raiseFault(code, "open " + hostPath);
}

void RecordFile::close() {
  file_.close();
  setReadAhead(0);
}

void RecordFile::setRecordLength(int recordLength) {
  if (recordLength <= 0) raiseFault(kBadRecordNumber, "record length");
  buffer_.assign(static_cast<size_t>(recordLength), 0);
  block_.clear();
  lastEnd_ = -1;
}

void RecordFile::setReadAhead(size_t bytes) {
  readAhead_ = bytes;
  block_.clear();
  block_.shrink_to_fit();
  lastEnd_ = -1;
}

bool RecordFile::readFromBlock(int64_t offset) {
  int64_t n = static_cast<int64_t>(buffer_.size());
  int64_t blockEnd = blockStart_ + static_cast<int64_t>(block_.size());
  if (block_.empty() || offset < blockStart_ || offset + n > blockEnd) {
    // Only a read that follows the previous one starts a new block.
    if (offset != lastEnd_ || readAhead_ < buffer_.size()) return false;
    block_.resize(readAhead_);
    size_t got = 0;
    if (file_.readAt(offset, block_.data(), block_.size(), &got) != 0) {
      block_.clear();
      return false;
    }
    block_.resize(got);
    blockStart_ = offset;
    if (offset + n > blockStart_ + static_cast<int64_t>(block_.size())) return false;
  }
  std::memcpy(buffer_.data(), block_.data() + (offset - blockStart_), buffer_.size());
  return true;
}

void RecordFile::updateBlock(int64_t offset, const uint8_t* data, size_t n) {
  if (block_.empty()) return;
  int64_t from = std::max(offset, blockStart_);
  int64_t to =
      std::min(offset + static_cast<int64_t>(n), blockStart_ + static_cast<int64_t>(block_.size()));
  if (from >= to) return;
  std::memcpy(block_.data() + (from - blockStart_), data + (from - offset),
              static_cast<size_t>(to - from));
}

void RecordFile::read(int64_t record) {
  if (!file_.isOpen()) raiseFault(kBadFileNameOrNumber, "read on a closed file");
  if (record < 1) raiseFault(kBadRecordNumber, "record " + std::to_string(record));
  int64_t offset = (record - 1) * static_cast<int64_t>(buffer_.size());
  if (readAhead_ > 0) {
    bool hit = readFromBlock(offset);
    lastEnd_ = offset + static_cast<int64_t>(buffer_.size());
    if (hit) return;
  }
  std::fill(buffer_.begin(), buffer_.end(), 0);
  size_t got = 0;
  if (int r = file_.readAt(offset, buffer_.data(), buffer_.size(), &got)) {
    raiseFault(dosErrorFromErrno(r), "read " + file_.path());
  }
}

void RecordFile::write(int64_t record) {
  if (!file_.isOpen()) raiseFault(kBadFileNameOrNumber, "write on a closed file");
  if (record < 1) raiseFault(kBadRecordNumber, "record " + std::to_string(record));
  int64_t offset = (record - 1) * static_cast<int64_t>(buffer_.size());
  if (int r = file_.writeAt(offset, buffer_.data(), buffer_.size())) {
    raiseFault(dosErrorFromErrno(r), "write " + file_.path());
  }
  updateBlock(offset, buffer_.data(), buffer_.size());
}

void RecordFile::writeBytes(int64_t record, int offset, const uint8_t* data, size_t n) {
  if (!file_.isOpen()) raiseFault(kBadFileNameOrNumber, "write on a closed file");
  if (record < 1 || offset < 0 || offset + n > buffer_.size()) {
    raiseFault(kBadRecordNumber, "record " + std::to_string(record));
  }
  int64_t at = (record - 1) * static_cast<int64_t>(buffer_.size()) + offset;
  if (int r = file_.writeAt(at, data, n)) raiseFault(dosErrorFromErrno(r), "write " + file_.path());
  updateBlock(at, data, n);
}

void RecordFile::flush() {
  if (file_.isOpen()) file_.sync();
}

int64_t RecordFile::byteSize() const {
  int64_t n = 0;
  if (file_.isOpen()) file_.size(&n);
  return n;
}

int64_t RecordFile::recordCount() const {
  if (buffer_.empty()) return 0;
  int64_t len = static_cast<int64_t>(buffer_.size());
  return (byteSize() + len - 1) / len;
}

int readTextLines(const std::string& hostPath, std::vector<std::string>* lines) {
  lines->clear();
  BinaryFile f;
  if (int r = f.open(hostPath, BinaryFile::Mode::kReadOnly)) return dosErrorFromErrno(r);
  int64_t n = 0;
  f.size(&n);
  std::string data(static_cast<size_t>(n), '\0');
  size_t got = 0;
  if (int r = f.readAt(0, data.data(), data.size(), &got)) return dosErrorFromErrno(r);
  data.resize(got);
  if (auto z = data.find('\x1a'); z != std::string::npos) data.resize(z);
  std::string line;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines->push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines->push_back(std::move(line));
  }
  return 0;
}

int writeTextLines(const std::string& hostPath, const std::vector<std::string>& lines) {
  std::string data;
  for (const auto& l : lines) {
    data += l;
    data += "\r\n";
  }
  if (int r = replaceFileAtomically(hostPath, data.data(), data.size())) {
    return dosErrorFromErrno(r);
  }
  return 0;
}

int appendTextLine(const std::string& hostPath, const std::string& line) {
  BinaryFile f;
  if (int r = f.open(hostPath, BinaryFile::Mode::kCreate)) return dosErrorFromErrno(r);
  int64_t n = 0;
  f.size(&n);
  std::string data = line + "\r\n";
  if (int r = f.writeAt(n, data.data(), data.size())) return dosErrorFromErrno(r);
  return 0;
}

}  // namespace vlm::platform
