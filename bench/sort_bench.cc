// Times the two-level sort of a catalog against sort(1) ordering the same keys.
//
// For each size (100,000 and 1,000,000 entries unless sizes are given on the command line)
// a catalog is made with two lines of random texts (a 3-letter group with many equal keys
// and a 20-letter name); the sort runs on both levels as from the sort menu, and the same
// keys go through `LC_ALL=C sort -s` on the group then the name. Printed: both times, their
// ratio and the peak memory of the sort.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "catalog/files/open_catalog.h"
#include "frame/state/app.h"
#include "index/sort/sort_module.h"
#include "index/test_catalog.h"
#include "platform/headless/headless_platform.h"

namespace {

using vlm::bench::Clock;
using vlm::bench::peakKb;
using vlm::bench::resetPeak;
using vlm::bench::seconds;

std::string randomText(std::mt19937_64& rng, size_t n, int alphabet) {
  const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string t(n, ' ');
  for (char& c : t) c = letters[rng() % static_cast<unsigned>(alphabet)];
  return t;
}

double sortToolSeconds(const std::string& folder, const std::vector<std::string>& group,
                       const std::vector<std::string>& name) {
  std::string in = folder + "/keys.txt";
  {
    std::ofstream out(in);
    for (size_t i = 0; i < group.size(); ++i) out << group[i] << '\t' << name[i] << '\n';
  }
  std::string cmd =
      "LC_ALL=C sort -s -t '\t' -k1,1 -k2,2 '" + in + "' > '" + folder + "/sorted.txt'";
  Clock::time_point start = Clock::now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<int32_t>(std::atol(argv[i])));
  if (sizes.empty()) sizes = {100000, 1000000};
  std::printf("%10s %10s %10s %8s %10s\n", "entries", "sort s", "sort(1) s", "ratio", "peak MB");
  for (int32_t n : sizes) {
    vlm::platform::HeadlessPlatform machine;
    std::mt19937_64 rng(static_cast<unsigned>(n));
    std::vector<std::string> group, name;
    group.reserve(static_cast<size_t>(n));
    name.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      group.push_back(randomText(rng, 3, 8));
      name.push_back(randomText(rng, 20, 52));
    }
    vlm::TestCatalog shape;
    shape.lines = {{"GROUP", 2, 3}, {"NAME", 3, 20}};
    shape.entryCount = n;
    shape.text = [&](int32_t e, int line) {
      return line == 1 ? group[static_cast<size_t>(e - 1)] : name[static_cast<size_t>(e - 1)];
    };
    if (vlm::writeTestCatalog(machine.path("CATALOG.SET"), machine.path("CATALOG.DAT"), shape)) {
      std::printf("could not write the catalog\n");
      return 1;
    }
    double tool = sortToolSeconds(machine.folder(), group, name);
    std::vector<std::string>().swap(group);
    std::vector<std::string>().swap(name);

    vlm::App app(machine.platform);
    vlm::readCatalog(app.catalogFiles, machine.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
    resetPeak();
    Clock::time_point start = Clock::now();
    std::vector<int> levels =
        std::getenv("SORT_ONE_LEVEL") ? std::vector<int>{2} : std::vector<int>{1, 2};
    vlm::SortOutcome r = vlm::sortCatalog(app, levels, true);
    double ours = seconds(start);
    long peak = peakKb();
    if (r != vlm::SortOutcome::kDone) {
      std::printf("the sort failed\n");
      return 1;
    }
    std::printf("%10d %10.3f %10.3f %8.2f %10.1f\n", n, ours, tool, tool > 0 ? ours / tool : 0.0,
                peak > 0 ? peak / 1024.0 : -1.0);
  }
  return 0;
}
