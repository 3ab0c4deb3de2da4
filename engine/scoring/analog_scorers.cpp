/*
 * Scores a photon as it leaves the phantom. The float scorer adds its energy to the images and,
 * when it keeps batches, to the batch of its photon index. The count scorer tallies only photons
 * that cross the detector, as plain energy or through the detector response.
 */
#include "scoring/analog_scorers.h"

namespace lumora {

void FloatAnalogScorer::exit(const PhotonState& leaving) {
  score_exit(images, geometry, leaving);
  if (!batches) return;
  if (const std::optional<ExitPixel> pixel = exit_pixel(geometry, leaving)) {
    score_batch(*batches, photon, leaving.order, *pixel, leaving.energy);
  }
}

ScoredImages FloatAnalogScorer::finish(const std::vector<BinWork>&) const {
  return {images, batches ? batch_images_of(*batches) : BatchImages{}};
}

void CountAnalogScorer::exit(const PhotonState& leaving) {
  const std::optional<DetectorCrossing> crossing = detector_crossing(geometry, leaving);
  if (!crossing) return;
  double score = leaving.energy;
  if (detector != nullptr) {
    const Direction& d = leaving.direction;
    // The crossing's offset from the detector's centre line, passed with the direction components
    // cos_phi sin_theta and cos_theta.
    const double across = static_cast<double>(crossing->x) - DETECTOR_SIDE / 2;
    score = detector_score(*detector, leaving.energy, across,
                           static_cast<double>(d.cos_phi) * d.sin_theta, d.cos_theta);
  }
  score_batch(tally, photon, leaving.order, pixel_of(*crossing), score);
}

ScoredImages CountAnalogScorer::finish(const std::vector<BinWork>&) const {
  return {image_of(tally), batch_images_of(tally)};
}

}  // namespace lumora
