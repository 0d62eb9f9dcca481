// The report file of the ASCII file destination: the question that names it and the file
// itself. The file is written under a name beside the one asked for and put in its place
// when the report ends, so the user's earlier file of that name stays whole until the new
// report is complete (and stays as it was when the report fails half way).
#ifndef VLM_REPORT_REPORT_FILE_NAME_H_
#define VLM_REPORT_REPORT_FILE_NAME_H_

#include <optional>
#include <string>
#include <string_view>

#include "report/report_context.h"

namespace vlm {

// The file name an answer gives: "" gives REPORT.DOC, otherwise ".DOC" is appended. No
// name when the answer holds a period, or when the name with its extension is longer than
// 12 characters (14 with a drive, "A:" as its first two characters), or is no valid file
// name.
std::optional<std::string> reportFileName(std::string_view answer);
// Why reportFileName gives no name for an answer, in one line ("" when it gives one).
std::string reportFileNameProblem(std::string_view answer);

// Asks "Enter file name for this report: " until the answer gives a name (after a refused
// answer, one line above the question says why), closes the report
// file left open by an earlier report and starts the new one. False when the user left the
// question with ESC: no file was started.
bool askReportFileName(ReportContext ctx);

// Starts writing the report file `dosName` (replacing any file of that name once the
// report ends). A host failure raises the program-wide fault.
void openReportFile(ReportContext ctx, const std::string& dosName);

// Writes bytes at the end of the report file; a failed write marks the file failed and
// raises the program-wide fault.
void writeReportFile(ReportContext ctx, std::string_view bytes);

// Ends the report file: put in place under its name, or dropped when a write failed.
void closeReportFile(ReportContext ctx);

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_FILE_NAME_H_
