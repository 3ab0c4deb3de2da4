#include "scoring/analog_scorers.h"

#include <algorithm>
#include <vector>

namespace lumora {

void FloatAnalogScorer::exit(const PhotonState& leaving) {
  score_exit(images, geometry, leaving);
  if (!with_batches) return;
  if (const std::optional<ExitPixel> pixel = exit_pixel(geometry, leaving)) {
    add_to_batches(batches, photon, leaving.image_kind, *pixel, energy_units(leaving.energy));
  }
}

void CountAnalogScorer::exit(const PhotonState& leaving) {
  const std::optional<ExitPixel> pixel = exit_pixel(geometry, leaving);
  if (!pixel) return;
  const std::int64_t units = energy_units(leaving.energy);
  score_units(counts, *pixel, leaving.image_kind, units);
  add_to_batches(batches, photon, leaving.image_kind, *pixel, units);
}

void CountAnalogScorer::merge(const CountAnalogScorer& other) {
  for (std::size_t i = 0; i < counts.counts.size(); ++i) counts.counts[i] += other.counts.counts[i];
  add_batch_sums(batches, other.batches);
}

void CountAnalogScorer::reduce(const Cluster& cluster) {
  if (cluster.ranks == 1) return;
  std::vector<std::int64_t> values = counts.counts;
  values.insert(values.end(), batches.sums.begin(), batches.sums.end());
  sum_to_rank_zero(cluster, values);
  const auto split = values.begin() + static_cast<std::ptrdiff_t>(counts.counts.size());
  std::copy(values.begin(), split, counts.counts.begin());
  std::copy(split, values.end(), batches.sums.begin());
}

}  // namespace lumora
