#pragma once

// Analog transport: a photon that leaves the phantom scores its energy in the
// pixel where its last flight crosses the exit face (tally.h), in its own
// image and in image 3; a scattering scores nothing.

#include <cstdint>

#include "scoring/batch_sums.h"
#include "scoring/count_tally.h"
#include "scoring/scorer.h"

namespace lumora {

// The exact engine's scorer: float images summed in the order the photons
// come, so it is never split (it neither merges nor reduces); the batch sums
// for Result.json beside them if asked for.
struct FloatAnalogScorer {
  PhantomGeometry geometry;
  bool with_batches = false;
  ImageTally images{};
  BatchSums batches{};
  std::int64_t photon = 0;

  void begin(std::int64_t n) { photon = n; }
  template <class G>
  void scatter(G&, const ScatterEvent&) {}
  void exit(const PhotonState& leaving);
  ScoredImages finish() const { return {images, batches}; }
};

// The parallel mode's analog scorer: exact integers of energy (count_tally.h),
// so that any split of the photons gives the same sums.
struct CountAnalogScorer {
  PhantomGeometry geometry;
  CountTally counts{};
  BatchSums batches{};
  std::int64_t photon = 0;

  void begin(std::int64_t n) { photon = n; }
  template <class G>
  void scatter(G&, const ScatterEvent&) {}
  void exit(const PhotonState& leaving);
  void merge(const CountAnalogScorer& other);
  void reduce(const Cluster& cluster);
  ScoredImages finish() const { return {image_of(counts), batches}; }
};

}  // namespace lumora
