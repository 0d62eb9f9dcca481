/*
 * Turns an index header into the bytes of page 0 and back. Writing clips an expression that is too
 * long, while reading refuses sizes that do not fit a page, so code that walks the nodes can rely
 * on the decoded numbers.
 */
#include "index/dbase/ndx_layout.h"

namespace vlm::dbase {

void encodeNdxHeader(const NdxHeader& header, uint8_t* page) {
  // Clearing first zeroes the reserved bytes and ends the expression, which stops at byte 244 at
  // the latest.
  std::memset(page, 0, kNdxPageSize);
  putLe32(page + 0, header.rootPage);
  putLe32(page + 4, header.pageCount);
  putLe16(page + 12, static_cast<uint16_t>(header.keyLength));
  putLe16(page + 14, static_cast<uint16_t>(header.keysPerPage));
  putLe16(page + 16, static_cast<uint16_t>(header.keyType));
  putLe16(page + 18, static_cast<uint16_t>(header.keyRecordSize));
  page[23] = static_cast<uint8_t>(header.unique);
  size_t n = header.expression.size();
  if (n > kNdxMaxExpression) n = kNdxMaxExpression;
  std::memcpy(page + kNdxExpressionOffset, header.expression.data(), n);
}

// The fields are filled in before the checks, so the header must not be used after false.
bool decodeNdxHeader(const uint8_t* page, NdxHeader* header) {
  header->rootPage = getLe32(page + 0);
  header->pageCount = getLe32(page + 4);
  header->keyLength = getLe16(page + 12);
  header->keysPerPage = getLe16(page + 14);
  header->keyType = getLe16(page + 16);
  header->keyRecordSize = getLe16(page + 18);
  header->unique = page[23];
  const char* expr = reinterpret_cast<const char*>(page + kNdxExpressionOffset);
  size_t n = 0;
  while (n < kNdxPageSize - kNdxExpressionOffset && expr[n] != '\0') ++n;
  header->expression.assign(expr, n);

  // Every size is bounded by the page before any two are multiplied, and the product is
  // taken in 64 bits, so no value read from the file can wrap the check.
  if (header->keyLength < 1 || header->keyLength > kNdxMaxKeyLength) return false;
  if (header->keyRecordSize < header->keyLength + 8) return false;
  if (header->keyRecordSize > (kNdxPageSize - 4) / 3) return false;
  if (header->keysPerPage < 3 || header->keysPerPage > (kNdxPageSize - 4) / 12) return false;
  // For example, 42 records of 12 bytes end at 508 and pass; 42 of 16 end at 676 and fail.
  if (4 + static_cast<int64_t>(header->keysPerPage) * header->keyRecordSize > kNdxPageSize) {
    return false;
  }
  // Page 0 is the header, so it can never be the root.
  if (header->rootPage < 1 || header->rootPage >= header->pageCount) return false;
  return true;
}

}  // namespace vlm::dbase
