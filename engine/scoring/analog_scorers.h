#pragma once

// Analog transport: a photon that leaves the phantom scores its energy in the
// pixel where its last flight crosses the exit face (tally.h), in its own
// image and in image 3; a scattering scores nothing.

#include <cstdint>
#include <optional>

#include "scoring/batch_tally.h"
#include "scoring/scorer.h"

namespace lumora {

// The exact engine's scorer: float images summed in the order the photons
// come, so it is never split (it neither merges nor reduces); with options
// the batch images beside them.
struct FloatAnalogScorer {
  PhantomGeometry geometry;
  ImageTally images{};
  std::optional<BatchTally> batches{};  // with options only
  std::int64_t photon = 0;

  void begin(std::int64_t n) { photon = n; }
  template <class G>
  void scatter(G&, const ScatterEvent&) {}
  void exit(const PhotonState& leaving);
  ScoredImages finish(const std::vector<BinWork>& bins_run) const;
};

// The parallel mode's analog scorer: exact integers of energy per batch
// (batch_tally.h), so that any split of the photons gives the same sums. With
// a set-up's response or grid (`detector`, which must outlive it) each
// photon's score is rounded once to the integer unit.
struct CountAnalogScorer {
  PhantomGeometry geometry;
  const DetectorModel* detector = nullptr;  // none: energy fluence
  BatchTally tally{};
  std::int64_t photon = 0;

  void begin(std::int64_t n) { photon = n; }
  template <class G>
  void scatter(G&, const ScatterEvent&) {}
  void exit(const PhotonState& leaving);
  void merge(const CountAnalogScorer& other) { add_batch_tally(tally, other.tally); }
  void reduce(const Cluster& cluster) { reduce_batch_tally(cluster, tally); }
  RegionEstimate central_scatter() const { return lumora::central_scatter(tally); }
  ScoredImages finish(const std::vector<BinWork>& bins_run) const;
};

}  // namespace lumora
