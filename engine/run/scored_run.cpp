/*
 * Runs the simulation in the chosen mode: the exact mode drives a float scorer through run_exact,
 * while the parallel and forced modes hand an integer-tally scorer to run_in_parallel, which
 * splits photons over threads and processes and sums tallies onto rank 0. With a precision target,
 * photons run in the rounds of target_rounds and rank 0 judges each round; its stop decision is
 * broadcast so every process leaves the loop after the same round.
 */
#include "run/scored_run.h"

#include <cmath>

#include "run/exact_run.h"
#include "run/parallel_run.h"
#include "scoring/analog_scorers.h"
#include "scoring/forced_scorer.h"

namespace lumora {

namespace {

std::int64_t photons_of(const std::vector<BinWork>& bins) {
  std::int64_t photons = 0;
  for (const BinWork& b : bins) photons += b.photons;
  return photons;
}

template <MergingScorer S>
std::optional<RunOutcome> run_in_parallel(const PhysicsTables& tables,
                                          const std::vector<BinWork>& bins,
                                          const EngineOptions& options, const Cluster& cluster,
                                          const S& empty, const RunProgress& progress) {
  const ParallelPlan plan{options.seed, options.threads, cluster};
  if (!options.target_rse) {
    S scorer = run_parallel(tables, bins, plan, empty, progress.on_bin);
    scorer.reduce(cluster);
    if (cluster.rank != 0) return std::nullopt;
    return RunOutcome{scorer.finish(bins), photons_of(bins), std::nullopt};
  }
  TargetOutcome outcome{.target = *options.target_rse};
  std::vector<BinWork> run = bins;  // the photons run so far, per bin
  for (BinWork& b : run) b.photons = 0;
  const std::int64_t total = photons_of(bins);
  std::int64_t done = 0;
  S own = empty;  // this process's photons
  S all = empty;  // on rank 0, those of all processes
  for (const std::vector<BinWork>& round : target_rounds(bins)) {
    own.merge(run_parallel(tables, round, plan, empty, {}));
    // Each round lists the bins in the order of bins, so first + photons is where bin i has got
    // to, and finish sees only the photons actually run.
    for (std::size_t i = 0; i < round.size(); ++i)
      run[i].photons = round[i].first + round[i].photons;
    done += photons_of(round);
    // The reduction goes into a copy: reducing own in place would leave the other ranks' photons
    // in rank 0's own tally, and the next round's reduction would add them again.
    all = own;
    all.reduce(cluster);
    bool reached = false;
    if (cluster.rank == 0) {
      outcome.error = all.central_scatter().relative_standard_error;
      // A zero central scattered sum has no error, so it never counts as reached.
      reached = outcome.error && *outcome.error <= outcome.target;
      if (progress.on_round) progress.on_round(done, total, outcome.error);
    }
    outcome.reached = broadcast_from_rank_zero(cluster, reached ? "1" : "0") == "1";
    if (outcome.reached) break;
  }
  if (cluster.rank != 0) return std::nullopt;
  return RunOutcome{all.finish(run), done, outcome};
}

}  // namespace

std::vector<std::vector<BinWork>> target_rounds(const std::vector<BinWork>& bins) {
  std::vector<std::vector<BinWork>> rounds;
  std::vector<std::int64_t> done(bins.size(), 0);
  // Fractions grow by 1.25 from 1/64; the first at or above 1 comes after 19 steps, so there are
  // at most 20 rounds.
  for (double fraction = 1.0 / 64;; fraction *= 1.25) {
    const bool last = fraction >= 1;
    std::vector<BinWork> round = bins;
    for (std::size_t i = 0; i < bins.size(); ++i) {
      // For a bin of 1000 photons, round 0 ends at ceil(1000 / 64 / 20) = 1 batch, i.e. photon 20;
      // round 1 (1000 x 5/256 / 20 = 0.98) also ends at 20 and adds nothing there.
      const auto whole_batches = static_cast<std::int64_t>(
          std::ceil(static_cast<double>(bins[i].photons) * fraction / BATCHES));
      const std::int64_t end =
          last ? bins[i].photons : std::min(bins[i].photons, whole_batches * BATCHES);
      round[i].first = done[i];
      round[i].photons = end - done[i];
      done[i] = end;
    }
    // A round that adds no photon in any bin is dropped rather than run.
    if (photons_of(round) > 0) rounds.push_back(std::move(round));
    if (last) return rounds;
  }
}

std::optional<RunOutcome> run_scored(const PhysicsTables& tables, const std::vector<BinWork>& bins,
                                     const EngineOptions& options, const Cluster& cluster,
                                     const RunProgress& progress) {
  switch (options.mode) {
    case RunMode::Exact: {
      // Batch images only for a run with options, which writes them.
      FloatAnalogScorer scorer{.geometry = tables.geometry};
      // Without options the batch tally stays empty, and finish gives empty batch images.
      if (options.any()) scorer.batches.emplace();
      run_exact(tables, bins, scorer, progress.on_bin);
      return RunOutcome{scorer.finish(bins), photons_of(bins), std::nullopt};
    }
    case RunMode::Parallel:
      return run_in_parallel(
          tables, bins, options, cluster,
          CountAnalogScorer{
              .geometry = tables.geometry,
              .detector = tables.detector.energy_fluence() ? nullptr : &tables.detector},
          progress);
    case RunMode::Forced: {
      // forced lives in this block, which outlasts the run that the scorer's pointer to it serves.
      const ForcedTables forced = make_forced_tables(tables);
      return run_in_parallel(tables, bins, options, cluster,
                             ForcedScorer{.tables = &tables, .forced = &forced}, progress);
    }
  }
  return std::nullopt;
}

}  // namespace lumora
