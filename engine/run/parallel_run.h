#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "random/philox_stream.h"
#include "run/cluster.h"
#include "scoring/scorer.h"
#include "transport/photon_history.h"

namespace lumora {

// The parallel modes' schedule. Photon n of bin b draws from its own Philox
// stream, history_stream(seed, b, n), into a scorer that sums exactly
// (MergingScorer), so the images do not depend on how the photons are split:
// the same seed gives the same sums for any number of threads and processes,
// and any scheduling.
//
// The photons of every bin (from its first) are cut into chunks of
// PHOTONS_PER_CHUNK; chunk c
// of the run (counting through the bins in order) belongs to process
// c mod ranks, and within a process `threads` workers take its chunks one
// after another as each becomes free (the calling thread is worker 0).
constexpr std::int64_t PHOTONS_PER_CHUNK = 4096;

struct ParallelPlan {
  std::uint64_t seed = 1;
  int threads = 1;
  Cluster cluster;
};

// The photons first .. end - 1 of a bin, for worker `worker` to simulate.
using RunPhotons =
    std::function<void(int worker, const BinWork& bin, std::int64_t first, std::int64_t end)>;

// Shares this process's chunks of the bins out over the plan's workers, each
// chunk handed to `run_photons` on the worker's thread. `on_bin` (if set) is
// called on the calling thread, once for every bin and in bin order, as this
// process starts on it (or at the end for a bin it had no chunk of).
void share_out_chunks(const std::vector<BinWork>& bins, const ParallelPlan& plan,
                      const RunPhotons& run_photons,
                      const std::function<void(const BinWork&)>& on_bin);

// Runs this process's share of the bins, each worker into its own copy of
// `empty`, and returns their sum (merge); the scorer's reduce then adds those
// of all processes.
template <MergingScorer S>
S run_parallel(const PhysicsTables& tables, const std::vector<BinWork>& bins,
               const ParallelPlan& plan, const S& empty,
               const std::function<void(const BinWork&)>& on_bin) {
  std::vector<S> workers(static_cast<std::size_t>(plan.threads), empty);
  const RunPhotons run_photons = [&](int worker, const BinWork& b, std::int64_t first,
                                     std::int64_t end) {
    S& scorer = workers[static_cast<std::size_t>(worker)];
    for (std::int64_t n = first; n < end; ++n) {
      PhiloxStream stream = history_stream(plan.seed, b.bin, static_cast<std::uint64_t>(n));
      scorer.begin(n);
      follow_photon(stream, tables, b.start, scorer);
    }
  };
  share_out_chunks(bins, plan, run_photons, on_bin);
  for (std::size_t w = 1; w < workers.size(); ++w) workers[0].merge(workers[w]);
  return std::move(workers[0]);
}

}  // namespace lumora
