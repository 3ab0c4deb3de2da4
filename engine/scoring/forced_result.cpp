/*
 * Builds a forced-mode run's images and batch images from the deterministic primary image and the
 * spread forced scatter. For every pixel it fills the three float images, each rounded once from
 * double. For every batch it fills the order images, their scattered and all sums, and all_e2.
 */
#include "scoring/forced_result.h"

namespace lumora {

ScoredImages forced_result(const PrimaryImages& primary, const ForcedScatter& scatter) {
  ScoredImages r;
  r.batches = empty_batch_images();
  for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
    for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
      // Flat row-major index from the 1-based pixel, for example (1, 2) gives IMAGE_SIZE.
      const std::size_t i = (ix - 1) + IMAGE_SIZE * (iy - 1);
      r.tally.at(ImageKind::Primary, ix, iy) = static_cast<float>(primary.energy[i]);
      r.tally.at(ImageKind::Scattered, ix, iy) = static_cast<float>(scatter.image[i]);
      r.tally.at(ImageKind::All, ix, iy) = static_cast<float>(primary.energy[i] + scatter.image[i]);
      for (int b = 0; b < BATCHES; ++b) {
        auto at = [&](int kind) -> double& { return r.batches.at(b, kind, ix - 1, iy - 1); };
        at(BATCH_SINGLE_COMPTON) = scatter.at(b, forced_kind(ScatterOrder::SingleCompton), i);
        at(BATCH_SINGLE_RAYLEIGH) = scatter.at(b, forced_kind(ScatterOrder::SingleRayleigh), i);
        at(BATCH_MULTIPLE) = scatter.at(b, forced_kind(ScatterOrder::Multiple), i);
        // Each batch gets an equal share, so the batches agree and the primary adds no spread
        // between them.
        at(BATCH_PRIMARY) = primary.energy[i] / BATCHES;
        at(BATCH_SCATTERED) =
            at(BATCH_SINGLE_COMPTON) + at(BATCH_SINGLE_RAYLEIGH) + at(BATCH_MULTIPLE);
        at(BATCH_ALL) = at(BATCH_PRIMARY) + at(BATCH_SCATTERED);
        at(BATCH_ALL_E2) = primary.squares[i] / BATCHES + scatter.at(b, FORCED_SQUARES, i);
      }
    }
  }
  return r;
}

}  // namespace lumora
