// Per-frame figures of a benchmark: the time and the heap allocations of each frame, gathered in
// storage reserved up front so that gathering them allocates nothing while frames run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.h"

namespace bench {

class FrameStats {
 public:
  explicit FrameStats(size_t expectedFrames) {
    micros_.reserve(expectedFrames);
    allocations_.reserve(expectedFrames);
  }

  // Runs one frame and records its wall time and allocations.
  template <class F>
  void Measure(F&& frame) {
    const uint64_t before = Allocations();
    const auto start = std::chrono::steady_clock::now();
    frame();
    const auto end = std::chrono::steady_clock::now();
    const uint64_t made = Allocations() - before;
    micros_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    allocations_.push_back(made);
  }

  size_t frames() const { return micros_.size(); }

  // Counters: frame time (mean, median, 99th percentile, worst), allocations per frame (mean,
  // worst) and the share of frames that allocated at all.
  void Report(benchmark::State& state, const std::string& prefix = "") {
    if (micros_.empty()) return;
    std::vector<double> sorted = micros_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
      size_t i = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
      return sorted[std::min(i, sorted.size() - 1)];
    };
    double sum = 0;
    for (double v : micros_) sum += v;
    uint64_t allocs = 0, worst = 0, allocating = 0;
    for (uint64_t a : allocations_) {
      allocs += a;
      worst = std::max(worst, a);
      if (a > 0) ++allocating;
    }
    const double n = static_cast<double>(micros_.size());
    state.counters[prefix + "frames"] = n;
    state.counters[prefix + "us_mean"] = sum / n;
    state.counters[prefix + "us_p50"] = at(0.5);
    state.counters[prefix + "us_p99"] = at(0.99);
    state.counters[prefix + "us_max"] = sorted.back();
    state.counters[prefix + "allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters[prefix + "allocs_max"] = static_cast<double>(worst);
    state.counters[prefix + "allocating_frames"] = static_cast<double>(allocating) / n;
  }

 private:
  std::vector<double> micros_;
  std::vector<uint64_t> allocations_;
};

}  // namespace bench
