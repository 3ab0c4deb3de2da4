#include "run/scored_run.h"

#include "run/exact_run.h"
#include "run/parallel_run.h"
#include "scoring/analog_scorers.h"
#include "scoring/forced_scorer.h"

namespace lumora {

namespace {

template <MergingScorer S>
std::optional<ScoredImages> run_in_parallel(const PhysicsTables& tables,
                                            const std::vector<BinWork>& bins,
                                            const EngineOptions& options, const Cluster& cluster,
                                            const S& empty,
                                            const std::function<void(const BinWork&)>& on_bin) {
  S scorer = run_parallel(tables, bins, {options.seed, options.threads, cluster}, empty, on_bin);
  scorer.reduce(cluster);
  if (cluster.rank != 0) return std::nullopt;
  return scorer.finish(bins);
}

}  // namespace

std::optional<ScoredImages> run_scored(const PhysicsTables& tables,
                                       const std::vector<BinWork>& bins,
                                       const EngineOptions& options, const Cluster& cluster,
                                       const std::function<void(const BinWork&)>& on_bin) {
  switch (options.mode) {
    case RunMode::Exact: {
      // Batch images only for a run with options, which writes them.
      FloatAnalogScorer scorer{.geometry = tables.geometry};
      if (options.any()) scorer.batches.emplace();
      run_exact(tables, bins, scorer, on_bin);
      return scorer.finish(bins);
    }
    case RunMode::Parallel:
      return run_in_parallel(tables, bins, options, cluster,
                             CountAnalogScorer{.geometry = tables.geometry}, on_bin);
    case RunMode::Forced: {
      const ForcedTables forced = make_forced_tables(tables);
      return run_in_parallel(tables, bins, options, cluster,
                             ForcedScorer{.tables = &tables, .forced = &forced}, on_bin);
    }
  }
  return std::nullopt;
}

}  // namespace lumora
