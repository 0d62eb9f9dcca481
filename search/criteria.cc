#include "search/criteria.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "frame/text/mbf_single.h"

namespace vlm {
namespace {

// The bytes of a field, or spaces for the part of it that lies past the record's end.
std::string_view fieldBytes(const uint8_t* record, size_t recordLength, size_t offset, size_t width,
                            std::string& spill) {
  // The result points into the record when the field fits and into spill otherwise, so it is good
  // only while both live and until spill is filled again.
  if (offset + width <= recordLength) {
    return {reinterpret_cast<const char*>(record) + offset, width};
  }
  spill.assign(width, ' ');
  // A field at offset 4, 10 wide, in a 9-byte record gives five stored bytes and then five spaces.
  for (size_t i = 0; i < width && offset + i < recordLength; ++i) {
    spill[i] = static_cast<char>(record[offset + i]);
  }
  return spill;
}

// Eight copies of a byte, and the high bit of each lane of a word that holds a zero byte.
constexpr uint64_t kLowBits = 0x0101010101010101ULL;
constexpr uint64_t kSevenBits = 0x7F7F7F7F7F7F7F7FULL;
uint64_t zeroLanes(uint64_t x) { return ~(((x & kSevenBits) + kSevenBits) | x | kSevenBits); }
uint64_t load8(const char* p) {
  uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// The place (0 to 7) in memory of the lowest-addressed lane marked in a mask of lanes.
size_t firstLane(uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(mask)) / 8;
  } else {
    return static_cast<size_t>(std::countl_zero(mask)) / 8;
  }
}
uint64_t dropFirstLane(uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) {
    return mask & (mask - 1);
  } else {
    return mask & ~(uint64_t{0x80} << (56 - 8 * firstLane(mask)));
  }
}

// Sixteen bytes side by side, compared lane by lane in one step where the machine can.
using Lanes16 = unsigned char __attribute__((vector_size(16)));
Lanes16 load16(const char* p) {
  Lanes16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
bool anyLane(Lanes16 v) {
  uint64_t half[2];
  std::memcpy(half, &v, sizeof half);
  return (half[0] | half[1]) != 0;
}

// Sixteen bytes with the letters a-z as A-Z.
Lanes16 foldedLanes(Lanes16 v) {
  auto lower = reinterpret_cast<Lanes16>((v >= 'a') & (v <= 'z'));
  return v - (lower & 32);
}
char foldedByte(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// The search below for haystacks with at least sixteen starting places: sixteen at a time,
// the last sixteen overlapping the ones before when they do not fit. `first` and `last` hold
// sixteen copies of the needle's first and last bytes. With kFold the haystack's letters
// a-z are taken as A-Z.
template <bool kFold>
inline __attribute__((always_inline)) bool containsBy16(const char* h, size_t starts,
                                                        const char* nd, size_t n, Lanes16 first,
                                                        Lanes16 last) {
  auto at = [h](size_t i) {
    if constexpr (kFold) {
      return foldedLanes(load16(h + i));
    } else {
      return load16(h + i);
    }
  };
  // The places where both ends agree, sixteen at a time.
  auto ends = [&](size_t i) {
    return reinterpret_cast<Lanes16>((at(i) == first) & (at(i + n - 1) == last));
  };
  Lanes16 found = ends(starts - 16);
  if (starts <= 64) {
    // A field's places in at most four steps, each on its own (no step waits for another).
    if (starts > 16) found |= ends(0);
    if (starts > 32) found |= ends(16);
    if (starts > 48) found |= ends(32);
  } else {
    for (size_t i = 0; i + 16 < starts; i += 16) found |= ends(i);
  }
  // A needle of one or two bytes is found by its ends alone; a longer one is compared where
  // they agree, which is seldom.
  if (n <= 2 || !anyLane(found)) return anyLane(found);
  for (size_t k = 0; k < starts; ++k) {
    if constexpr (kFold) {
      size_t j = 0;
      while (j < n && foldedByte(h[k + j]) == nd[j]) ++j;
      if (j == n) return true;
    } else {
      if (h[k] == nd[0] && std::memcmp(h + k, nd, n) == 0) return true;
    }
  }
  return false;
}

// Whether needle occurs in haystack. Fields are short and the criteria shorter still, so
// eight starting places are tried at once for the needle's first and last bytes, and the
// bytes between are compared only where both agree.
inline __attribute__((always_inline)) bool contains(std::string_view haystack,
                                                    std::string_view needle) {
  size_t n = needle.size();
  if (n == 0) return true;
  if (n > haystack.size()) return false;
  const char* h = haystack.data();
  const char* nd = needle.data();
  size_t starts = haystack.size() - n + 1;  // the places where the needle could begin
  if (starts < 8) {
    for (size_t i = 0; i < starts; ++i) {
      if (h[i] == nd[0] && std::memcmp(h + i, nd, n) == 0) return true;
    }
    return false;
  }
  if (starts >= 16) {
    return containsBy16<false>(h, starts, nd, n, Lanes16{} + static_cast<unsigned char>(nd[0]),
                               Lanes16{} + static_cast<unsigned char>(nd[n - 1]));
  }
  uint64_t first = kLowBits * static_cast<unsigned char>(nd[0]);
  uint64_t last = kLowBits * static_cast<unsigned char>(nd[n - 1]);
  // Eight places at a time; the last eight overlap the ones before when they do not fit.
  // A needle of one or two bytes is found by its ends alone, so its marks are gathered
  // without a branch on where they fall.
  uint64_t found = 0;
  for (size_t i = 0;; i += 8) {
    if (i + 8 > starts) i = starts - 8;
    uint64_t mask = zeroLanes(load8(h + i) ^ first) & zeroLanes(load8(h + i + n - 1) ^ last);
    if (n <= 2) {
      found |= mask;
    } else {
      while (mask != 0) {
        if (std::memcmp(h + i + firstLane(mask) + 1, nd + 1, n - 2) == 0) return true;
        mask = dropFirstLane(mask);
      }
    }
    if (i + 8 == starts) return found != 0;
  }
}

constexpr uint8_t kActiveBytes[4] = {0, 0, 0, 0x82};  // 2 as a single

// The letters a-z of n bytes as A-Z in `to`, sixteen at a time where there are sixteen (the
// last sixteen overlapping the ones before when they do not fit).
void foldLetters(const char* from, size_t n, char* to) {
  size_t k = 0;
  if (n >= 16) {
    for (;; k += 16) {
      if (k + 16 > n) k = n - 16;
      Lanes16 v = foldedLanes(load16(from + k));
      std::memcpy(to + k, &v, sizeof v);
      if (k + 16 == n) return;
    }
  }
  for (; k < n; ++k) to[k] = foldedByte(from[k]);
}

// contains() for a field of a record, with the copies of the criterion's end bytes made once
// for the whole scan; with kFold the field's letters a-z are taken as A-Z (the field is at
// most kMaxLineLength long).
template <bool kFold>
inline __attribute__((always_inline)) bool fieldContains(const char* h, size_t size,
                                                         const std::string& text,
                                                         const unsigned char* ends) {
  size_t n = text.size();
  if (n == 0 || n > size || size - n + 1 < 16) {
    if constexpr (kFold) {
      std::array<char, kMaxLineLength> folded;  // filled before it is read
      size_t m = std::min(size, folded.size());
      foldLetters(h, m, folded.data());
      return contains({folded.data(), m}, text);
    } else {
      return contains({h, size}, text);
    }
  }
  return containsBy16<kFold>(h, size - n + 1, text.data(), n,
                             load16(reinterpret_cast<const char*>(ends)),
                             load16(reinterpret_cast<const char*>(ends) + 16));
}

}  // namespace

std::string upperCaseLetters(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

bool gatherCriteria(const EntryState& entry, const CatalogDescription& catalog, bool foldCase,
                    int searchLine, SearchCriteria& criteria, std::string* searchLineCriterion) {
  bool any = false;
  if (searchLineCriterion) searchLineCriterion->clear();
  for (int n = 1; n <= kLineCount; ++n) {
    auto i = static_cast<size_t>(n);
    // Text and flag are reset before the length check, so a criteria object used again keeps
    // nothing from an earlier search, even for lines without a length.
    criteria.text[i].clear();
    criteria.active[i] = false;
    // Grid columns count from 1, so the last usable one is kGridPositions - 1; a longer line is
    // cut there.
    int length = std::clamp(catalog.lineLength[i], 0, kGridPositions - 1);
    if (length == 0) continue;
    std::string& text = criteria.text[i];
    for (int c = 1; c <= length; ++c) {
      const std::string& cell = entry.grid[i][static_cast<size_t>(c)];
      text += cell;
      // The cast keeps bytes above 127 from being negative, where char is signed, and so from
      // passing for blanks.
      if (!cell.empty() && static_cast<unsigned char>(cell[0]) > 32) criteria.active[i] = true;
    }
    // Copied before folding, since this text must stay as typed.
    if (n == searchLine && searchLineCriterion) *searchLineCriterion = text;
    if (foldCase) text = upperCaseLetters(text);
    any = any || criteria.active[i];
  }
  return any;
}

bool activeStatus(const uint8_t* record, size_t recordLength) {
  if (recordLength < 4) return false;
  // Comparing the bytes of an exact 2 first spares the number conversion for the usual active
  // entry.
  if (std::memcmp(record, kActiveBytes, 4) == 0) return true;
  double s = mbfToDouble(record);
  return s >= 1.5 && s <= 2.5;
}

CriteriaMatcher::CriteriaMatcher(const SearchCriteria& criteria, const CatalogDescription& layout,
                                 bool foldCase)
    : fold_(foldCase) {
  for (int n = 1; n <= kLineCount; ++n) {
    auto i = static_cast<size_t>(n);
    if (!criteria.active[i] || layout.lineLength[i] <= 0) continue;
    Test t;
    t.offset = static_cast<size_t>(entryFieldOffset(layout, n));
    t.width = static_cast<size_t>(layout.lineLength[i]);
    t.text = criteria.text[i];
    if (!t.text.empty()) {
      std::fill(t.ends, t.ends + 16, static_cast<unsigned char>(t.text.front()));
      std::fill(t.ends + 16, t.ends + 32, static_cast<unsigned char>(t.text.back()));
    }
    fieldsEnd_ = std::max(fieldsEnd_, t.offset + t.width);
    widest_ = std::max(widest_, t.width);
    tests_.push_back(std::move(t));
  }
}

bool CriteriaMatcher::criteriaHold(const uint8_t* record, size_t recordLength) const {
  if (recordLength < fieldsEnd_ || (fold_ && widest_ > kMaxLineLength)) {
    return criteriaHoldInCopies(record, recordLength);
  }
  const char* r = reinterpret_cast<const char*>(record);
  for (const Test& t : tests_) {
    bool holds = fold_ ? fieldContains<true>(r + t.offset, t.width, t.text, t.ends)
                       : fieldContains<false>(r + t.offset, t.width, t.text, t.ends);
    if (!holds) return false;
  }
  return true;
}

bool CriteriaMatcher::criteriaHoldInCopies(const uint8_t* record, size_t recordLength) const {
  std::string spill;
  std::array<char, kMaxLineLength> folded;  // filled before it is read
  for (const Test& t : tests_) {
    std::string_view field = fieldBytes(record, recordLength, t.offset, t.width, spill);
    if (fold_) {
      size_t n = std::min(field.size(), folded.size());
      foldLetters(field.data(), n, folded.data());
      field = std::string_view(folded.data(), n);
    }
    if (!fieldContains<false>(field.data(), field.size(), t.text, t.ends)) return false;
  }
  return true;
}

bool CriteriaMatcher::matches(const uint8_t* record, size_t recordLength) const {
  return activeStatus(record, recordLength) && criteriaHold(record, recordLength);
}

// Lines without a length are passed over, so even an empty text is found only if some line has a
// width.
bool anyLineContains(const uint8_t* record, size_t recordLength, const CatalogDescription& layout,
                     std::string_view text) {
  std::string spill;
  for (int n = 1; n <= kLineCount; ++n) {
    int width = layout.lineLength[static_cast<size_t>(n)];
    if (width <= 0) continue;
    auto offset = static_cast<size_t>(entryFieldOffset(layout, n));
    if (contains(fieldBytes(record, recordLength, offset, static_cast<size_t>(width), spill),
                 text)) {
      return true;
    }
  }
  return false;
}

}  // namespace vlm
