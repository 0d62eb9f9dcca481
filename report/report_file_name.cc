/*
 * Turns the user's answer into a report file name and writes the report under it. Output goes
 * through a buffer into a ".NEW" file beside the target, which replaces the earlier report only
 * when closing succeeds. The state lives in ctx.report.reportFile, so one report is open at a time
 * and opening another closes the one before. A failed write raises a fault once; later writes are
 * ignored and closing discards the part file.
 */
#include "report/report_file_name.h"

#include "frame/fields/fields.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "report/report_context.h"

namespace vlm {

std::optional<std::string> reportFileName(std::string_view answer) {
  if (answer.empty()) return std::string("REPORT.DOC");
  if (answer.find('.') != std::string_view::npos) return std::nullopt;
  std::string name = std::string(answer) + ".DOC";
  // Eight characters and ".DOC" make 12; a drive such as "C:" adds two.
  size_t limit = name.size() >= 2 && name[1] == ':' ? 14 : 12;
  if (name.size() > limit) return std::nullopt;
  if (!isValidFileName(name)) return std::nullopt;
  return name;
}

std::string reportFileNameProblem(std::string_view answer) {
  // Asking reportFileName first keeps both in step: the text is empty exactly when the answer is
  // accepted.
  if (reportFileName(answer)) return {};
  if (answer.find('.') != std::string_view::npos) {
    return "Type the name without an extension: .DOC is added.";
  }
  // The same limits without the four characters of ".DOC".
  size_t limit = answer.size() >= 2 && answer[1] == ':' ? 10 : 8;
  if (answer.size() > limit) return "A name may have at most 8 characters: .DOC is added.";
  return "That is not a name a file can have.";
}

bool askReportFileName(ReportContext ctx) {
  Toolbox& tb = ctx.toolbox;
  std::optional<std::string> name;
  std::string problem;
  while (!name) {
    // The popup is built anew each round, so the last answer's problem appears above the next
    // question.
    tb.openPopup(kMessageRect);
    if (!problem.empty()) tb.printAtPos(8, 14, problem, 7);
    tb.printAtPos(10, 14, "Enter file name", 7);
    tb.printAtPos(11, 14, "for this report: ", 7);
    std::string answer;
    int digitsOnly = 0, exitCode = 0, attribute = 7;
    tb.locate(11, 31);
    editText(tb, answer, 45, false, digitsOnly, exitCode, attribute, &ctx.lockIndicators);
    tb.closePopup();
    // Must come before the answer is used: an empty one would count as REPORT.DOC. An open report
    // stays untouched.
    if (exitCode == kFieldCancelled) return false;
    name = reportFileName(answer);
    problem = reportFileNameProblem(answer);
  }
  openReportFile(ctx, *name);
  return true;
}

void openReportFile(ReportContext ctx, const std::string& dosName) {
  // Comes first, since the fields reset below still describe the earlier report. A fault here
  // leaves the new one unopened.
  closeReportFile(ctx);
  ReportFile& f = ctx.report.reportFile;
  f.dosName = dosName;
  f.hostPath = ctx.platform.files.hostPath(dosName);
  f.partPath = f.hostPath + ".NEW";
  f.written = 0;
  f.buffered.clear();
  f.failed = false;
  if (platform::Status err = f.file.open(f.partPath, platform::BinaryFile::Mode::kCreateTrunc);
      !err.ok()) {
    platform::raiseFault(err, "report file " + dosName);
  }
}

namespace {

// 524288 bytes, collected before each write.
constexpr size_t kReportWriteBytes = size_t{1} << 19;

// Writes out what the report file holds back.
void flushReportFile(ReportFile& f) {
  if (f.buffered.empty()) return;
  // The buffer keeps its room for the bytes that follow; it is empty after a failed write.
  const auto n = static_cast<int64_t>(f.buffered.size());
  platform::Status err = f.file.writeAt(f.written, f.buffered.data(), f.buffered.size());
  f.buffered.clear();
  if (!err.ok()) {
    // Set before the fault is raised, so that closing knows the part file is incomplete.
    f.failed = true;
    platform::raiseFault(err, "writing " + f.dosName);
  }
  // The disk takes the report as it is written: putting it in place at the end then waits
  // for little, however long the report.
  if (err = f.file.writeBackAlong(f.written, n); !err.ok()) {
    f.failed = true;
    platform::raiseFault(err, "writing " + f.dosName);
  }
  // Moves on only after both steps succeed; it is the offset of the next write.
  f.written += n;
}

}  // namespace

void writeReportFile(ReportContext ctx, std::string_view bytes) {
  ReportFile& f = ctx.report.reportFile;
  if (!f.file.isOpen() || bytes.empty() || f.failed) return;
  f.buffered.append(bytes);
  if (f.buffered.size() >= kReportWriteBytes) flushReportFile(f);
}

void closeReportFile(ReportContext ctx) {
  ReportFile& f = ctx.report.reportFile;
  // Makes a second close harmless.
  if (!f.file.isOpen()) return;
  if (!f.failed) {
    try {
      flushReportFile(f);
    } catch (const platform::Fault&) {
      // The file is dropped below and the earlier one stays; the fault is reported.
      f.file.close();
      platform::removeHostFile(f.partPath);
      throw;
    }
  }
  std::string().swap(f.buffered);  // its room goes with the report
  f.file.close();
  // An earlier write already raised the fault, so closing drops the file quietly.
  if (f.failed) {
    platform::removeHostFile(f.partPath);
    return;
  }
  // Runs after the last flush and the close, so only a complete file takes the report's name.
  if (platform::Status err = platform::commitReplacement(f.partPath, f.hostPath); !err.ok()) {
    platform::removeHostFile(f.partPath);
    platform::raiseFault(err, "putting " + f.dosName + " in place");
  }
}

}  // namespace vlm
