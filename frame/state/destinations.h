// Where the searches, listings and reports send their entries (outputDestination). One
// descriptor per destination holds what the program keeps about it: its label, its place
// on the chooser, whether a search to it runs on its own, the sink the walks hand its
// entries to, how a report to it is laid out and what F2 and going to an entry do with it.
// Adding a destination is one descriptor, and one sink when none of the kinds below fits.
// The walk a report belongs to is named here too.
#ifndef VLM_FRAME_STATE_DESTINATIONS_H_
#define VLM_FRAME_STATE_DESTINATIONS_H_

#include <cstdint>
#include <iterator>
#include <limits>

namespace vlm {

enum Destination : int16_t {
  kToMonitor = 1,
  kToPrinterContinuous = 2,
  kToPrinterSheets = 3,
  kToFile = 4,  // an ASCII (document) file
  kToDbase = 5,
  kToQuickView = 6,
  kToLabels = 7,
};

// What a walk hands the entries it passes to (search/walk_output.cc holds one sink each).
enum class OutputSink {
  kShown,       // the monitor: the walk waits on each entry it shows
  kReport,      // the report output, whose totals and page end close the walk
  kLabels,      // the report output, with nothing to close
  kDbaseTable,  // a dBase table, closed when the walk ends
  kQuickView,   // the quick view list, shown when the walk ends
};

// How the report output lays out a report to it (none: the walks do not report to it).
enum class ReportForm {
  kNone,
  kContinuousPaper,  // the printer: totals at the end, a form feed per page
  kSingleSheets,     // the printer, waiting for a new sheet at each page end
  kDocumentFile,     // an ASCII file named before the report starts
  kLabels,           // the printer, blocks only: no title, headings or totals
};

// The walk a report belongs to: it decides what the report asks for and prints first.
enum class ReportWalk {
  kSearch,        // sequential, index and global search
  kEntryRange,    // listing by entry numbers
  kAlphabetical,  // alphabetical listing
};

struct DestinationDescriptor {
  Destination code;
  const char* label;   // 10 characters: the Reports menu and row 2 while a search runs
  const char* choice;  // its text on the chooser, after its "[ ]"
  int chooserRow;      // where its "[ ]" stands on the chooser
  int chooserColumn;
  // A left click on the chooser's row at a pixel column from..to takes it.
  int clickFromX;
  int clickToX;
  bool slicedInSearches;  // a search to it advances a slice per pass of the key loop
  OutputSink sink;
  ReportForm report;
  bool mainF2BrowsesList;   // F2 on the main screen opens the quick view's list browser
  bool monitorOnGoToEntry;  // going to an entry by its number sets the monitor instead
};

inline constexpr int kLeftOfChooser = std::numeric_limits<int>::min();
inline constexpr int kRightOfChooser = std::numeric_limits<int>::max();

// In the order of their codes, which is the chooser's TAB order.
inline constexpr DestinationDescriptor kDestinations[] = {
    {kToMonitor, " MONITOR  ", "Monitor", 8, 10, kLeftOfChooser, 299, false, OutputSink::kShown,
     ReportForm::kNone, false, false},
    {kToPrinterContinuous, "PRINTER -C", "Printer - Continuous Paper", 9, 10, kLeftOfChooser, 299,
     true, OutputSink::kReport, ReportForm::kContinuousPaper, false, false},
    {kToPrinterSheets, "PRINTER -S", "Printer - Single Sht. Feed", 10, 10, kLeftOfChooser, 299,
     true, OutputSink::kReport, ReportForm::kSingleSheets, false, false},
    {kToFile, "ASCII File", "ASCII (document) file", 11, 10, kLeftOfChooser, 299, true,
     OutputSink::kReport, ReportForm::kDocumentFile, false, false},
    {kToDbase, "dBase File", "DBase File", 8, 46, 351, kRightOfChooser, true,
     OutputSink::kDbaseTable, ReportForm::kNone, false, false},
    {kToQuickView, "QUICK VIEW", "Quick View", 9, 46, 351, kRightOfChooser, true,
     OutputSink::kQuickView, ReportForm::kNone, false, false},
    {kToLabels, " LABELS   ", "Labels", 10, 46, 351, kRightOfChooser, false, OutputSink::kLabels,
     ReportForm::kLabels, true, true},
};
inline constexpr int kDestinationCount = static_cast<int>(std::size(kDestinations));

// The descriptor of a destination code; nullptr for an unknown code.
constexpr const DestinationDescriptor* destinationOf(int destination) {
  for (const DestinationDescriptor& d : kDestinations) {
    if (d.code == destination) return &d;
  }
  return nullptr;
}

// The label of a destination (" MONITOR  " for the monitor); "" for an unknown code.
constexpr const char* destinationLabel(int destination) {
  const DestinationDescriptor* d = destinationOf(destination);
  return d != nullptr ? d->label : "";
}

// True when a walk to it shows each entry it passes and waits on it (the monitor); false
// for an unknown code.
constexpr bool showsEachEntry(int destination) {
  const DestinationDescriptor* d = destinationOf(destination);
  return d != nullptr && d->sink == OutputSink::kShown;
}

// True when a walk to it gathers its entries in the quick view's list instead of showing
// them; false for an unknown code.
constexpr bool gathersInQuickView(int destination) {
  const DestinationDescriptor* d = destinationOf(destination);
  return d != nullptr && d->sink == OutputSink::kQuickView;
}

// True when F2 on the main screen opens the quick view's list browser while it is chosen
// (whether or not a list was gathered); false for an unknown code.
constexpr bool browsesListOnF2(int destination) {
  const DestinationDescriptor* d = destinationOf(destination);
  return d != nullptr && d->mainF2BrowsesList;
}

// True when going to an entry by its number sets the monitor in its place; false for an
// unknown code.
constexpr bool givesWayOnGoToEntry(int destination) {
  const DestinationDescriptor* d = destinationOf(destination);
  return d != nullptr && d->monitorOnGoToEntry;
}

// How a report to it is laid out; none for an unknown code.
constexpr ReportForm reportFormOf(int destination) {
  const DestinationDescriptor* d = destinationOf(destination);
  return d != nullptr ? d->report : ReportForm::kNone;
}

}  // namespace vlm

#endif  // VLM_FRAME_STATE_DESTINATIONS_H_
