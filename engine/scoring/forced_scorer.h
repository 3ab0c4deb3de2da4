#pragma once

// The forced-detection scorer (forced_detection.h): image 1 is the primary
// image computed without random numbers, image 2 the expected energy of every
// scattering's next flight to the exit face, kept as exact block sums per
// batch and scatter order, image 3 their sum.

#include <cstdint>
#include <vector>

#include "random/philox_stream.h"
#include "scoring/forced_detection.h"
#include "scoring/forced_tally.h"
#include "scoring/scorer.h"

namespace lumora {

// Reads the tables through the pointers, which must outlive it; it runs on
// Philox streams only.
struct ForcedScorer {
  const PhysicsTables* tables = nullptr;
  const ForcedTables* forced = nullptr;
  ForcedTally tally{};
  int batch = 0;

  void begin(std::int64_t n) { batch = static_cast<int>(n % BATCHES); }
  // The scattering played by Russian roulette (and the scoring probability),
  // drawn from `gen`; if it survives, its weighted estimate is added.
  void scatter(PhiloxStream& gen, const ScatterEvent& event);
  // Only a last flight that began at a scattering within near_exit of the
  // exit plane scores, where it crosses the plane; every other scattered
  // photon was scored by its scattering's estimate.
  void exit(const PhotonState& leaving);
  void merge(const ForcedScorer& other) { add_forced_tally(tally, other.tally); }
  void reduce(const Cluster& cluster);
  RegionEstimate central_scatter() const;
  // The primary image of the photons run (primary_image.h) beside the spread
  // block sums (forced_result.h).
  ScoredImages finish(const std::vector<BinWork>& bins_run) const;
};

}  // namespace lumora
