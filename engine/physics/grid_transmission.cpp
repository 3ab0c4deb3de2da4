#include "physics/grid_transmission.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumora {

namespace {

// The length of [x0, x0 + r] inside the strips [m p, m p + d) for x0 in
// [0, p) and r in [0, p): at most the strips m = 0 and m = 1 are met.
double strip_overlap(double x0, double r, double p, double d) {
  double overlap = 0;
  for (double start : {0.0, p}) {
    overlap += std::max(0.0, std::min(x0 + r, start + d) - std::max(x0, start));
  }
  return overlap;
}

// The mean over x0 uniform in [0, p) of exp(-k g(x0)), g the strip overlap
// of [x0, x0 + r]: g is linear between the points where an end of the
// interval meets a strip's edge, and each piece is integrated exactly.
double mean_exp_of_overlap(double k, double r, double p, double d) {
  std::array<double, 6> cuts = {0, d, d - r, p - r, p + d - r, p};
  for (double& c : cuts) c = std::clamp(c, 0.0, p);
  std::ranges::sort(cuts);
  double sum = 0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double length = cuts[i + 1] - cuts[i];
    if (!(length > 0)) continue;
    const double g0 = strip_overlap(cuts[i], r, p, d);
    const double g1 = strip_overlap(cuts[i + 1], r, p, d);
    const double rise = k * (g1 - g0);
    // The integral of exp(-(k g0 + rise t)) over t in [0, 1], times the length.
    const double shape = std::fabs(rise) < 1e-12 ? 1 : -std::expm1(-rise) / rise;
    sum += length * std::exp(-k * g0) * shape;
  }
  return sum / p;
}

}  // namespace

double grid_transmission(const GridShape& grid, const GridAttenuation& mu, double x, double u,
                         double w) {
  const double d = grid.strip_cm;
  const double p = grid.strip_cm + grid.interspace_cm;
  const double h = grid.height_cm;
  const double path = h / w;  // through the grid's depth
  const double cover = std::exp(-mu.cover * grid.cover_cm / w);
  const double tilt = grid.focus_cm ? x / *grid.focus_cm : 0.0;
  const double across = h * std::fabs(u / w - tilt);
  if (!(across > 1e-12 * p)) {
    return (grid.interspace_cm * std::exp(-mu.interspace * path) + d * std::exp(-mu.strip * path)) /
           p * cover;
  }
  // Per cm moved across the strips, the path runs path / across; in strips
  // it is attenuated by mu.strip, elsewhere by mu.interspace.
  const double k = (mu.strip - mu.interspace) * path / across;
  const double periods = std::floor(across / p);
  const double rest = across - periods * p;
  return std::exp(-mu.interspace * path - k * periods * d) * mean_exp_of_overlap(k, rest, p, d) *
         cover;
}

}  // namespace lumora
