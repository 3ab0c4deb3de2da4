#include "scoring/analog_scorers.h"

namespace lumora {

void FloatAnalogScorer::exit(const PhotonState& leaving) {
  score_exit(images, geometry, leaving);
  if (!batches) return;
  if (const std::optional<ExitPixel> pixel = exit_pixel(geometry, leaving)) {
    score_batch(*batches, photon, leaving, *pixel);
  }
}

ScoredImages FloatAnalogScorer::finish(const std::vector<BinWork>&) const {
  return {images, batches ? batch_images_of(*batches) : BatchImages{}};
}

void CountAnalogScorer::exit(const PhotonState& leaving) {
  if (const std::optional<ExitPixel> pixel = exit_pixel(geometry, leaving)) {
    score_batch(tally, photon, leaving, *pixel);
  }
}

ScoredImages CountAnalogScorer::finish(const std::vector<BinWork>&) const {
  return {image_of(tally), batch_images_of(tally)};
}

}  // namespace lumora
