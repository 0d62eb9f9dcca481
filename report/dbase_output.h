// The dBase table destination: the entries a walk outputs become the records of a dBase
// III table named after the catalog, one character field per line with a length.
#ifndef VLM_REPORT_DBASE_OUTPUT_H_
#define VLM_REPORT_DBASE_OUTPUT_H_

#include <array>
#include <cstdint>
#include <string>

namespace vlm {

class Toolbox;
struct CatalogDescription;
namespace dbase {
class DbKit;
}
namespace platform {
class DosFiles;
}

// Which table operation was running when the kit refused it; shown in the message.
enum class DbaseStep {
  kCreate = 0,
  kDefineField = 1,
  kEndDefinition = 2,
  kPutField = 3,
  kWriteRecord = 4,
  kClose = 5,
};

struct DbaseOutput {
  bool open = false;
  int16_t handle = 0;
  std::array<int16_t, 22> fieldNumber{};  // per line 1..21
  std::string recordBuffer;
  double recordNumber = 1;
  std::string workPath;   // host paths: the table as it is written,
  std::string tablePath;  // and where it goes when it is closed
};

// What the table destination works with.
struct DbaseOutputContext {
  dbase::DbKit& kit;
  const platform::DosFiles& files;
  Toolbox& toolbox;
  const CatalogDescription& catalog;
  const std::string& catalogName;  // the table is named after it
  int frameAttribute;              // the message window's frame
  DbaseOutput& out;
};

// The field name a line title gives: up to its first space, or its first 10 characters
// when it has none.
std::string dbaseFieldName(const std::string& title);

// The work file the table is written into until it is closed ("<catalog>.DB$").
std::string dbaseWorkFileName(const std::string& catalogName);

// Starts the table and defines its fields. It is written beside, into the work file, and
// replaces a table of its name only when it is closed whole. False when the kit refused a
// step: the message was shown, the work file removed (an older table is kept) and the walk
// is to be abandoned.
bool startDbaseOutput(DbaseOutputContext& c);
// One record from the display texts of the entry just loaded ([1..21]). False on a kit
// failure: shown, in words where the cause is known (a full disk), the work file removed.
bool writeDbaseEntry(DbaseOutputContext& c, const std::array<std::string, 22>& displayText);
// Closes the table and puts it in place; called on every way out of a walk, so harmless
// when nothing is open.
void finishDbaseOutput(DbaseOutputContext& c);

}  // namespace vlm

#endif  // VLM_REPORT_DBASE_OUTPUT_H_
