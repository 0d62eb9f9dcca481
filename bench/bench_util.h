// What the benchmarks share: wall-clock timing and the peak resident memory of the process.
#ifndef VLM_BENCH_BENCH_UTIL_H_
#define VLM_BENCH_BENCH_UTIL_H_

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace vlm::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Peak resident memory in kB since the last reset (Linux /proc), or -1.
inline long peakKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Resident memory in kB now (Linux /proc), or -1.
inline long residentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Wall-clock seconds a shell command takes as a whole process, or -1 when it fails.
inline double commandSeconds(const std::string& command) {
  Clock::time_point start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return seconds(start);
}

// Starts the peak-memory count afresh.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace vlm::bench

#endif  // VLM_BENCH_BENCH_UTIL_H_
