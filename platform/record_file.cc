#include "platform/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fault.h"

namespace vlm::platform {

Status RecordFile::tryOpen(const std::string& hostPath, int recordLength) {
  close();
  // The earlier file is already closed at this point, so a bad length leaves nothing open.
  if (recordLength <= 0) return Status::corrupt();
  if (Status r = file_.open(hostPath, BinaryFile::Mode::kCreate); !r.ok()) return r;
  buffer_.assign(static_cast<size_t>(recordLength), 0);
  return Status::done();
}

void RecordFile::open(const std::string& hostPath, int recordLength) {
  if (Status r = tryOpen(hostPath, recordLength); !r.ok()) raiseFault(r, "open " + hostPath);
}

void RecordFile::close() {
  file_.close();
  setReadAhead(0);
  dropPreload();
}

void RecordFile::setRecordLength(int recordLength) {
  if (recordLength <= 0) raiseFault(kBadRecordNumber, "record length");
  buffer_.assign(static_cast<size_t>(recordLength), 0);
  dropBlocks();
  dropPreload();
}

void RecordFile::dropPreload() {
  std::vector<int64_t>().swap(preloadOrder_);
  std::vector<uint8_t>().swap(preloadBytes_);
  std::vector<uint64_t>().swap(preloadSorted_);
  preloadNext_ = 0;
  view_.unmap();
}

int64_t RecordFile::preloadPlace(int64_t record) const {
  // A pass reads the records in the order it gave them, so the next one is looked at first.
  if (preloadNext_ < preloadOrder_.size() && preloadOrder_[preloadNext_] == record) {
    return static_cast<int64_t>(preloadNext_);
  }
  if (record < 1 || record > kMostPreloaded) return -1;
  auto at = std::lower_bound(preloadSorted_.begin(), preloadSorted_.end(),
                             static_cast<uint64_t>(record) << 32);
  if (at == preloadSorted_.end() || static_cast<int64_t>(*at >> 32) != record) return -1;
  return static_cast<int64_t>(*at & 0xffffffffu);
}

bool RecordFile::preloaded(int64_t record) const { return preloadPlace(record) >= 0; }

void RecordFile::preload(std::vector<int64_t> records) {
  if (!file_.isOpen()) raiseFault(kBadFileNameOrNumber, "read on a closed file");
  // Each record's number and its place in the order given, as one number, sorted a byte of
  // the record number at a time.
  if (records.size() > 0xffffffffu) records.resize(0xffffffffu);
  std::vector<uint64_t> sorted;
  sorted.reserve(records.size());
  int64_t most = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i] < 1 || records[i] > kMostPreloaded) continue;
    sorted.push_back(static_cast<uint64_t>(records[i]) << 32 | i);
    most = std::max(most, records[i]);
  }
  {
    std::vector<uint64_t> spare(sorted.size());
    for (int shift = 32; (most >> (shift - 32)) != 0; shift += 8) {
      size_t counts[256] = {};
      for (uint64_t v : sorted) ++counts[(v >> shift) & 0xff];
      size_t at = 0;
      for (size_t& c : counts) {
        size_t k = c;
        c = at;
        at += k;
      }
      for (uint64_t v : sorted) spare[counts[(v >> shift) & 0xff]++] = v;
      sorted.swap(spare);
    }
  }
  const auto length = static_cast<int64_t>(buffer_.size());
  preloadBytes_.assign(records.size() * buffer_.size(), 0);
  // The records come from a view of the file, mapped once for the pass and again when the
  // file has grown; taken in ascending order, the pages are brought in in the order they
  // lie. Where no view can be made, each record is read on its own.
  // Another program that cuts the file short while the records are taken from the view
  // ends that: the view goes, and the records are read on their own after all.
  const int64_t fileSize = byteSize();
  if (view_.size() != fileSize) view_.map(file_, fileSize);
  bool viewed = false;
  if (view_.data() != nullptr) {
    auto copy = [&] {
      for (uint64_t v : sorted) {
        const auto record = static_cast<int64_t>(v >> 32);
        const auto place = static_cast<size_t>(v & 0xffffffffu);
        const int64_t at = (record - 1) * length;
        // A record cut short by the end of the file keeps zero bytes for the rest.
        if (at < view_.size()) {
          std::memcpy(preloadBytes_.data() + place * buffer_.size(), view_.data() + at,
                      static_cast<size_t>(std::min<int64_t>(length, view_.size() - at)));
        }
      }
    };
    viewed = view_.readGuarded(copy);
    if (!viewed) {
      view_.unmap();
      std::fill(preloadBytes_.begin(), preloadBytes_.end(), 0);
    }
  }
  for (size_t k = 0; !viewed && k < sorted.size(); ++k) {
    const auto record = static_cast<int64_t>(sorted[k] >> 32);
    const auto place = static_cast<size_t>(sorted[k] & 0xffffffffu);
    size_t got = 0;
    if (Status r =
            file_.readAt((record - 1) * length, preloadBytes_.data() + place * buffer_.size(),
                         buffer_.size(), &got);
        !r.ok()) {
      raiseFault(r, "read " + file_.path());
    }
  }
  preloadOrder_ = std::move(records);
  preloadSorted_ = std::move(sorted);
  preloadNext_ = 0;
}

void RecordFile::setReadAhead(size_t bytes) {
  readAhead_ = bytes;
  dropBlocks();
}

void RecordFile::dropBlocks() {
  places_.clear();
  placeOf_.clear();
  sweep_ = 0;
}

// Finds room for a block: a new place while the read-ahead budget allows, else one chosen by a
// sweep over the places. A place used since the sweep last passed loses its mark and is spared
// once, so the loop stops after one round at the latest. The caller must have checked that the
// budget covers at least one block; otherwise there would be no place to sweep.
int32_t RecordFile::takePlace(int64_t number) {
  if (static_cast<size_t>(number) >= placeOf_.size()) {
    // Blocks past the end of the file are never kept.
    int64_t size = byteSize();
    if (number * kBlockBytes >= size) return -1;
    placeOf_.resize(static_cast<size_t>((size + kBlockBytes - 1) / kBlockBytes), -1);
  }
  const size_t most = readAhead_ / static_cast<size_t>(kBlockBytes);
  int32_t place = 0;
  if (places_.size() < most) {
    place = static_cast<int32_t>(places_.size());
    places_.emplace_back();
    places_.back().bytes = std::make_unique_for_overwrite<uint8_t[]>(kBlockBytes);
  } else {
    while (places_[sweep_].used) {
      places_[sweep_].used = false;
      sweep_ = (sweep_ + 1) % places_.size();
    }
    place = static_cast<int32_t>(sweep_);
    sweep_ = (sweep_ + 1) % places_.size();
    Block& old = places_[static_cast<size_t>(place)];
    // The index entry of the evicted block goes first, or a later read of that block would copy
    // bytes of its successor.
    if (old.number >= 0) placeOf_[static_cast<size_t>(old.number)] = -1;
    // The place stays unnumbered until the caller has filled it, so a failed read leaves no block
    // that can be found.
    old.number = -1;
  }
  return place;
}

// False means only that no block could serve the record. read() then asks the file itself, which
// also brings up any read error passed over here.
bool RecordFile::readFromBlock(int64_t offset) {
  const auto n = static_cast<int64_t>(buffer_.size());
  const int64_t number = offset / kBlockBytes;
  // A record that straddles two blocks is read directly.
  if ((offset + n - 1) / kBlockBytes != number) return false;
  int32_t place = placeOf(number);
  if (place < 0) {
    if (readAhead_ < static_cast<size_t>(kBlockBytes)) return false;
    place = takePlace(number);
    if (place < 0) return false;
    Block& b = places_[static_cast<size_t>(place)];
    size_t got = 0;
    if (!file_.readAt(number * kBlockBytes, b.bytes.get(), kBlockBytes, &got).ok()) return false;
    b.size = got;
    b.number = number;
    placeOf_[static_cast<size_t>(number)] = place;
  }
  Block& b = places_[static_cast<size_t>(place)];
  b.used = true;
  const int64_t at = offset - number * kBlockBytes;
  if (at + n > static_cast<int64_t>(b.size)) return false;  // past the end of the file
  std::memcpy(buffer_.data(), b.bytes.get() + at, buffer_.size());
  return true;
}

void RecordFile::updateBlock(int64_t offset, const uint8_t* data, size_t n) {
  if (places_.empty() || n == 0) return;
  const int64_t end = offset + static_cast<int64_t>(n);
  for (int64_t number = offset / kBlockBytes; number <= (end - 1) / kBlockBytes; ++number) {
    int32_t place = placeOf(number);
    if (place < 0) continue;
    Block& b = places_[static_cast<size_t>(place)];
    const int64_t start = number * kBlockBytes;
    const int64_t from = std::max(offset, start);
    const int64_t to = std::min(end, start + kBlockBytes);
    // A block that ended at the end of the file grows with writes past it.
    if (to - start > static_cast<int64_t>(b.size)) {
      // The bytes between the block's known end and this write are not in memory, so the block is
      // dropped and read afresh when needed. With 100 bytes held, a write at 100 extends the
      // block, while one at 150 drops it.
      if (from - start > static_cast<int64_t>(b.size)) {
        placeOf_[static_cast<size_t>(number)] = -1;
        b.number = -1;
        b.used = false;
        continue;
      }
      b.size = static_cast<size_t>(to - start);
    }
    std::memcpy(b.bytes.get() + (from - start), data + (from - offset),
                static_cast<size_t>(to - from));
  }
}

void RecordFile::read(int64_t record) {
  if (!file_.isOpen()) raiseFault(kBadFileNameOrNumber, "read on a closed file");
  if (record < 1) raiseFault(kBadRecordNumber, "record " + std::to_string(record));
  int64_t offset = (record - 1) * static_cast<int64_t>(buffer_.size());
  if (!preloadSorted_.empty()) {
    if (int64_t k = preloadPlace(record); k >= 0) {
      std::memcpy(buffer_.data(), preloadBytes_.data() + static_cast<size_t>(k) * buffer_.size(),
                  buffer_.size());
      preloadNext_ = static_cast<size_t>(k) + 1;
      return;
    }
  }
  if (readAhead_ > 0 && readFromBlock(offset)) return;
  std::fill(buffer_.begin(), buffer_.end(), 0);
  size_t got = 0;
  if (Status r = file_.readAt(offset, buffer_.data(), buffer_.size(), &got); !r.ok()) {
    raiseFault(r, "read " + file_.path());
  }
}

void RecordFile::write(int64_t record) {
  if (!file_.isOpen()) raiseFault(kBadFileNameOrNumber, "write on a closed file");
  if (record < 1) raiseFault(kBadRecordNumber, "record " + std::to_string(record));
  int64_t offset = (record - 1) * static_cast<int64_t>(buffer_.size());
  if (Status r = file_.writeAt(offset, buffer_.data(), buffer_.size()); !r.ok()) {
    raiseFault(r, "write " + file_.path());
  }
  updateBlock(offset, buffer_.data(), buffer_.size());
  if (!preloadSorted_.empty()) dropPreload();
}

void RecordFile::writeBytes(int64_t record, int offset, const uint8_t* data, size_t n) {
  if (!file_.isOpen()) raiseFault(kBadFileNameOrNumber, "write on a closed file");
  if (record < 1 || offset < 0 || offset + n > buffer_.size()) {
    raiseFault(kBadRecordNumber, "record " + std::to_string(record));
  }
  int64_t at = (record - 1) * static_cast<int64_t>(buffer_.size()) + offset;
  if (Status r = file_.writeAt(at, data, n); !r.ok()) raiseFault(r, "write " + file_.path());
  updateBlock(at, data, n);
  if (!preloadSorted_.empty()) dropPreload();
}

Status RecordFile::truncate(int64_t byteSize) {
  dropBlocks();
  return file_.truncate(byteSize);
}

void RecordFile::flush() {
  if (!file_.isOpen()) return;
  // A write the disk reports lost at this point is a failed write like any other.
  if (Status r = file_.sync(); !r.ok()) raiseFault(r, "flush " + file_.path());
}

int64_t RecordFile::byteSize() const {
  int64_t n = 0;
  if (file_.isOpen()) file_.size(&n);
  return n;
}

int64_t RecordFile::recordCount() const {
  if (buffer_.empty()) return 0;
  int64_t len = static_cast<int64_t>(buffer_.size());
  // Rounds up, so a partial last record counts: 300 bytes at length 128 give (300 + 127) / 128 =
  // 3.
  return (byteSize() + len - 1) / len;
}

void RecordFile::writeFieldBatch(int offset, size_t width, std::vector<FieldWrite>& writes) {
  if (!file_.isOpen()) raiseFault(kBadFileNameOrNumber, "write on a closed file");
  if (offset < 0 || width == 0 || width > 8 || offset + width > buffer_.size()) {
    raiseFault(kBadRecordNumber, "field outside the record");
  }
  if (!preloadSorted_.empty()) dropPreload();
  std::sort(writes.begin(), writes.end(),
            [](const FieldWrite& a, const FieldWrite& b) { return a.record < b.record; });
  const auto length = static_cast<int64_t>(buffer_.size());
  constexpr int64_t kSpan = 256 * 1024;
  std::vector<uint8_t> block;
  size_t i = 0;
  while (i < writes.size()) {
    if (writes[i].record < 1) raiseFault(kBadRecordNumber, "record");
    int64_t start = (writes[i].record - 1) * length + offset;
    size_t j = i + 1;
    while (j < writes.size() &&
           (writes[j].record - 1) * length + offset + static_cast<int64_t>(width) - start <=
               kSpan) {
      ++j;
    }
    int64_t end = (writes[j - 1].record - 1) * length + offset + static_cast<int64_t>(width);
    if (j - i == 1) {
      if (Status r = file_.writeAt(start, writes[i].bytes, width); !r.ok()) {
        raiseFault(r, "write " + file_.path());
      }
      updateBlock(start, writes[i].bytes, width);
    } else {
      block.assign(static_cast<size_t>(end - start), 0);
      size_t got = 0;
      if (Status r = file_.readAt(start, block.data(), block.size(), &got); !r.ok()) {
        raiseFault(r, "read " + file_.path());
      }
      for (size_t k = i; k < j; ++k) {
        int64_t at = (writes[k].record - 1) * length + offset - start;
        std::memcpy(block.data() + at, writes[k].bytes, width);
      }
      if (Status r = file_.writeAt(start, block.data(), block.size()); !r.ok()) {
        raiseFault(r, "write " + file_.path());
      }
      updateBlock(start, block.data(), block.size());
    }
    i = j;
  }
  writes.clear();
}

std::vector<std::string> splitTextLines(std::string_view text) {
  if (auto z = text.find('\x1a'); z != std::string_view::npos) text = text.substr(0, z);
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

Status readTextLines(const std::string& hostPath, std::vector<std::string>* lines) {
  lines->clear();
  BinaryFile f;
  if (Status r = f.open(hostPath, BinaryFile::Mode::kReadOnly); !r.ok()) return r;
  int64_t n = 0;
  f.size(&n);
  std::string data(static_cast<size_t>(n), '\0');
  size_t got = 0;
  if (Status r = f.readAt(0, data.data(), data.size(), &got); !r.ok()) return r;
  data.resize(got);
  *lines = splitTextLines(data);
  return Status::done();
}

Status writeTextLines(const std::string& hostPath, const std::vector<std::string>& lines) {
  std::string data;
  for (const auto& l : lines) {
    data += l;
    data += "\r\n";
  }
  // The text is built in full first and handed over in one call; an empty list gives an empty
  // text.
  return replaceFileAtomically(hostPath, data.data(), data.size());
}

Status appendTextLine(const std::string& hostPath, const std::string& line) {
  BinaryFile f;
  if (Status r = f.open(hostPath, BinaryFile::Mode::kCreate); !r.ok()) return r;
  int64_t n = 0;
  f.size(&n);
  std::string data = line + "\r\n";
  // The line starts a line of its own, also after a last line that has no line end.
  char last = '\n';
  size_t got = 0;
  if (n > 0 && f.readAt(n - 1, &last, 1, &got).ok() && got == 1 && last != '\n') {
    data = "\r\n" + data;
  }
  if (Status r = f.writeAt(n, data.data(), data.size()); !r.ok()) return r;
  return Status::done();
}

}  // namespace vlm::platform
