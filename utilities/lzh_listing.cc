#include "utilities/lzh_listing.h"

#include <cctype>

namespace vlm::utilities {

namespace {

constexpr size_t kBaseHeader = 22;  // bytes up to and including the level-0/1 name length

uint32_t u16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

uint32_t u32(std::string_view b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// Splits a stored path ("\", "/" or the byte FFh between folders) into folder and name.
void splitPath(std::string_view path, LzhMember& m) {
  size_t cut = path.find_last_of(std::string_view("\\/\xff", 3));
  if (cut == std::string_view::npos) {
    m.name = std::string(path);
  } else {
    m.folder = std::string(path.substr(0, cut));
    m.name = std::string(path.substr(cut + 1));
  }
}

// Walks the extended headers from `at` (the first one `size` bytes long) up to `end`; the
// file name (type 1) and folder (type 2) go into the member. False when they run past end.
bool readExtendedHeaders(std::string_view b, size_t at, uint32_t size, size_t end, LzhMember& m) {
  while (size != 0) {
    if (size < 3 || at + size > end) return false;
    unsigned char type = static_cast<unsigned char>(b[at]);
    std::string_view data = b.substr(at + 1, size - 3);
    if (type == 1) {
      LzhMember named;
      splitPath(data, named);
      m.name = named.name;
      if (!named.folder.empty()) m.folder = named.folder;
    }
    if (type == 2) {
      m.folder = std::string(data);
      while (!m.folder.empty() && (m.folder.back() == '\xff' || m.folder.back() == '/')) {
        m.folder.pop_back();
      }
    }
    uint32_t next = u16(b, at + size - 2);
    at += size;
    size = next;
  }
  return true;
}

}  // namespace

LzhListing readLzhListing(std::string_view b) {
  LzhListing out;
  size_t pos = 0;
  while (pos < b.size() && b[pos] != '\0') {
    if (b.size() - pos < kBaseHeader) return out;
    if (b[pos + 2] != '-' || b[pos + 6] != '-') return out;
    uint64_t packed = u32(b, pos + 7);
    LzhMember m;
    m.originalSize = u32(b, pos + 11);
    int level = static_cast<unsigned char>(b[pos + 20]);
    size_t dataStart = 0;
    if (level == 0 || level == 1) {
      size_t headerEnd = pos + 2 + static_cast<unsigned char>(b[pos]);
      size_t nameLength = static_cast<unsigned char>(b[pos + 21]);
      if (headerEnd > b.size() || pos + kBaseHeader + nameLength > headerEnd) return out;
      splitPath(b.substr(pos + kBaseHeader, nameLength), m);
      dataStart = headerEnd;
      if (level == 1) {
        // The packed size counts the extended headers that follow the base header.
        if (headerEnd - pos < kBaseHeader + nameLength + 5) return out;
        if (!readExtendedHeaders(b, headerEnd, u16(b, headerEnd - 2), b.size(), m)) return out;
      }
    } else if (level == 2) {
      size_t headerEnd = pos + u16(b, pos);
      if (headerEnd > b.size() || headerEnd < pos + 26) return out;
      if (!readExtendedHeaders(b, pos + 26, u16(b, pos + 24), headerEnd, m)) return out;
      dataStart = headerEnd;
    } else {
      return out;
    }
    if (packed > b.size() - dataStart) return out;
    pos = dataStart + static_cast<size_t>(packed);
    out.members.push_back(std::move(m));
  }
  out.ok = true;
  return out;
}

const LzhMember* findMember(const LzhListing& listing, std::string_view name) {
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(a[i])) !=
          std::toupper(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  };
  for (const auto& m : listing.members) {
    if (same(m.name, name)) return &m;
  }
  return nullptr;
}

}  // namespace vlm::utilities
