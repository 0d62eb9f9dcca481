// Arbitrary bytes as a catalog (the first byte gives the format file's share in 16-byte
// records, the second turns the sort chain on): its deleted entries are eliminated, then
// it is copied into a new catalog. Nothing may crash or hang; the counts must stay within
// the records the files hold.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/dos_files.h"
#include "platform/fault.h"
#include "tests/support/fuzz_files.h"
#include "utilities/copy_entries.h"
#include "utilities/eliminate_deleted.h"

namespace {

const std::string& folder() { return vlm::fuzz::scratchFolder("maintenance"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vlm::utilities;
  if (size < 2) return 0;
  size_t formatBytes = static_cast<size_t>(data[0]) * 16;
  bool chainOn = data[1] & 1;
  data += 2;
  size -= 2;
  if (formatBytes > size) formatBytes = size;
  vlm::platform::DosFiles files;
  files.mapDrive('D', folder());
  std::filesystem::remove(folder() + "/NEW.DAT");
  std::filesystem::remove(folder() + "/NEW.SET");
  vlm::fuzz::writeFile(folder() + "/CAT.SET", data, formatBytes);
  vlm::fuzz::writeFile(folder() + "/CAT.DAT", data + formatBytes, size - formatBytes);
  try {
    CatalogSide side = readCatalogSide(files, "D:\\CAT");
    EliminationJob job;
    job.dataPath = folder() + "/CAT.DAT";
    job.workPath = folder() + "/" + kEliminationWorkFile;
    job.recordLength = side.recordLength;
    job.fieldWidth[0] = job.fieldWidth[vlm::kNextField] = job.fieldWidth[vlm::kPreviousField] =
        job.fieldWidth[vlm::kMemoField] = 4;
    for (int n = 1; n <= vlm::kLineCount; ++n) {
      job.fieldWidth[static_cast<size_t>(n)] = side.length[static_cast<size_t>(n)];
    }
    job.chainOn = chainOn;
    job.chainFirst = 1;
    job.chainLast = side.count;
    EliminationResult r = eliminateDeletedEntries(job, nullptr);
    if (r.deleted > r.count || r.count > side.count) __builtin_trap();

    side = readCatalogSide(files, "D:\\CAT");
    CatalogSide target = makeNewTarget(files, "D:\\NEW", side.title, side.length);
    EntryAppender appender(folder() + "/" + workFileName("NEW.DAT"), target.length,
                           target.recordLength, target.count);
    CopyJob copy;
    copy.sourcePath = folder() + "/CAT.DAT";
    copy.sourceLength = side.length;
    copy.sourceRecordLength = side.recordLength;
    copy.sourceCount = entriesPresent(files, side);
    for (int n = 1; n <= vlm::kLineCount; ++n) copy.map[static_cast<size_t>(n)] = 22 - n;
    int32_t copied = copyEntries(copy, appender, nullptr);
    appender.finish();
    commitNewTarget(files, "D:\\NEW");
    if (copied != copy.sourceCount) __builtin_trap();
    if (readCatalogSide(files, "D:\\NEW").count != copied) __builtin_trap();
  } catch (const vlm::platform::Fault&) {
    // A host failure goes to the error trap; nothing else may escape.
  }
  return 0;
}
