#pragma once

// How a run scores its photons. The history (photon_history.h) and the two
// schedulers, the exact run (exact_run.h) and the parallel run
// (parallel_run.h), know nothing of it; a scorer, in the manner of a Monte
// Carlo tally, answers what happens
//
//   begin(n)          as photon n of its bin starts (its batch: n mod BATCHES)
//   scatter(gen, e)   at every coherent or incoherent scattering, before its
//                     angle is drawn (it may draw numbers of its own from the
//                     history's generator)
//   exit(photon)      as the photon leaves the phantom, as it set out on its
//                     last flight
//   finish(bins)      when the run is over, given the photons run per bin:
//                     the three images and the batch images
//
// and, for the parallel run, whose workers and processes each score a share
// of the photons into their own copy, how the shares add up exactly,
// whatever the split:
//
//   merge(other)      another worker's sums added in
//   reduce(cluster)   all processes' sums added into rank 0's
//   central_scatter() the central 2 x 2 cm scattered sum and its error so
//                     far, which a precision target stops on
//
// The scorers: FloatAnalogScorer (the exact engine's float images),
// CountAnalogScorer (analog transport into exact integer sums) in
// analog_scorers.h, and ForcedScorer (forced detection) in forced_scorer.h.
// Each RunMode runs one of them (scored_run.cpp).

#include <concepts>
#include <cstdint>
#include <vector>

#include "formats/batch_images.h"
#include "random/philox_stream.h"
#include "run/cluster.h"
#include "scoring/batch_sums.h"
#include "scoring/tally.h"
#include "transport/transport.h"

namespace lumora {

// What a run hands on to Result.dat, the batch file and Result.json: the
// batch images (batch_sums.h: BATCHES batches of BATCH_KINDS kinds) only with
// options.
struct ScoredImages {
  ImageTally tally;
  BatchImages batches;
};

template <class S, class G>
concept HistoryScorer = requires(S& s, G& gen, const ScatterEvent& e, const PhotonState& p,
                                 std::int64_t n, const std::vector<BinWork>& bins) {
  s.begin(n);
  s.scatter(gen, e);
  s.exit(p);
  { s.finish(bins) } -> std::same_as<ScoredImages>;
};

template <class S>
concept MergingScorer = HistoryScorer<S, PhiloxStream> && std::copy_constructible<S> &&
    requires(S& s, const S& other, const Cluster& cluster) {
  s.merge(other);
  s.reduce(cluster);
  { other.central_scatter() } -> std::same_as<RegionEstimate>;
};

}  // namespace lumora
