// The manual printer: what reaches the printer for forms and manuals of every length, ESC
// at the prompt and in the middle, and the error screen with its retry.
#include "manual/manual_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "frame/toolbox/toolbox.h"
#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

// A console that runs a callback once when the program waits with nothing left to give.
class WaitingConsole : public platform::HeadlessConsole {
 public:
  void pump(int maxTicks) override {
    if (maxTicks < 0 && scriptEmpty() && onWait) {
      std::function<void()> f = std::move(onWait);
      onWait = nullptr;
      f();
    }
    HeadlessConsole::pump(maxTicks);
  }
  std::function<void()> onWait;
};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string numberedLines(const std::string& stem, int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += stem + " " + std::to_string(i) + "\r\n";
  return text;
}

class ManualPrinterTest : public ::testing::Test {
 protected:
  ManualOutcome run() { return runManualPrinter(tb, rig.printer); }
  std::string printed() const { return rig.printer.output; }

  platform::HeadlessPlatform rig;
  WaitingConsole console;
  platform::Platform machine{console, rig.files, rig.printer, rig.commands};
  Toolbox tb{machine};
};

TEST_F(ManualPrinterTest, EscAtTheFirstPromptPrintsNothing) {
  rig.writeFile("ORDER.FRM", numberedLines("form", 3));
  rig.writeFile("VLM.DOC", numberedLines("manual", 3));
  console.key("\x1b");
  EXPECT_EQ(run(), ManualOutcome::kStopped);
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(tb.readScreenText(12, 1, 43), "Push any key to print manual, ESC to exit: ");
}

TEST_F(ManualPrinterTest, PrintsTheFormAFormFeedAndTheWholeManual) {
  struct Case {
    int formLines, manualLines, formPrinted;
  } cases[] = {
      {3, 100, 3},     // a short manual ends with its last line
      {80, 3600, 80},  // longer than all the batches' counters but the last
      {95, 10, 80},    // the form is cut after 80 lines
  };
  for (const Case& c : cases) {
    rig.printer.output.clear();
    rig.printer.jobStart = 0;
    rig.writeFile("ORDER.FRM", numberedLines("form", c.formLines));
    rig.writeFile("VLM.DOC", numberedLines("manual", c.manualLines));
    console.key(" ");
    EXPECT_EQ(run(), ManualOutcome::kComplete) << c.manualLines;
    EXPECT_EQ(printed(), numberedLines("form", c.formPrinted) + "\f\r\n" +
                             numberedLines("manual", c.manualLines))
        << c.formLines << " / " << c.manualLines;
    EXPECT_EQ(tb.readScreenText(25, 1, 28), "Manual printing is complete.");
  }
  EXPECT_EQ(rig.printer.jobs, 3) << "one job per run";
}

// The pages a run prints, read from what reached the printer: each form feed ends a page,
// and a page of continuous paper holds 66 lines.
int pagesPrinted(const std::string& out) {
  int pages = 0;
  size_t start = 0;
  for (;;) {
    size_t ff = out.find('\f', start);
    std::string part = out.substr(start, ff == std::string::npos ? std::string::npos : ff - start);
    int lines = 0;
    for (size_t p = part.find("\r\n"); p != std::string::npos; p = part.find("\r\n", p + 2)) {
      ++lines;
    }
    pages += std::max(1, (lines + 65) / 66);
    if (ff == std::string::npos) return pages;
    start = ff + 1;
  }
}

// The shipped text files are DOS text: every line ends with CR LF, as they are printed and
// as COPY VLM.DOC LPT1: sends them.
TEST(ShippedText, EveryLineEndsWithCrLf) {
  for (const char* name : {"VLM.DOC", "ORDER.FRM", "PELLMONT.HLP"}) {
    std::string text = fileText(std::string(VLM_SOURCE_ROOT) + "/support/" + name);
    ASSERT_FALSE(text.empty()) << name;
    for (size_t p = text.find('\n'); p != std::string::npos; p = text.find('\n', p + 1)) {
      ASSERT_TRUE(p > 0 && text[p - 1] == '\r')
          << name << ": a line ending without CR at byte " << p;
    }
  }
}

TEST_F(ManualPrinterTest, TheOpeningScreenTellsThePagesTheRunPrints) {
  struct Case {
    std::string form, manual;
    const char* says;
  } cases[] = {
      {numberedLines("form", 3), numberedLines("manual", 10), "about 2 pages."},
      {numberedLines("form", 95), numberedLines("manual", 200), "about 6 pages."},
      {"", numberedLines("manual", 65), "about 2 pages."},
      {fileText(std::string(VLM_SOURCE_ROOT) + "/support/ORDER.FRM"),
       fileText(std::string(VLM_SOURCE_ROOT) + "/support/VLM.DOC"), nullptr},
  };
  for (const Case& c : cases) {
    rig.printer.output.clear();
    rig.printer.jobStart = 0;
    rig.writeFile("ORDER.FRM", c.form);
    rig.writeFile("VLM.DOC", c.manual);
    std::string line;
    console.onWait = [&] {
      line = tb.readScreenText(4, 1, 80);
      console.key(" ");
    };
    ASSERT_EQ(run(), ManualOutcome::kComplete);
    int pages = pagesPrinted(printed());
    std::string claim = "about " + std::to_string(pages) + " pages.";
    if (c.says != nullptr) {
      EXPECT_EQ(claim, c.says);
    }
    EXPECT_NE(line.find("This program prints the user manual of the software, " + claim),
              std::string::npos)
        << line;
  }
  // Without a manual to count, no number is given (the run then reports the missing file).
  std::remove(rig.path("VLM.DOC").c_str());
  console.onWait = [&] {
    EXPECT_EQ(tb.readScreenText(4, 1, 52), "This program prints the user manual of the software.");
    console.key("\x1b");
  };
  EXPECT_EQ(run(), ManualOutcome::kStopped);
}

TEST_F(ManualPrinterTest, EscDuringPrintingStopsAtTheNextLine) {
  rig.writeFile("ORDER.FRM", numberedLines("form", 5));
  rig.writeFile("VLM.DOC", numberedLines("manual", 500));
  // The ESC comes once the pause after the form is over: no line of the manual goes out.
  console.key(" ").pause(180).key("\x1b");
  EXPECT_EQ(run(), ManualOutcome::kStopped);
  EXPECT_EQ(printed(), numberedLines("form", 5) + "\f\r\n");
  EXPECT_EQ(rig.printer.jobs, 1) << "what was printed is sent";
}

TEST_F(ManualPrinterTest, ShowsTheInformationPagesInTheColoursOfTheAdapter) {
  rig.writeFile("ORDER.FRM", "");
  rig.writeFile("VLM.DOC", numberedLines("manual", 10));
  console.adapter = 7;
  console.key(" ").pause(180 + 4).key("\x1b");
  run();
  EXPECT_EQ(tb.readScreenText(2, 12, 43), " Kivora (VLM) - Printing The User's Manual ");
  EXPECT_EQ(console.attrAt(2, 12), Toolbox::makeAttribute(14, 4));
  EXPECT_EQ(console.attrAt(6, 10), Toolbox::makeAttribute(15, 1));
  EXPECT_EQ(console.attrAt(16, 20), 0) << "the box's shadow";
  EXPECT_EQ(static_cast<unsigned char>(tb.readScreenText(1, 1, 1)[0]), 219);
}

TEST_F(ManualPrinterTest, AMissingFileShowsTheErrorScreenAndAKeyTriesAgain) {
  rig.writeFile("VLM.DOC", numberedLines("manual", 2));
  console.key(" ");
  console.onWait = [&] {
    EXPECT_EQ(tb.readScreenText(1, 1, 3), " 53");
    EXPECT_EQ(tb.readScreenText(3, 1, 29), "Error in printing the manual.");
    rig.writeFile("ORDER.FRM", numberedLines("form", 2));
    console.key("x");
  };
  EXPECT_EQ(run(), ManualOutcome::kComplete);
  EXPECT_EQ(printed(), numberedLines("form", 2) + "\f\r\n" + numberedLines("manual", 2));
}

TEST_F(ManualPrinterTest, APrinterOutOfPaperRepeatsTheLineAfterTheErrorScreen) {
  rig.writeFile("ORDER.FRM", numberedLines("form", 2));
  rig.writeFile("VLM.DOC", numberedLines("manual", 2));
  rig.printer.failuresLeft = 1;
  // The ENTER is held back until the program waits for it at the error screen.
  console.key(" ").pause(1).key("\r");
  EXPECT_EQ(run(), ManualOutcome::kComplete);
  EXPECT_EQ(printed(), numberedLines("form", 2) + "\f\r\n" + numberedLines("manual", 2));
}

TEST_F(ManualPrinterTest, EscAtTheErrorScreenEndsTheRun) {
  console.key(" ").pause(1).key("\x1b");
  EXPECT_EQ(run(), ManualOutcome::kStopped);
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(tb.readScreenText(15, 1, 43), "Push any key to continue or ESC to exit... ");
}

}  // namespace
}  // namespace vlm
