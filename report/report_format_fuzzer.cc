// Reads arbitrary bytes as a report format file. The first 22 bytes give the catalog the
// format is read for (the lengths of lines 1-21, 0-64, and the titles flag kept from before);
// the rest is the STANDARD.FMT file. The loaded layout must lie within every limit, the file
// must be left as it was, and the designer must draw it without touching anything outside
// the screen.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "report/report_designer.h"
#include "report/report_format_file.h"

namespace {

constexpr size_t kCatalogBytes = 22;

vlm::platform::HeadlessPlatform& machine() {
  static vlm::platform::HeadlessPlatform rig;
  return rig;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kCatalogBytes) return 0;
  vlm::platform::HeadlessPlatform& rig = machine();
  std::string file(reinterpret_cast<const char*>(data + kCatalogBytes), size - kCatalogBytes);
  rig.writeFile("STANDARD.FMT", file);

  static vlm::App app(rig.platform);
  app.catalog = vlm::CatalogDescription{};
  app.reportLayout = vlm::ReportLayout{};
  vlm::CatalogDescription& c = app.catalog;
  for (int i = 1; i <= vlm::kLineCount; ++i) {
    c.lineLength[static_cast<size_t>(i)] = data[i - 1] % (vlm::kMaxLineLength + 1);
    c.lineTitle[static_cast<size_t>(i)] = "LINE TITLE    ";
  }
  c.lineTitle[vlm::kEntryNumberItem] = std::string(vlm::kEntryNumberTitle);
  app.reportLayout.titlesOn = static_cast<int16_t>(data[21] & 1);

  vlm::loadReportFormat(app);
  const vlm::ReportLayout& l = app.reportLayout;
  check(l.reportLength >= 1 && l.reportLength <= vlm::kMaxStoredReportLength);
  check(l.titlesOn == 0 || l.titlesOn == 1);
  for (int i = 1; i <= vlm::kReportItems; ++i) {
    auto k = static_cast<size_t>(i);
    check(l.itemWidth[k] >= 1 && l.itemWidth[k] <= vlm::widestItem(i, l.titlesOn, c));
    if (l.itemRow[k] == 0) {
      check(l.itemColumn[k] == 0);
    } else {
      check(vlm::liesInBlock(l, i));
    }
  }
  check(rig.readFile("STANDARD.FMT") == file);

  // The designer's screen for the layout; it ends at once for want of keys.
  try {
    vlm::reportFormatDesigner(app);
  } catch (const vlm::platform::ScriptExhausted&) {
  }
  check(rig.readFile("STANDARD.FMT") == file);
  return 0;
}
