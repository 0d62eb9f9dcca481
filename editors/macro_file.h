// The catalog's macro file <catalog>.MCR and the macro table the entry screen plays from.
//
// Layout: random access, record length 70, record n (1-30) holds macro n:
//   offset 0, 68 bytes: the macro text, space-padded
//   offset 68, int16 little-endian: 2 = the macro is defined; any other value = no macro
// A record beyond the end of the file reads as zero bytes, i.e. an undefined macro.
#ifndef VLM_EDITORS_MACRO_FILE_H_
#define VLM_EDITORS_MACRO_FILE_H_

#include <array>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/keys.h"

namespace vlm {

struct EditorContext;

inline constexpr int kMacroCount = 30;
inline constexpr int kMacroLength = 68;
inline constexpr int kMacroRecordLength = 70;
inline constexpr int kMacroDefined = 2;

// The ALT keys of macros 1..30 as the macro editor names them: ALT-1 .. ALT-9, ALT-0, then
// ALT-A, B, C, D, F, G, H, I, J, K, L, N, O, P, Q, T, V, W, Y, Z. (E, M, R, S, U and X open
// menus.)
inline constexpr std::array<std::string_view, kMacroCount> kMacroKeyNames = {
    "ALT-1", "ALT-2", "ALT-3", "ALT-4", "ALT-5", "ALT-6", "ALT-7", "ALT-8", "ALT-9", "ALT-0",
    "ALT-A", "ALT-B", "ALT-C", "ALT-D", "ALT-F", "ALT-G", "ALT-H", "ALT-I", "ALT-J", "ALT-K",
    "ALT-L", "ALT-N", "ALT-O", "ALT-P", "ALT-Q", "ALT-T", "ALT-V", "ALT-W", "ALT-Y", "ALT-Z"};

// The scan codes of those keys, in the same order.
inline constexpr std::array<int, kMacroCount> kMacroScanCodes = [] {
  std::array<int, kMacroCount> scans{};
  for (size_t i = 0; i < scans.size(); ++i) scans[i] = key::altScan(kMacroKeyNames[i].back());
  return scans;
}();

// 30 texts of exactly 68 characters; an undefined macro is 68 spaces.
struct MacroTable {
  MacroTable() { text.fill(std::string(kMacroLength, ' ')); }
  std::array<std::string, kMacroCount> text;
};

// Index 0..29 of the macro bound to an ALT scan code, -1 when the key has none.
int macroIndexOfScan(int scanCode);

// Fills the table from a macro file (a DOS name), creating the file empty when it is
// missing. Fails when the file cannot be opened (the table is then all blank).
platform::Status loadMacros(const platform::DosFiles& files, std::string_view macroFileName,
                            MacroTable* table);

// The texts the macro editor starts from: a defined macro's 68 characters as stored, a
// single space for any other. Fails when the file cannot be opened (a missing file is
// created empty).
platform::Status readMacroTexts(const platform::DosFiles& files, std::string_view macroFileName,
                                std::array<std::string, kMacroCount>* texts);

// Writes all 30 macros to a macro file (a DOS name), each text padded or cut to 68
// characters and marked defined. Fails when the file cannot be opened; write failures
// raise the program-wide fault.
platform::Status writeMacros(const platform::DosFiles& files, std::string_view macroFileName,
                             const MacroTable& table);

// Loads the current catalog's macros into ctx.macros. A file that cannot be opened raises
// the program-wide fault, as every catalog file does.
void loadMacros(EditorContext ctx);

}  // namespace vlm

#endif  // VLM_EDITORS_MACRO_FILE_H_
