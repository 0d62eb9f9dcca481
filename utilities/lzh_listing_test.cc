#include "utilities/lzh_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace vlm::utilities {
namespace {

std::string le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A level-0 member stored without packing ("-lh0-"): the name as given (it may carry a
// folder) and the data.
std::string level0(const std::string& name, const std::string& data) {
  // These fields take 22 bytes besides the name. The size byte put in front holds at most 255, so
  // the name may have up to 233 characters.
  std::string h = "-lh0-" + le(static_cast<uint32_t>(data.size()), 4) +
                  le(static_cast<uint32_t>(data.size()), 4) + le(0, 4) + std::string(1, ' ') +
                  std::string(1, '\0') + static_cast<char>(name.size()) + name + le(0, 2);
  return static_cast<char>(h.size()) + std::string(1, '\0') + h + data;
}

// A level-1 member whose name is in an extended header (type 1) and whose folder is in
// another (type 2); the packed size counts both.
std::string level1(const std::string& folder, const std::string& name, const std::string& data) {
  std::string dirHeader = std::string(1, '\2') + folder;
  std::string nameHeader = std::string(1, '\1') + name;
  // Each size counts the type byte, the text and the two bytes that give the next header's size; a
  // size of 0 ends the chain. For a folder of five bytes that is 1 + 5 + 2 = 8.
  std::string ext =
      nameHeader + le(static_cast<uint32_t>(dirHeader.size() + 2), 2) + dirHeader + le(0, 2);
  uint32_t packed = static_cast<uint32_t>(ext.size() + data.size());
  std::string h = "-lh0-" + le(packed, 4) + le(static_cast<uint32_t>(data.size()), 4) + le(0, 4) +
                  std::string(1, ' ') + std::string(1, '\1') + std::string(1, '\0') + le(0, 2) +
                  "U" + le(static_cast<uint32_t>(nameHeader.size() + 2), 2);
  return static_cast<char>(h.size()) + std::string(1, '\0') + h + ext + data;
}

// A level-1 member whose name is in an extended header, with a comment header of
// `commentBytes` bytes before the folder's: headers longer than the first bytes read of an
// archive file.
std::string level1Long(const std::string& folder, size_t commentBytes, const std::string& data) {
  std::string nameHeader = std::string(1, '\1') + "VIDEO.MEM";
  std::string comment = std::string(1, '\x3f') + std::string(commentBytes, 'c');
  std::string dirHeader = std::string(1, '\2') + folder;
  std::string ext = nameHeader + le(static_cast<uint32_t>(comment.size() + 2), 2) + comment +
                    le(static_cast<uint32_t>(dirHeader.size() + 2), 2) + dirHeader + le(0, 2);
  uint32_t packed = static_cast<uint32_t>(ext.size() + data.size());
  std::string h = "-lh0-" + le(packed, 4) + le(static_cast<uint32_t>(data.size()), 4) + le(0, 4) +
                  std::string(1, ' ') + std::string(1, '\1') + std::string(1, '\0') + le(0, 2) +
                  "U" + le(static_cast<uint32_t>(nameHeader.size() + 2), 2);
  return static_cast<char>(h.size()) + std::string(1, '\0') + h + ext + data;
}

// A file that cannot be opened gives an empty string, so the caller must check for that first.
std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(VLM_SOURCE_ROOT) + "/utilities/testdata/lzh_listing/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LzhListing, ReadsTheMembersOfAnArchiveTheArchiverWrote) {
  std::string bytes = readFixture("level2_three_files.lzh");
  ASSERT_FALSE(bytes.empty());
  LzhListing l = readLzhListing(bytes);
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.members.size(), 3u);
  EXPECT_EQ(l.members[0].name, "CATALOG.SET");
  EXPECT_EQ(l.members[0].originalSize, 704);
  EXPECT_EQ(l.members[1].name, "CATALOG.MEM");
  EXPECT_EQ(l.members[2].name, "CATALOG.DAT");
  EXPECT_EQ(l.members[2].originalSize, 8569);
  for (const auto& m : l.members) EXPECT_EQ(m.folder, "");
  ASSERT_NE(findMember(l, "catalog.mem"), nullptr);
  EXPECT_EQ(findMember(l, "catalog.mem")->originalSize, 1420);
  EXPECT_EQ(findMember(l, "CATALOG.MCR"), nullptr);

  // Cut short anywhere inside a member, the archive is refused rather than half listed.
  for (size_t cut = 1; cut + 1 < bytes.size(); ++cut) {
    LzhListing part = readLzhListing(std::string_view(bytes).substr(0, cut));
    // A cut exactly between two members may still be accepted, so an accepted prefix only has to
    // list fewer than three.
    if (part.ok) {
      EXPECT_LT(part.members.size(), 3u) << cut;
    }
  }
}

TEST(LzhListing, OlderHeaderLevelsAndFolders) {
  // The closing zero byte stands where the next header size would be and ends the archive.
  std::string bytes = level0("VIDEO.SET", "abc") + level0("CATS\\VIDEO.DAT", "defgh") +
                      level1("CATS\xff", "VIDEO.MEM", "xy") + std::string(1, '\0');
  LzhListing l = readLzhListing(bytes);
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.members.size(), 3u);
  EXPECT_EQ(l.members[0].name, "VIDEO.SET");
  EXPECT_EQ(l.members[0].folder, "");
  EXPECT_EQ(l.members[0].originalSize, 3);
  EXPECT_EQ(l.members[1].name, "VIDEO.DAT");
  EXPECT_EQ(l.members[1].folder, "CATS");
  EXPECT_EQ(l.members[2].name, "VIDEO.MEM");
  EXPECT_EQ(l.members[2].folder, "CATS");
  EXPECT_EQ(l.members[2].originalSize, 2);
}

// An archive file is listed from its headers alone: members far into it, and headers that
// run past the first bytes read, are listed as from the whole archive in memory; one cut
// short is refused the same way.
TEST(LzhListing, AnArchiveFileGivesTheListingOfItsBytes) {
  const std::string path = ::testing::TempDir() + "/LISTED.LZH";
  auto listedFrom = [&](const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return readLzhListingOfFile(path);
  };
  std::string bytes = level0("VIDEO.SET", std::string(65536 - 40, 's')) +
                      level1Long(std::string(40000, 'F'), 40000, std::string(300000, 'm')) +
                      level0("VIDEO.DAT", "defgh") + std::string(1, '\0');
  std::string archiver = readFixture("level2_three_files.lzh");
  std::string wrong;
  for (const std::string& whole : {bytes, archiver}) {
    for (size_t cut :
         {whole.size(), whole.size() - 3, size_t{65536 - 10}, size_t{65536 + 200}, size_t{30}}) {
      std::string part = whole.substr(0, std::min(cut, whole.size()));
      LzhListing want = readLzhListing(part);
      LzhListing got = listedFrom(part);
      bool same = got.ok == want.ok && got.members.size() == want.members.size();
      for (size_t i = 0; same && i < got.members.size(); ++i) {
        same = got.members[i].name == want.members[i].name &&
               got.members[i].folder == want.members[i].folder &&
               got.members[i].originalSize == want.members[i].originalSize;
      }
      if (!same) wrong += std::to_string(whole.size()) + " cut at " + std::to_string(cut) + "; ";
    }
  }
  EXPECT_EQ(wrong, "");
  LzhListing l = listedFrom(bytes);
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.members.size(), 3u);
  EXPECT_EQ(l.members[1].name, "VIDEO.MEM");
  EXPECT_EQ(l.members[1].folder, std::string(40000, 'F'));
  EXPECT_EQ(l.members[2].name, "VIDEO.DAT");
  std::remove(path.c_str());
  EXPECT_FALSE(readLzhListingOfFile(path).ok) << "no file";
}

TEST(LzhListing, RefusesWhatIsNoArchive) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  };
  std::string good = level0("A.DAT", "1234");
  // Two bytes precede the header text, so in the finished member offset 7 is the lowest byte of
  // the packed size, 20 the level and 21 the name length.
  std::string longData = good;
  longData[7] = 100;  // packed size beyond the end
  std::string unknownLevel = good;
  unknownLevel[20] = 3;
  std::string longName = good;
  longName[21] = 100;
  const Case cases[] = {
      {"empty file", "", true},
      {"end marker only", std::string(1, '\0'), true},
      {"text", "This is not an archive at all, just words.", false},
      {"packed size past the end", longData, false},
      {"header level 3", unknownLevel, false},
      {"name longer than the header", longName, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readLzhListing(c.bytes).ok, c.ok) << c.what;
  }
}

}  // namespace
}  // namespace vlm::utilities
