// Side-by-side lines for the benchmark programs. A program registers its
// comparisons (ours against a peer or a floor, by benchmark name) and the
// byte counts it wants shown, then runs through RunAndCompare, which prints
// after the usual console table:
//
//   size <name> bytes=<n>
//   compare <name> ours=<ms> peer=<ms> ratio=<ours/peer>
//
// Times are the median over repetitions (--benchmark_repetitions) of the
// wall-clock time per iteration in milliseconds; bench/run repeats whole
// programs as well and takes the median of these lines.
//
//   bench::Compare("png_encode_vs_libpng6", "encode/ours", "encode/libpng6");
//   bench::ShowSize("png_ours", "encode/ours", "bytes");
//   int main(int argc, char** argv) { return bench::RunAndCompare(argc, argv); }
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Comparison {
  std::string name, ours, peer;
};
struct SizeLine {
  std::string name, benchmark, counter;
};

inline std::vector<Comparison>& Comparisons() {
  static std::vector<Comparison> list;
  return list;
}
inline std::vector<SizeLine>& SizeLines() {
  static std::vector<SizeLine> list;
  return list;
}

// Prints "compare <name>" from the benchmarks named `ours` and `peer`.
inline void Compare(std::string name, std::string ours, std::string peer) {
  Comparisons().push_back({std::move(name), std::move(ours), std::move(peer)});
}

// Prints "size <name> bytes=<counter>" from the benchmark named `benchmark`.
inline void ShowSize(std::string name, std::string benchmark, std::string counter = "bytes") {
  SizeLines().push_back({std::move(name), std::move(benchmark), std::move(counter)});
}

// The console table as usual, plus every repetition's time and counters by
// benchmark name (without the repetition suffix).
class CompareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
      const std::string name = run.run_name.str();
      ms_[name].push_back(run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations));
      for (const auto& [key, counter] : run.counters) counters_[name][key] = counter.value;
    }
  }

  void PrintLines() const {
    for (const SizeLine& s : SizeLines()) {
      const auto b = counters_.find(s.benchmark);
      if (b == counters_.end()) continue;
      const auto c = b->second.find(s.counter);
      if (c != b->second.end()) std::printf("size %s bytes=%.0f\n", s.name.c_str(), c->second);
    }
    for (const Comparison& c : Comparisons()) {
      const double ours = Median(c.ours), peer = Median(c.peer);
      if (ours < 0 || peer <= 0) {
        std::printf("compare %s missing (%s or %s did not run)\n", c.name.c_str(), c.ours.c_str(), c.peer.c_str());
        continue;
      }
      std::printf("compare %s ours=%.4f peer=%.4f ratio=%.3f\n", c.name.c_str(), ours, peer, ours / peer);
    }
    std::fflush(stdout);
  }

 private:
  double Median(const std::string& name) const {
    const auto it = ms_.find(name);
    if (it == ms_.end() || it->second.empty()) return -1;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  std::map<std::string, std::vector<double>> ms_;
  std::map<std::string, std::map<std::string, double>> counters_;
};

// Initialises Google Benchmark, runs the selected benchmarks and prints the
// size and compare lines. Returns the exit code for main.
inline int RunAndCompare(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CompareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintLines();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
