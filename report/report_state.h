// What a running report keeps between its blocks: the lines counted on the page, the top
// line remembered for the lock-top-line setting, the report file being written and whether
// a print job is open; and where the designer's F7 chooses another format.
#ifndef VLM_REPORT_REPORT_STATE_H_
#define VLM_REPORT_REPORT_STATE_H_

#include <string>

#include "platform/binary_file.h"
#include "report/report_format_chooser.h"

namespace vlm {

// Where a block stands while its rows are output.
enum class BlockState { kNewBlock, kFirstRow, kLaterRows };

// The report file: written under a name beside the one asked for and put in its place when
// the report ends, so a report that fails half way leaves the earlier file as it was.
struct ReportFile {
  std::string dosName;   // as asked for, e.g. "SALES.DOC"
  std::string hostPath;  // where it goes
  std::string partPath;  // where it is written until the report ends
  platform::BinaryFile file;
  int64_t written = 0;
  std::string buffered;  // bytes not yet written, sent in large writes
  bool failed = false;   // a write did not go through: the file is dropped, not put in place
};

struct ReportState {
  int lineCounter = 0;
  std::string topLineMemory;
  BlockState blockState = BlockState::kNewBlock;
  ReportFile reportFile;
  // Item 22's text: the entry number of the last block, as the heading block keeps it.
  std::string entryNumberText;
  // The bytes of the block being output, sent when the block is complete.
  std::string pending;
  bool toFile = false;  // the report goes to the report file, not the printer
  int destination = 0;  // of the report running; 0 when none runs
  ReportFormatChooser* formatChooser = nullptr;  // the designer's F7
};

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_STATE_H_
