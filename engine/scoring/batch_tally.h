#pragma once

#include <cstdint>
#include <vector>

#include "formats/batch_images.h"
#include "run/cluster.h"
#include "scoring/batch_sums.h"
#include "scoring/count_tally.h"

namespace lumora {

// The analog scorers' images, kept per batch of histories (batch = photon
// index within its bin mod BATCHES) as exact integers, so that any split of
// the photons over threads and processes gives the same sums. Per batch and
// cell it holds the energy of the photons of each scatter order (ScatterOrder:
// primary, single Compton, single Rayleigh, multiple) in units of 2^-22 keV
// (count_tally.h), and the sum of the squared energies of all photons in
// units of 2^-14 keV^2: each square rounded once to the unit (a relative
// error below 2^-17 at the 2 keV cut-off), below MAX_SCORE_UNITS, so the
// overflow bound of the energies holds for it too. With a set-up's response
// or grid the energy is the score the detector records (score_batch).
constexpr int TALLIED_KINDS = SCATTER_ORDERS + 1;
constexpr int SQUARES_KIND = SCATTER_ORDERS;  // the squared energies
constexpr double SQUARE_UNITS_PER_KEV2 = 0x1p14;
static_assert(MAX_PHOTON_ENERGY * MAX_PHOTON_ENERGY * SQUARE_UNITS_PER_KEV2 < MAX_SCORE_UNITS);

// Memory: BATCHES * TALLIED_KINDS * 150 * 150 * 8 bytes = 18 MB for each
// worker thread of a process.
struct BatchTally {
  std::vector<std::int64_t> units =
      std::vector<std::int64_t>(static_cast<std::size_t>(BATCHES) * TALLIED_KINDS * IMAGE_CELLS);

  // Cell (ix, iy) counted from 1.
  std::int64_t& at(int batch, int kind, int ix, int iy) {
    return units[(static_cast<std::size_t>(batch) * TALLIED_KINDS + kind) * IMAGE_CELLS +
                 (iy - 1) * IMAGE_SIZE + (ix - 1)];
  }
  std::int64_t at(int batch, int kind, int ix, int iy) const {
    return units[(static_cast<std::size_t>(batch) * TALLIED_KINDS + kind) * IMAGE_CELLS +
                 (iy - 1) * IMAGE_SIZE + (ix - 1)];
  }
};

// Scores a photon of scatter order `order` that reaches `pixel`: its score
// (keV: its energy, or with a set-up's response or grid the weighted energy
// the detector records) in the kind of its order, and the square of that
// score, in the batch of photon `photon`. The squares are the second moment
// of what the detector records, from which the batch file's all_e2 and the
// errors come.
void score_batch(BatchTally& tally, std::int64_t photon, ScatterOrder order, const ExitPixel& pixel,
                 double score);

// `from` added into `into`; all processes' tallies added into rank 0's.
void add_batch_tally(BatchTally& into, const BatchTally& from);
void reduce_batch_tally(const Cluster& cluster, BatchTally& tally);

// Result.dat's images: the sums over the batches, each pixel rounded once to
// the nearest float and scaled by 2^-22 (exact).
ImageTally image_of(const BatchTally& tally);

// The batch file's images (keV and keV^2), every value exact.
BatchImages batch_images_of(const BatchTally& tally);

// The relative standard error of the central 2 x 2 cm sum of the scattered
// image (region_estimate), as the precision target reads it.
RegionEstimate central_scatter(const BatchTally& tally);

}  // namespace lumora
