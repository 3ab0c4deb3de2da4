#include "scoring/tally.h"

#include <algorithm>
#include <cmath>

#include "physics/precision.h"
#include "run/run_time_error.h"

namespace lumora {

void clear_tally(ImageTally& tally) {
  std::fill(tally.image_tally.begin(), tally.image_tally.end(), 0.0f);
}

std::optional<DetectorCrossing> detector_crossing(const PhantomGeometry& g,
                                                  const PhotonState& photon) {
  const Direction& flight = photon.direction;
  if (!(flight.cos_theta > 0)) return std::nullopt;
  const float t = to_float((wide(g.z_max) + g.air_gap - photon.z) / flight.cos_theta);
  const float xe = to_float(wide(t) * flight.cos_phi * flight.sin_theta + photon.x);
  const float ye = to_float(wide(t) * flight.sin_phi * flight.sin_theta + photon.y);
  if (g.air_gap == 0 && !(xe > g.x_min && xe < g.x_max && ye > g.y_min && ye < g.y_max)) {
    return std::nullopt;
  }
  // Without a set-up the detector's corner is the face's, (0, 0): the same numbers.
  const float xd = to_float(wide(xe) - g.detector_x0);
  const float yd = to_float(wide(ye) - g.detector_y0);
  if (!(xd > 0 && xd < DETECTOR_SIDE && yd > 0 && yd < DETECTOR_SIDE)) return std::nullopt;
  return DetectorCrossing{xd, yd};
}

ExitPixel pixel_of(const DetectorCrossing& c) {
  return {static_cast<int>(std::trunc(wide(c.x) * CELLS_PER_CM)) + 1,
          static_cast<int>(std::trunc(wide(c.y) * CELLS_PER_CM)) + 1};
}

std::optional<ExitPixel> exit_pixel(const PhantomGeometry& g, const PhotonState& photon) {
  const std::optional<DetectorCrossing> crossing = detector_crossing(g, photon);
  if (!crossing) return std::nullopt;
  return pixel_of(*crossing);
}

void score_exit(ImageTally& tally, const PhantomGeometry& g, const PhotonState& photon) {
  const std::optional<ExitPixel> px = exit_pixel(g, photon);
  if (!px) return;
  float& pixel = tally.at(image_kind_of(photon.order), px->ix, px->iy);
  pixel = to_float(wide(pixel) + photon.energy);
  float& all = tally.at(ImageKind::All, px->ix, px->iy);
  all = to_float(wide(all) + photon.energy);
}

void write_result_file(const ImageTally& tally, const std::filesystem::path& file) {
  const std::string problem = write_result_file(file, tally.image_tally);
  if (!problem.empty()) throw RunTimeError("writing " + file.string() + ": " + problem);
}

}  // namespace lumora
