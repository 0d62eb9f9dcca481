/*
 * Turns the typed form into one criterion per line and tests raw record bytes against them.
 * gatherCriteria fills the texts and marks the lines that take part; CriteriaMatcher keeps an
 * offset, width and text for each of those, so a walk over many records does not work out the
 * layout again. Letter case is folded on both sides or on neither, so the same flag must go to
 * both steps.
 */
#include "search/criteria.h"

#include <algorithm>
#include <array>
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

bool contains(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  if (needle.size() > haystack.size()) return false;
  return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

constexpr uint8_t kActiveBytes[4] = {0, 0, 0, 0x82};  // 2 as a single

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
    tests_.push_back(std::move(t));
  }
}

bool CriteriaMatcher::criteriaHold(const uint8_t* record, size_t recordLength) const {
  std::string spill;
  std::array<char, kMaxLineLength> folded{};
  for (const Test& t : tests_) {
    std::string_view field = fieldBytes(record, recordLength, t.offset, t.width, spill);
    if (fold_) {
      // The copy is bounded by the buffer, so a field longer than kMaxLineLength is compared on
      // its first part only.
      size_t n = std::min(field.size(), folded.size());
      for (size_t k = 0; k < n; ++k) {
        char ch = field[k];
        folded[k] = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
      }
      field = std::string_view(folded.data(), n);
    }
    // One failing line settles the result. With no tests at all the criteria hold for every
    // record.
    if (!contains(field, t.text)) return false;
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
