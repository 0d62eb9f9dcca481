// What loading and saving the report format works with: the files, the catalog description
// (its line table and the format's name) and the report layout.
#ifndef VLM_REPORT_REPORT_FORMAT_CONTEXT_H_
#define VLM_REPORT_REPORT_FORMAT_CONTEXT_H_

#include "catalog/files/catalog_description.h"
#include "frame/state/report_layout.h"
#include "platform/platform.h"

namespace vlm {

struct ReportFormatContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  ReportFormatContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform), catalog(whole.catalog), reportLayout(whole.reportLayout) {}

  platform::Platform& platform;
  CatalogDescription& catalog;
  ReportLayout& reportLayout;
};

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_FORMAT_CONTEXT_H_
