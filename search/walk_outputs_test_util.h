// A stand-in for where the walks' entries go, for the tests: each part given a function
// does what it says; a part left empty does what no output does.
#ifndef VLM_SEARCH_WALK_OUTPUTS_TEST_UTIL_H_
#define VLM_SEARCH_WALK_OUTPUTS_TEST_UTIL_H_

#include <functional>

#include "search/walk_outputs.h"

namespace vlm::testing {

struct FakeWalkOutputs : WalkOutputs {
  std::function<bool(ReportWalk)> start;
  std::function<void()> entry;
  std::function<void()> finish;
  std::function<bool()> startTable;
  std::function<bool()> writeTable;
  std::function<void()> finishTable;
  std::function<void()> open;
  std::function<bool(int32_t)> add;
  std::function<Next()> list;
  std::function<void()> end;
  std::function<void()> show;
  std::function<void()> clear;

  bool startReport(ReportWalk walk) override { return !start || start(walk); }
  void outputEntry() override {
    if (entry) entry();
  }
  void finishReport() override {
    if (finish) finish();
  }
  bool startDbaseTable() override { return !startTable || startTable(); }
  bool writeDbaseEntry() override { return !writeTable || writeTable(); }
  void finishDbaseTable() override {
    if (finishTable) finishTable();
  }
  void openQuickView() override {
    if (open) open();
  }
  bool addToQuickView(int32_t r) override { return !add || add(r); }
  std::optional<Next> showQuickViewList() override {
    if (list) return list();
    return std::nullopt;
  }
  void endQuickView() override {
    if (end) end();
  }
  void showTotals() override {
    if (show) show();
  }
  bool clearTotals() override {
    if (clear) clear();
    return static_cast<bool>(clear);
  }
};

}  // namespace vlm::testing

#endif  // VLM_SEARCH_WALK_OUTPUTS_TEST_UTIL_H_
