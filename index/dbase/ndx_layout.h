// Byte layout of a dBase III index file (.NDX). All numbers are little-endian.
//
// The file is a row of 512-byte pages; page 0 is the header:
//   0  uint32  root page
//   4  uint32  number of pages in the file, header included
//   8  uint32  reserved (written 0)
//  12  uint16  key length (1..100)
//  14  uint16  keys per page = 508 / key record size
//  16  uint16  key type, 0 = character
//  18  uint16  key record size = key length + 8, rounded up to a multiple of 4
//  20  3 bytes reserved
//  23  uint8   unique flag
//  24  key expression, NUL-terminated
//
// Every other page is a node of a B-tree:
//   0  uint32  number of keys n
//   4  n entries, one every key record size bytes:
//        0  uint32  left page (0 in a leaf)
//        4  uint32  record number (0 in an interior page)
//        8  key bytes
// A leaf lists its n keys in order. An interior page has n keys and n + 1 child pointers:
// entry n holds only the left page of the last child. Each key of an interior page is the
// highest key of the child to its left. A page whose first left page is 0 is a leaf; a page
// with n = 0 is an empty leaf (only an empty index has one).
#ifndef VLM_INDEX_DBASE_NDX_LAYOUT_H_
#define VLM_INDEX_DBASE_NDX_LAYOUT_H_

#include <cstdint>
#include <cstring>
#include <string>

namespace vlm::dbase {

inline constexpr int kNdxPageSize = 512;
inline constexpr int kNdxMaxKeyLength = 100;
inline constexpr int kNdxExpressionOffset = 24;
inline constexpr int kNdxMaxExpression = 220;
// Deeper than any sound tree of 512-byte pages can grow; a deeper path means a loop.
inline constexpr int kNdxMaxDepth = 40;

inline int ndxKeyRecordSize(int keyLength) { return (keyLength + 8 + 3) / 4 * 4; }
inline int ndxKeysPerPage(int keyLength) {
  return (kNdxPageSize - 4) / ndxKeyRecordSize(keyLength);
}

inline uint32_t getLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t getLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void putLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline void putLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

struct NdxHeader {
  uint32_t rootPage = 1;
  uint32_t pageCount = 2;
  int keyLength = 0;
  int keysPerPage = 0;
  int keyType = 0;
  int keyRecordSize = 0;
  int unique = 0;
  std::string expression;
};

void encodeNdxHeader(const NdxHeader& header, uint8_t* page);
// Reads and checks a header page; false when it cannot describe a character index that
// this kit can walk (key length, record size or keys per page out of range).
bool decodeNdxHeader(const uint8_t* page, NdxHeader* header);

}  // namespace vlm::dbase

#endif  // VLM_INDEX_DBASE_NDX_LAYOUT_H_
