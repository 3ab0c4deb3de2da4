#include "parallel_run.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>

#include "philox_stream.h"
#include "run_time_error.h"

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

void run_chunk(const PhysicsTables& tables, const BinWork& b, std::int64_t chunk_in_bin,
               std::uint64_t seed, CountResult& out) {
  const std::int64_t first = chunk_in_bin * PHOTONS_PER_CHUNK;
  const std::int64_t end = std::min(b.photons, first + PHOTONS_PER_CHUNK);
  for (std::int64_t n = first; n < end; ++n) {
    PhiloxStream stream = history_stream(seed, b.bin, static_cast<std::uint64_t>(n));
    const std::optional<PhotonState> exit = follow_photon(stream, tables, b.start);
    if (!exit) continue;
    const std::optional<ExitPixel> pixel = exit_pixel(tables.geometry, *exit);
    if (!pixel) continue;
    const std::int64_t units = energy_units(exit->energy);
    score_units(out.tally, *pixel, exit->image_kind, units);
    add_to_batches(out.batches, n, exit->image_kind, *pixel, units);
  }
}

}  // namespace

CountResult run_parallel(const PhysicsTables& tables, const std::vector<BinWork>& bins,
                         const ParallelPlan& plan,
                         const std::function<void(const BinWork&)>& on_bin) {
  const std::vector<std::int64_t> first = first_chunks(bins);
  const std::int64_t rank = plan.cluster.rank;
  const std::int64_t ranks = plan.cluster.ranks;
  // This process's chunks are rank, rank + ranks, ...: `own` of them.
  const std::int64_t own = first.back() > rank ? (first.back() - rank + ranks - 1) / ranks : 0;
  std::atomic<std::int64_t> next{0};
  std::atomic<std::size_t> started{0};  // bins this process has begun: a prefix of `bins`
  std::vector<CountResult> results(plan.threads);

  auto work = [&](int w, const std::function<void(std::size_t)>& between_chunks) {
    CountResult& out = results[w];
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
      run_chunk(tables, bins[bin], chunk - first[bin], plan.seed, out);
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

  CountResult total = std::move(results[0]);
  for (int w = 1; w < plan.threads; ++w) {
    for (std::size_t i = 0; i < total.tally.counts.size(); ++i) {
      total.tally.counts[i] += results[w].tally.counts[i];
    }
    add_batch_sums(total.batches, results[w].batches);
  }
  return total;
}

void sum_counts_to_rank_zero(const Cluster& cluster, CountResult& result) {
  if (cluster.ranks == 1) return;
  std::vector<std::int64_t> values = result.tally.counts;
  values.insert(values.end(), result.batches.sums.begin(), result.batches.sums.end());
  sum_to_rank_zero(cluster, values);
  const auto split = values.begin() + static_cast<std::ptrdiff_t>(result.tally.counts.size());
  std::copy(values.begin(), split, result.tally.counts.begin());
  std::copy(split, values.end(), result.batches.sums.begin());
}

}  // namespace lumora
