#include "utilities/lzh_listing.h"

#include <cctype>
#include <optional>

#include "platform/binary_file.h"

namespace vlm::utilities {

namespace {

constexpr size_t kBaseHeader = 22;          // bytes up to and including the level-0/1 name length
constexpr size_t kFirstWindow = 64 * 1024;  // bytes read from a file for a member's headers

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

namespace {

enum class Read { kMember, kBad, kShort };

// Reads the headers of the member at the start of `w`, the bytes of the archive from there
// on that are at hand, of `remaining` in all. kShort: its headers go past those bytes.
Read readMember(std::string_view w, uint64_t remaining, LzhMember& m, uint64_t* next) {
  auto fail = [&] { return w.size() < remaining ? Read::kShort : Read::kBad; };
  if (w.size() < kBaseHeader) return fail();
  if (w[2] != '-' || w[6] != '-') return Read::kBad;
  uint64_t packed = u32(w, 7);
  m.originalSize = u32(w, 11);
  int level = static_cast<unsigned char>(w[20]);
  size_t dataStart = 0;
  if (level == 0 || level == 1) {
    size_t headerEnd = 2 + static_cast<unsigned char>(w[0]);
    size_t nameLength = static_cast<unsigned char>(w[21]);
    if (headerEnd > w.size()) return fail();
    if (kBaseHeader + nameLength > headerEnd) return Read::kBad;
    splitPath(w.substr(kBaseHeader, nameLength), m);
    dataStart = headerEnd;
    if (level == 1) {
      // The packed size counts the extended headers that follow the base header.
      if (headerEnd < kBaseHeader + nameLength + 5) return Read::kBad;
      if (!readExtendedHeaders(w, headerEnd, u16(w, headerEnd - 2), w.size(), m)) return fail();
    }
  } else if (level == 2) {
    size_t headerEnd = u16(w, 0);
    if (headerEnd > w.size()) return fail();
    if (headerEnd < 26) return Read::kBad;
    if (!readExtendedHeaders(w, 26, u16(w, 24), headerEnd, m)) return Read::kBad;
    dataStart = headerEnd;
  } else {
    return Read::kBad;
  }
  if (packed > remaining - dataStart) return Read::kBad;
  *next = dataStart + packed;
  return Read::kMember;
}

// The members of an archive of `size` bytes; bytes(at, n) gives up to n of its bytes from
// `at` on (fewer only at its end), or nothing when they cannot be read.
template <typename Bytes>
LzhListing readMembers(uint64_t size, size_t window, Bytes&& bytes) {
  LzhListing out;
  const size_t first = window;
  uint64_t pos = 0;
  while (pos < size) {
    std::optional<std::string_view> w = bytes(pos, window);
    if (!w || w->empty()) return out;
    if ((*w)[0] == '\0') break;
    LzhMember m;
    uint64_t next = 0;
    Read r = readMember(*w, size - pos, m, &next);
    if (r == Read::kShort) {
      window *= 16;  // headers longer than the bytes read: read more
      continue;
    }
    if (r == Read::kBad) return out;
    window = first;
    pos += next;
    out.members.push_back(std::move(m));
  }
  out.ok = true;
  return out;
}

}  // namespace

LzhListing readLzhListing(std::string_view b) {
  return readMembers(b.size(), b.size(),
                     [&](uint64_t at, size_t n) -> std::optional<std::string_view> {
                       return b.substr(static_cast<size_t>(at), n);
                     });
}

LzhListing readLzhListingOfFile(const std::string& hostPath) {
  platform::BinaryFile file;
  int64_t size = 0;
  if (!file.open(hostPath, platform::BinaryFile::Mode::kReadOnly).ok() || !file.size(&size).ok()) {
    return {};
  }
  std::string buffer;
  return readMembers(static_cast<uint64_t>(size), kFirstWindow,
                     [&](uint64_t at, size_t n) -> std::optional<std::string_view> {
                       buffer.resize(n);
                       size_t got = 0;
                       if (!file.readAt(static_cast<int64_t>(at), buffer.data(), n, &got).ok()) {
                         return std::nullopt;
                       }
                       buffer.resize(got);
                       return std::string_view(buffer);
                     });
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
