/*
 * Moves the macros between the file's fixed-length records and memory. Both readers share one
 * routine and differ only in the text given to undefined macros: 68 spaces for playing, a single
 * space for editing. Failure to open is returned as a status, except in the context overload,
 * which turns it into a fault.
 */
#include "editors/macro_file.h"

#include <algorithm>
#include <cstdint>

#include "editors/editor_context.h"
#include "platform/fault.h"
#include "platform/record_file.h"

namespace vlm {

int macroIndexOfScan(int scanCode) {
  for (int i = 0; i < kMacroCount; ++i) {
    if (kMacroScanCodes[static_cast<size_t>(i)] == scanCode) return i;
  }
  return -1;
}

namespace {

// Reads the 30 records: the stored text of each defined macro, `undefined` for the others.
platform::Status readMacroRecords(const platform::DosFiles& files, std::string_view macroFileName,
                                  const std::string& undefined,
                                  std::array<std::string, kMacroCount>* texts) {
  // Filling comes before the open, so a failure still leaves every entry with a defined value.
  texts->fill(undefined);
  platform::RecordFile file;
  if (platform::Status code = file.tryOpen(files.hostPath(macroFileName), kMacroRecordLength);
      !code.ok()) {
    return code;
  }
  for (int n = 1; n <= kMacroCount; ++n) {
    file.read(n);
    const auto& b = file.buffer();
    // Both bytes count: 02 02 makes 514, which is not 2, so that macro stays undefined.
    auto flag = static_cast<int16_t>(static_cast<uint16_t>(b[68] | (b[69] << 8)));
    if (flag == kMacroDefined) {
      (*texts)[static_cast<size_t>(n - 1)].assign(b.begin(), b.begin() + kMacroLength);
    }
  }
  file.close();
  return platform::Status::done();
}

}  // namespace

platform::Status loadMacros(const platform::DosFiles& files, std::string_view macroFileName,
                            MacroTable* table) {
  *table = MacroTable{};
  return readMacroRecords(files, macroFileName, std::string(kMacroLength, ' '), &table->text);
}

platform::Status readMacroTexts(const platform::DosFiles& files, std::string_view macroFileName,
                                std::array<std::string, kMacroCount>* texts) {
  return readMacroRecords(files, macroFileName, " ", texts);
}

platform::Status writeMacros(const platform::DosFiles& files, std::string_view macroFileName,
                             const MacroTable& table) {
  platform::RecordFile file;
  if (platform::Status code = file.tryOpen(files.hostPath(macroFileName), kMacroRecordLength);
      !code.ok()) {
    return code;
  }
  for (int n = 1; n <= kMacroCount; ++n) {
    // The same buffer serves every record, so all 70 bytes are set on each pass and nothing
    // carries over from the one before.
    auto& b = file.buffer();
    std::string text = table.text[static_cast<size_t>(n - 1)];
    // Resizing pads a short text and cuts a long one, which keeps the copy below clear of the flag
    // bytes.
    text.resize(kMacroLength, ' ');
    std::copy(text.begin(), text.end(), b.begin());
    b[68] = kMacroDefined;
    b[69] = 0;
    file.write(n);
  }
  file.close();
  return platform::Status::done();
}

void loadMacros(EditorContext ctx) {
  if (platform::Status code = loadMacros(ctx.platform.files, ctx.state.macroFileName, &ctx.macros);
      !code.ok()) {
    platform::raiseFault(code, "open " + ctx.state.macroFileName);
  }
}

}  // namespace vlm
