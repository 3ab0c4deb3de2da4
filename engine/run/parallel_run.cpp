#include "run/parallel_run.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>

#include "run/run_time_error.h"

namespace lumora {

namespace {

// Where the chunks of each bin begin in the run's numbering of chunks.
std::vector<std::int64_t> first_chunks(const std::vector<BinWork>& bins) {
  std::vector<std::int64_t> first = {0};
  for (const BinWork& b : bins) {
    first.push_back(first.back() + (b.photons + PHOTONS_PER_CHUNK - 1) / PHOTONS_PER_CHUNK);
  }
  return first;
}

}  // namespace

void share_out_chunks(const std::vector<BinWork>& bins, const ParallelPlan& plan,
                      const RunPhotons& run_photons,
                      const std::function<void(const BinWork&)>& on_bin) {
  const std::vector<std::int64_t> first = first_chunks(bins);
  const std::int64_t rank = plan.cluster.rank;
  const std::int64_t ranks = plan.cluster.ranks;
  // This process's chunks are rank, rank + ranks, ...: `own` of them.
  const std::int64_t own = first.back() > rank ? (first.back() - rank + ranks - 1) / ranks : 0;
  std::atomic<std::int64_t> next{0};
  std::atomic<std::size_t> started{0};  // bins this process has begun: a prefix of `bins`
  auto work = [&](int w, const std::function<void(std::size_t)>& between_chunks) {
    for (;;) {
      const std::int64_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= own) return;
      const std::int64_t chunk = rank + i * ranks;
      const auto bin = static_cast<std::size_t>(
          std::upper_bound(first.begin(), first.end(), chunk) - first.begin() - 1);
      std::size_t seen = started.load(std::memory_order_relaxed);
      while (seen < bin + 1 && !started.compare_exchange_weak(seen, bin + 1)) {
      }
      if (between_chunks) between_chunks(bin + 1);
      const BinWork& b = bins[bin];
      const std::int64_t begin = (chunk - first[bin]) * PHOTONS_PER_CHUNK;
      run_photons(w, b, b.first + begin, b.first + std::min(b.photons, begin + PHOTONS_PER_CHUNK));
    }
  };

  std::size_t shown = 0;
  auto show_up_to = [&](std::size_t count) {
    for (; shown < count; ++shown) on_bin(bins[shown]);
  };
  {
    // Threads already started finish their work and are joined when `threads`
    // goes out of scope, also when a later one cannot be started.
    std::vector<std::jthread> threads;
    for (int w = 1; w < plan.threads; ++w) {
      try {
        threads.emplace_back(work, w, nullptr);
      } catch (const std::system_error& e) {
        throw RunTimeError("starting worker thread " + std::to_string(w) + ": " + e.what());
      }
    }
    std::function<void(std::size_t)> progress;
    if (on_bin) {
      progress = [&](std::size_t own_bins) {
        show_up_to(std::max(own_bins, started.load(std::memory_order_relaxed)));
      };
    }
    work(0, progress);
  }
  if (on_bin) show_up_to(bins.size());
}

}  // namespace lumora
