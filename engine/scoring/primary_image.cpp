#include "scoring/primary_image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "physics/constants.h"
#include "scoring/tally.h"

namespace lumora {

namespace {

// Three-point Gauss-Legendre rule on [-1, 1].
constexpr std::array<double, 3> NODES = {-0.7745966692414834, 0.0, 0.7745966692414834};
constexpr std::array<double, 3> WEIGHTS = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};

// Quadrature points of one pixel's projected-angle interval (x or y): the
// tangents of the angles and the weights, which include the interval's
// length over the beam's full angular width 2 alpha.
struct AxisRule {
  std::array<double, 3> tangent{};
  std::array<double, 3> weight{};
};

// The rule for pixel column `index` (1-based) along an axis whose face runs
// from `low` to `high`, seen from the focus `distance` in front of the exit
// plane; all weights are 0 for a pixel outside the beam.
AxisRule axis_rule(int index, double low, double high, double distance, double half_angle) {
  const double centre = (low + high) / 2;
  const double pixel = 1.0 / CELLS_PER_CM;
  const double a0 =
      std::max(-half_angle, std::atan((low + (index - 1) * pixel - centre) / distance));
  const double a1 = std::min(half_angle, std::atan((low + index * pixel - centre) / distance));
  AxisRule rule;
  if (!(a1 > a0)) return rule;
  for (std::size_t i = 0; i < NODES.size(); ++i) {
    const double angle = (a0 + a1) / 2 + (a1 - a0) / 2 * NODES[i];
    rule.tangent[i] = std::tan(angle);
    rule.weight[i] = WEIGHTS[i] * (a1 - a0) / 2 / (2 * half_angle);
  }
  return rule;
}

}  // namespace

PixelImage primary_transmission(const PhantomGeometry& g, double mu_rho) {
  const double distance = static_cast<double>(g.fsd) + g.z_max;  // focus to exit plane
  const double thickness = static_cast<double>(g.z_max) - g.z_min;
  std::vector<AxisRule> x_rules, y_rules;
  for (int i = 1; i <= IMAGE_SIZE; ++i) {
    x_rules.push_back(axis_rule(i, g.x_min, g.x_max, distance, g.field_half_angle));
    y_rules.push_back(axis_rule(i, g.y_min, g.y_max, distance, g.field_half_angle_y));
  }
  PixelImage image = make_pixel_image();
  for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
    const AxisRule& ry = y_rules[iy - 1];
    if (ry.weight[0] == 0) continue;
    for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
      const AxisRule& rx = x_rules[ix - 1];
      if (rx.weight[0] == 0) continue;
      double sum = 0;
      for (std::size_t j = 0; j < NODES.size(); ++j) {
        for (std::size_t i = 0; i < NODES.size(); ++i) {
          // The ray with projected tangents (tx, ty) runs sqrt(1 + tx^2 + ty^2)
          // per cm of depth.
          const double path = thickness * std::sqrt(1 + rx.tangent[i] * rx.tangent[i] +
                                                    ry.tangent[j] * ry.tangent[j]);
          sum += rx.weight[i] * ry.weight[j] * std::exp(-mu_rho * path);
        }
      }
      image[(ix - 1) + IMAGE_SIZE * (iy - 1)] = sum;
    }
  }
  return image;
}

PrimaryImages primary_image(const PhysicsTables& tables, const std::vector<BinWork>& bins) {
  PrimaryImages images;
  for (const BinWork& b : bins) {
    if (!(b.start.energy >= ENERGY_CUTOFF)) continue;  // such photons end before they fly
    const double mu_rho =
        static_cast<double>(b.start.coefficients.mu_total) * tables.material.mix_density;
    const PixelImage t = primary_transmission(tables.geometry, mu_rho);
    const double energy = static_cast<double>(b.photons) * b.start.energy;
    const double squares = energy * b.start.energy;
    for (std::size_t i = 0; i < t.size(); ++i) {
      images.energy[i] += energy * t[i];
      images.squares[i] += squares * t[i];
    }
  }
  return images;
}

}  // namespace lumora
