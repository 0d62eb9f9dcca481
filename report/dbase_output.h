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
};

// What the table destination works with.
struct DbaseOutputContext {
  dbase::DbKit& kit;
  Toolbox& toolbox;
  const CatalogDescription& catalog;
  const std::string& catalogName;  // the table is named after it
  int frameAttribute;              // the message window's frame
  DbaseOutput& out;
};

// The field name a line title gives: up to its first space, or its first 10 characters
// when it has none.
std::string dbaseFieldName(const std::string& title);

// Creates the table (replacing one of that name) and defines its fields. False when the
// kit refused a step: the message was shown and the walk is to be abandoned.
bool startDbaseOutput(DbaseOutputContext& c);
// One record from the display texts of the entry just loaded ([1..21]). False on a kit
// failure (shown; the table is closed).
bool writeDbaseEntry(DbaseOutputContext& c, const std::array<std::string, 22>& displayText);
// Closes the table; called on every way out of a walk, so harmless when nothing is open.
void finishDbaseOutput(DbaseOutputContext& c);

}  // namespace vlm

#endif  // VLM_REPORT_DBASE_OUTPUT_H_
