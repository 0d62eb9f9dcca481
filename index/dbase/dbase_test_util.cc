/*
 * Checks an index file from its raw bytes, without going through the index code under test.
 * checkNdxFile first settles the file size, the header and the page layout, because the page
 * arithmetic of the walk relies on them. The walk then goes down from the root, left to right,
 * collecting leaf keys in the report and handing each subtree's highest key up to its parent for
 * comparison. The first broken rule stops it and is the one reported.
 */
#include "index/dbase/dbase_test_util.h"

#include <cstring>

namespace vlm::dbase::testing {
namespace {

struct Walker {
  std::vector<uint8_t> bytes;
  NdxHeader header;
  std::set<uint32_t> seen;
  TreeReport report;
  // Stays -1 until the first leaf is reached; that leaf sets the depth which the others must
  // match.
  int leafDepth = -1;

  const uint8_t* page(uint32_t n) const { return bytes.data() + static_cast<size_t>(n) * 512; }
  // A page starts with a 4-byte count. Each entry then holds the left page (4 bytes), the record
  // number (4 bytes) and the key, which is why keys are read at offset 8.
  const uint8_t* entry(const uint8_t* p, int i) const { return p + 4 + i * header.keyRecordSize; }
  std::string keyAt(const uint8_t* p, int i) const {
    return std::string(reinterpret_cast<const char*>(entry(p, i) + 8),
                       static_cast<size_t>(header.keyLength));
  }
  bool fail(const std::string& why) {
    if (report.problem.empty()) report.problem = why;
    return false;
  }

  // Returns false on a broken rule; *highest receives the subtree's highest key.
  bool walk(uint32_t n, int depth, bool isRoot, std::string* highest) {
    if (n < 1 || n >= header.pageCount) return fail("page out of range " + std::to_string(n));
    if (!seen.insert(n).second) return fail("page reached twice " + std::to_string(n));
    const uint8_t* p = page(n);
    int count = static_cast<int>(getLe32(p));
    // Pages carry no type mark: a left page of 0 in the first entry tells a leaf, and so does a
    // page without keys.
    bool leaf = count == 0 || getLe32(entry(p, 0)) == 0;
    if (leaf) {
      if (count == 0 && !isRoot) return fail("empty leaf below the root");
      if (count > header.keysPerPage) return fail("leaf over full");
      if (leafDepth < 0) leafDepth = depth;
      if (leafDepth != depth) return fail("leaves at different depths");
      for (int i = 0; i < count; ++i) {
        if (getLe32(entry(p, i)) != 0) return fail("left page in a leaf");
        std::string k = keyAt(p, i);
        // Equal keys pass, since duplicates are allowed. The list runs on across leaves, so this
        // also compares the first key of a leaf with the last one of the leaf before.
        if (!report.keys.empty() && report.keys.back().first > k) return fail("keys out of order");
        report.keys.emplace_back(k, getLe32(entry(p, i) + 4));
      }
      if (count > 0) *highest = keyAt(p, count - 1);
      return true;
    }
    // An interior page with n keys has n + 1 children, and the extra child takes up an entry too.
    // With room for 21 entries it may therefore hold at most 20 keys.
    if (count > header.keysPerPage - 1) return fail("interior page over full");
    for (int i = 0; i <= count; ++i) {
      const uint8_t* e = entry(p, i);
      if (getLe32(e + 4) != 0) return fail("record number in an interior page");
      std::string childHigh;
      if (!walk(getLe32(e), depth + 1, false, &childHigh)) return false;
      if (i < count && keyAt(p, i) != childHigh) {
        return fail("interior key is not the highest of its child on page " + std::to_string(n));
      }
      // The last child has no key beside it on this page; its highest key is passed up and checked
      // by an ancestor, if one has a key for it.
      if (i == count) *highest = childHigh;
    }
    return true;
  }
};

}  // namespace

TreeReport checkNdxFile(const std::string& path) {
  Walker w;
  w.bytes = readBytes(path);
  if (w.bytes.size() < 512 || w.bytes.size() % 512 != 0) {
    w.report.problem = "file size " + std::to_string(w.bytes.size());
    return w.report;
  }
  if (!decodeNdxHeader(w.bytes.data(), &w.header)) {
    w.report.problem = "bad header";
    return w.report;
  }
  if (static_cast<size_t>(w.header.pageCount) * 512 != w.bytes.size()) {
    w.report.problem = "page count disagrees with the file size";
    return w.report;
  }
  if (w.header.keyRecordSize != ndxKeyRecordSize(w.header.keyLength) ||
      w.header.keysPerPage != ndxKeysPerPage(w.header.keyLength)) {
    w.report.problem = "key record size or keys per page";
    return w.report;
  }
  std::string highest;
  w.walk(w.header.rootPage, 1, true, &highest);
  w.report.depth = w.leafDepth;
  return w.report;
}

}  // namespace vlm::dbase::testing
