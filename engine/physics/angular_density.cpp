#include "physics/angular_density.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "physics/constants.h"
#include "physics/interactions.h"

namespace lumora {

namespace {

// Eight-point Gauss-Legendre nodes and weights on [-1, 1]: exact for
// polynomials up to degree 15.
constexpr std::array<double, 8> GL_NODES = {
    -0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
    0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
constexpr std::array<double, 8> GL_WEIGHTS = {
    0.1012285362903763, 0.2223810344533745, 0.3137066376683679, 0.3626837833783620,
    0.3626837833783620, 0.3137066376683679, 0.2223810344533745, 0.1012285362903763};

// The integral of f over [a, b] by the eight-point rule.
template <class F>
double gauss_legendre(double a, double b, F f) {
  const double half = (b - a) / 2;
  const double mid = (a + b) / 2;
  double sum = 0;
  for (std::size_t i = 0; i < GL_NODES.size(); ++i)
    sum += GL_WEIGHTS[i] * f(mid + half * GL_NODES[i]);
  return sum * half;
}

// The integral of f(s) over s in [0, 1], split at the table's x nodes mapped
// to s = x 12.4 / E (where S and the coherent density have their kinks) and
// into at least 16 pieces overall.
template <class F>
double integrate_over_s(const ScatteringTable& t, double energy, F f) {
  std::vector<double> edges = {0.0, 1.0};
  for (int i = 1; i <= XFS_ROWS; ++i) {
    const double s = t.xfs_x[i] * HC_KEV_ANGSTROM / energy;
    if (s > 0 && s < 1) edges.push_back(s);
  }
  for (int i = 1; i < 16; ++i) edges.push_back(i / 16.0);
  std::sort(edges.begin(), edges.end());
  double sum = 0;
  for (std::size_t i = 1; i < edges.size(); ++i) {
    if (edges[i] > edges[i - 1]) sum += gauss_legendre(edges[i - 1], edges[i], f);
  }
  return sum;
}

// Density of x per unit x of the coherent sampler's cumulative table before
// the s <= 1 and Thomson tests: constant within each x interval.
double coherent_x_density(const ScatteringTable& t, double x) {
  if (!(x > t.xfs_x[1]) || !(x < t.xfs_x[XFS_ROWS])) return 0;
  const auto row = std::upper_bound(t.xfs_x.begin() + 2, t.xfs_x.begin() + XFS_ROWS + 1, x);
  const auto k = row - t.xfs_x.begin();
  return (static_cast<double>(t.xfs_cum[k]) - t.xfs_cum[k - 1]) /
         ((static_cast<double>(t.xfs_x[k]) - t.xfs_x[k - 1]) * t.xfs_cum_last);
}

double interpolate(const std::vector<double>& column, const ScatterDensities& d, double energy) {
  const double position = (energy - d.energy_min) / d.energy_step;
  const auto last = static_cast<double>(column.size() - 1);
  const double p = std::clamp(position, 0.0, last);
  const auto i = std::min(static_cast<std::size_t>(p), column.size() - 2);
  const double f = p - static_cast<double>(i);
  return column[i] + (column[i + 1] - column[i]) * f;
}

}  // namespace

double incoherent_weight(const ScatteringTable& t, double energy, double mu) {
  const double ratio = 1 / (1 + energy / ELECTRON_REST_ENERGY * (1 - mu));  // E' / E
  const double klein_nishina = ratio * ratio * (ratio + 1 / ratio - (1 - mu * mu));
  const double q = std::sqrt(std::max(0.0, (1 - mu) / 2)) * energy / HC_KEV_ANGSTROM;
  if (q >= t.xfs_incoh_max) return klein_nishina;
  const double s_function = incoherent_function(t, static_cast<float>(q));
  return klein_nishina * s_function / t.xfs_incoh_max;
}

double coherent_weight(const ScatteringTable& t, double energy, double mu) {
  const double s = std::sqrt(std::max(0.0, (1 - mu) / 2));
  if (!(s > 0)) return 0;
  // x = s E / 12.4, and dx / dmu = (E / 12.4) / (4 s).
  const double x_per_s = energy / HC_KEV_ANGSTROM;
  return coherent_x_density(t, s * x_per_s) * x_per_s / (4 * s) * (1 + mu * mu) / 2;
}

double incoherent_norm(const ScatteringTable& t, double energy) {
  // dmu = 4 s ds.
  return integrate_over_s(
      t, energy, [&](double s) { return incoherent_weight(t, energy, 1 - 2 * s * s) * 4 * s; });
}

double coherent_norm(const ScatteringTable& t, double energy) {
  return integrate_over_s(t, energy, [&](double s) {
    const double mu = 1 - 2 * s * s;
    const double x_per_s = energy / HC_KEV_ANGSTROM;
    return coherent_x_density(t, s * x_per_s) * x_per_s * (1 + mu * mu) / 2;
  });
}

ScatterDensities make_scatter_densities(const ScatteringTable& table) {
  ScatterDensities d;
  d.table = table;
  d.energy_min = ENERGY_CUTOFF;
  d.energy_step = DENSITY_ENERGY_STEP;
  const int count =
      static_cast<int>(std::ceil((MAX_PHOTON_ENERGY - ENERGY_CUTOFF) / DENSITY_ENERGY_STEP)) + 1;
  for (int i = 0; i < count; ++i) {
    const double energy = d.energy_min + i * d.energy_step;
    d.incoherent_norm.push_back(incoherent_norm(table, energy));
    d.coherent_norm.push_back(coherent_norm(table, energy));
  }
  return d;
}

double incoherent_norm_at(const ScatterDensities& d, double energy) {
  return interpolate(d.incoherent_norm, d, energy);
}

double coherent_norm_at(const ScatterDensities& d, double energy) {
  return interpolate(d.coherent_norm, d, energy);
}

double incoherent_density(const ScatterDensities& d, double energy, double mu) {
  return incoherent_weight(d.table, energy, mu) / incoherent_norm_at(d, energy);
}

double coherent_density(const ScatterDensities& d, double energy, double mu) {
  return coherent_weight(d.table, energy, mu) / coherent_norm_at(d, energy);
}

}  // namespace lumora
