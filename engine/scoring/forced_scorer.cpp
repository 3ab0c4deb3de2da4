#include "scoring/forced_scorer.h"

#include <cmath>

#include "scoring/forced_result.h"
#include "scoring/primary_image.h"

namespace lumora {

void ForcedScorer::scatter(PhiloxStream& gen, const ScatterEvent& event) {
  const ForcedTables& f = *forced;
  const double depth = static_cast<double>(f.geometry.z_max) - event.z;
  if (depth < f.settings.near_exit) return;
  double weight = 1;
  if (f.settings.score_probability < 1) {
    if (next_uniform(gen) >= f.settings.score_probability) return;
    weight = 1 / f.settings.score_probability;
  }
  // Russian roulette on the whole estimate, surviving with the best
  // transmission any scattered photon can have: mu rho never falls with
  // falling energy in the tables' range, so none fares better than one at the
  // incoming energy along the shortest path, exp(-mu(E) rho depth). Deep
  // events, which add little and smoothly, are then scored seldom and with a
  // larger weight; those near the exit face, which make the image's noise,
  // nearly always.
  const double survival = std::exp(-attenuation_at(f, event.energy) * depth);
  if (next_uniform(gen) >= survival) return;
  add_expected_fluence(f, event, weight / survival, batch, tally);
}

void ForcedScorer::exit(const PhotonState& leaving) {
  if (leaving.order == ScatterOrder::Unscattered) return;
  const PhantomGeometry& g = tables->geometry;
  if (!(static_cast<double>(g.z_max) - leaving.z < forced->settings.near_exit)) return;
  if (const std::optional<ExitPixel> px = exit_pixel(g, leaving)) {
    const double energy = leaving.energy;
    tally.at(batch, forced_kind(leaving.order), LEVEL_COUNT - 1, px->ix - 1, px->iy - 1) +=
        forced_units(energy);
    tally.at(batch, FORCED_SQUARES, LEVEL_COUNT - 1, px->ix - 1, px->iy - 1) +=
        forced_units(energy * energy);
  }
}

void ForcedScorer::reduce(const Cluster& cluster) {
  if (cluster.ranks == 1) return;
  std::vector<std::int64_t> words = forced_words(tally);
  sum_to_rank_zero(cluster, words);
  set_forced_words(tally, words);
}

RegionEstimate ForcedScorer::central_scatter() const {
  // The primary image has no error and is left out.
  const ScoredImages scatter = forced_result(PrimaryImages{}, forced_scatter(tally));
  return region_estimate(central_sums(scatter.batches), ImageKind::Scattered, CENTRE_2CM);
}

ScoredImages ForcedScorer::finish(const std::vector<BinWork>& bins_run) const {
  return forced_result(primary_image(*tables, bins_run), forced_scatter(tally));
}

}  // namespace lumora
