// Gathering the search criteria from the entry form, and testing entry records against
// them on the record bytes as they were read.
#ifndef VLM_SEARCH_CRITERIA_H_
#define VLM_SEARCH_CRITERIA_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/files/catalog_description.h"
#include "frame/state/entry_state.h"
#include "frame/state/search_criteria.h"

namespace vlm {

// Builds the criteria from the editing grid: each line's text is exactly what was typed
// (empty cells add nothing, spaces between words are kept) and a line takes part only when
// it holds a character above a space. With foldCase the letters a-z of every criterion
// become A-Z. The criterion of searchLine goes to *searchLineCriterion as typed. Returns
// true when some line takes part.
bool gatherCriteria(const EntryState& entry, const CatalogDescription& catalog, bool foldCase,
                    int searchLine, SearchCriteria& criteria, std::string* searchLineCriterion);

// True when a stored status reads as an active entry (1.5 to 2.5).
bool activeStatus(const uint8_t* record, size_t recordLength);

// The letters a-z of a text as A-Z; nothing else changes.
std::string upperCaseLetters(std::string_view text);

// Tests entry records (status, lines, chain and memo fields, as stored) against criteria.
class CriteriaMatcher {
 public:
  // With foldCase the stored texts are compared with their letters a-z taken as A-Z (the
  // criteria are expected to be folded already).
  CriteriaMatcher(const SearchCriteria& criteria, const CatalogDescription& layout, bool foldCase);

  // An active entry whose every active line contains its criterion somewhere in the whole
  // fixed-width field (trailing spaces included).
  bool matches(const uint8_t* record, size_t recordLength) const;
  // The criteria alone, whatever the status.
  bool criteriaHold(const uint8_t* record, size_t recordLength) const;
  bool anyActive() const { return !tests_.empty(); }

 private:
  struct Test {
    size_t offset = 0;
    size_t width = 0;
    std::string text;
    unsigned char ends[32] = {};  // sixteen copies of its first byte, then of its last
  };
  // criteriaHold on fields copied out of the record: folded, or filled out with spaces where
  // the record is too short for them.
  bool criteriaHoldInCopies(const uint8_t* record, size_t recordLength) const;

  std::vector<Test> tests_;
  size_t fieldsEnd_ = 0;  // the end of the last field tested
  size_t widest_ = 0;     // the widest field tested
  bool fold_ = false;
};

// True when text occurs in the stored text of some line with a length (letter case kept).
bool anyLineContains(const uint8_t* record, size_t recordLength, const CatalogDescription& layout,
                     std::string_view text);

}  // namespace vlm

#endif  // VLM_SEARCH_CRITERIA_H_
