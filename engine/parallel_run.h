#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "batch_sums.h"
#include "cluster.h"
#include "count_tally.h"
#include "transport.h"

namespace lumora {

// One energy bin of the run: its number, what its photons start with and how
// many there are.
struct BinWork {
  int bin = 0;
  BinStart start;
  std::int64_t photons = 0;
};

// The reproducible parallel mode. Photon n of bin b draws from its own Philox
// stream, history_stream(seed, b, n), and scores exact integers, so the
// images do not depend on how the photons are split: the same seed gives the
// same counts for any number of threads and processes, and any scheduling.
//
// The photons of every bin are cut into chunks of PHOTONS_PER_CHUNK; chunk c
// of the run (counting through the bins in order) belongs to process
// c mod ranks, and within a process `threads` workers take its chunks one
// after another as each becomes free (the calling thread is worker 0).
constexpr std::int64_t PHOTONS_PER_CHUNK = 4096;

struct ParallelPlan {
  std::uint64_t seed = 1;
  int threads = 1;
  Cluster cluster;
};

struct CountResult {
  CountTally tally;
  BatchSums batches;
};

// Runs this process's share of the bins. `on_bin` (if set) is called on the
// calling thread, once for every bin and in bin order, as this process starts
// on it (or at the end for a bin it had no chunk of). Returns this process's
// counts; sum_counts_to_rank_zero adds those of all processes.
CountResult run_parallel(const PhysicsTables& tables, const std::vector<BinWork>& bins,
                         const ParallelPlan& plan,
                         const std::function<void(const BinWork&)>& on_bin);

// Rank 0's result becomes the sum over all processes.
void sum_counts_to_rank_zero(const Cluster& cluster, CountResult& result);

}  // namespace lumora
