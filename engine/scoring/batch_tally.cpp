/*
 * Keeps per-batch integer tallies indexed by batch, tallied kind (the scatter orders plus
 * SQUARES_KIND) and pixel. score_batch adds to them, add_batch_tally and reduce_batch_tally
 * combine them within and across processes, and image_of and batch_images_of convert units to keV.
 * holds decides which tallied kinds each kind of the batch file sums.
 */
#include "scoring/batch_tally.h"

#include <cmath>

namespace lumora {

namespace {

// Which tallied kinds make up a kind of the batch file.
bool holds(int batch_kind, int tallied) {
  constexpr int primary = static_cast<int>(ScatterOrder::Unscattered);
  switch (batch_kind) {
    case BATCH_PRIMARY:
      return tallied == primary;
    case BATCH_SCATTERED:
      return tallied != primary && tallied != SQUARES_KIND;
    case BATCH_ALL:
      return tallied != SQUARES_KIND;
    case BATCH_ALL_E2:
      return tallied == SQUARES_KIND;
    case BATCH_SINGLE_COMPTON:
      return tallied == static_cast<int>(ScatterOrder::SingleCompton);
    case BATCH_SINGLE_RAYLEIGH:
      return tallied == static_cast<int>(ScatterOrder::SingleRayleigh);
    case BATCH_MULTIPLE:
      return tallied == static_cast<int>(ScatterOrder::Multiple);
  }
  return false;
}

}  // namespace

void score_batch(BatchTally& tally, std::int64_t photon, ScatterOrder order, const ExitPixel& pixel,
                 double score) {
  // The photon index picks the batch, e.g. photon 47 goes to batch 7.
  const int batch = static_cast<int>(photon % BATCHES);
  tally.at(batch, static_cast<int>(order), pixel.ix, pixel.iy) += score_units_of(score);
  // Exact in double for a photon's (float) energy; a weighted score's square
  // is rounded there once more, far below the unit.
  tally.at(batch, SQUARES_KIND, pixel.ix, pixel.iy) +=
      std::llround(score * score * SQUARE_UNITS_PER_KEV2);
}

void add_batch_tally(BatchTally& into, const BatchTally& from) {
  for (std::size_t i = 0; i < into.units.size(); ++i) into.units[i] += from.units[i];
}

void reduce_batch_tally(const Cluster& cluster, BatchTally& tally) {
  // A single process skips the collective; with several, the tallies are summed onto rank 0.
  if (cluster.ranks > 1) sum_to_rank_zero(cluster, tally.units);
}

ImageTally image_of(const BatchTally& tally) {
  ImageTally image;
  for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
    for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
      // Each pixel sums its orders over all batches in exact integers before the one conversion to
      // float keV.
      std::int64_t orders[SCATTER_ORDERS] = {};
      for (int b = 0; b < BATCHES; ++b) {
        for (int order = 0; order < SCATTER_ORDERS; ++order)
          orders[order] += tally.at(b, order, ix, iy);
      }
      const std::int64_t primary = orders[0];
      const std::int64_t scattered = orders[1] + orders[2] + orders[3];
      auto kev = [](std::int64_t units) {
        return static_cast<float>(units) * static_cast<float>(1 / ENERGY_UNITS_PER_KEV);
      };
      image.at(ImageKind::Primary, ix, iy) = kev(primary);
      image.at(ImageKind::Scattered, ix, iy) = kev(scattered);
      image.at(ImageKind::All, ix, iy) = kev(primary + scattered);
    }
  }
  return image;
}

BatchImages batch_images_of(const BatchTally& tally) {
  BatchImages images = empty_batch_images();
  for (int b = 0; b < BATCHES; ++b) {
    for (int kind = 0; kind < BATCH_KINDS; ++kind) {
      // Squared energies use their own unit; every other kind uses the energy unit.
      const double scale =
          kind == BATCH_ALL_E2 ? 1 / SQUARE_UNITS_PER_KEV2 : 1 / ENERGY_UNITS_PER_KEV;
      for (int tallied = 0; tallied < TALLIED_KINDS; ++tallied) {
        // A batch-file kind is the sum of the tallied kinds it holds, e.g. BATCH_SCATTERED adds
        // every tallied kind except the unscattered one and the squares.
        if (!holds(kind, tallied)) continue;
        for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
          for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
            images.at(b, kind, ix - 1, iy - 1) +=
                static_cast<double>(tally.at(b, tallied, ix, iy)) * scale;
          }
        }
      }
    }
  }
  return images;
}

RegionEstimate central_scatter(const BatchTally& tally) {
  // Going through the batch images and central_sums gives the error from the same integer batch
  // sums that central_sums produces for any batch images.
  return region_estimate(central_sums(batch_images_of(tally)), ImageKind::Scattered, CENTRE_2CM);
}

}  // namespace lumora
