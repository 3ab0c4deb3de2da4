#include "tally.h"

#include <algorithm>
#include <cmath>

#include "precision.h"
#include "run_time_error.h"

namespace lumora {

void clear_tally(ImageTally& tally) {
  std::fill(tally.image_tally.begin(), tally.image_tally.end(), 0.0f);
}

void score_exit(ImageTally& tally, const PhantomGeometry& g, float x, float y, float z,
                const Direction& flight, float energy, int image_kind) {
  if (!(flight.cos_theta > 0)) return;
  const float t = to_float((wide(g.z_max) - z) / flight.cos_theta);
  const float xe = to_float(wide(t) * flight.cos_phi * flight.sin_theta + x);
  const float ye = to_float(wide(t) * flight.sin_phi * flight.sin_theta + y);
  if (!(xe > g.x_min && xe < g.x_max && ye > g.y_min && ye < g.y_max)) return;
  const int ix = static_cast<int>(std::trunc(wide(xe) * PIXELS_PER_CM)) + 1;
  const int iy = static_cast<int>(std::trunc(wide(ye) * PIXELS_PER_CM)) + 1;
  float& pixel = tally.at(image_kind, ix, iy);
  pixel = to_float(wide(pixel) + energy);
  float& all = tally.at(3, ix, iy);
  all = to_float(wide(all) + energy);
}

void write_result_file(const ImageTally& tally, const std::filesystem::path& file) {
  const std::string problem = write_result_file(file, tally.image_tally);
  if (!problem.empty()) throw RunTimeError("writing " + file.string() + ": " + problem);
}

}  // namespace lumora
