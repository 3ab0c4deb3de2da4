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
  return scorer.finish();
}

}  // namespace

std::optional<ScoredImages> run_scored(const PhysicsTables& tables,
                                       const std::vector<BinWork>& bins,
                                       const EngineOptions& options, const Cluster& cluster,
                                       const std::function<void(const BinWork&)>& on_bin) {
  switch (options.mode) {
    case RunMode::Exact: {
      // Batch sums only for Result.json, which a run without options does not write.
      FloatAnalogScorer scorer{.geometry = tables.geometry, .with_batches = options.any()};
      run_exact(tables, bins, scorer, on_bin);
      return scorer.finish();
    }
    case RunMode::Parallel:
      return run_in_parallel(tables, bins, options, cluster,
                             CountAnalogScorer{.geometry = tables.geometry}, on_bin);
    case RunMode::Forced: {
      const ForcedTables forced = make_forced_tables(tables);
      return run_in_parallel(tables, bins, options, cluster,
                             ForcedScorer{.tables = &tables, .forced = &forced, .bins = &bins},
                             on_bin);
    }
  }
  return std::nullopt;
}

}  // namespace lumora
