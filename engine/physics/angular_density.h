#pragma once

#include <vector>

#include "physics/tables.h"

namespace lumora {

// Probability densities of the cosine of the scattering angle, per unit
// cos(theta), of exactly the distributions the engine's samplers draw from:
//
//  - incoherent: the Klein-Nishina cross section (which Kahn's method samples
//    exactly) times the acceptance of the S(x) thinning, S(q) / S_max below
//    q = S_max and 1 above, q = sin(theta/2) E / 12.4 and S interpolated
//    linearly in the table as the sampler does;
//  - coherent: x drawn from the piecewise-linear cumulative table (a density
//    constant within each x interval), cos(theta) = 1 - 2 s^2 with
//    s = x 12.4 / E <= 1, thinned by the Thomson factor (1 + cos^2 theta) / 2.
//
// Both are normalised numerically per energy. The forced-detection estimator
// evaluates them towards every detector element of every scattering, so the
// normalisations are tabulated on a fine energy grid and interpolated
// linearly. These are expectations, not transport: they are computed in
// double throughout.
struct ScatterDensities {
  ScatteringTable table;
  double energy_min = 0;                // keV, first grid energy
  double energy_step = 0;               // keV
  std::vector<double> incoherent_norm;  // integral of incoherent_weight over cos(theta)
  std::vector<double> coherent_norm;    // integral of coherent_weight over cos(theta)
};

// Grid of the normalisation tables: from the cut-off energy to the top of the
// spectrum in steps of DENSITY_ENERGY_STEP keV.
constexpr double DENSITY_ENERGY_STEP = 0.05;

ScatterDensities make_scatter_densities(const ScatteringTable& table);

// The unnormalised densities at `energy` (keV) and mu = cos(theta).
double incoherent_weight(const ScatteringTable& table, double energy, double mu);
double coherent_weight(const ScatteringTable& table, double energy, double mu);

// Their integrals over mu from -1 to 1, by Gauss-Legendre quadrature in
// s = sin(theta/2) between the table's nodes, where both integrands are smooth.
double incoherent_norm(const ScatteringTable& table, double energy);
double coherent_norm(const ScatteringTable& table, double energy);

// The tabulated normalisations, interpolated linearly in energy.
double incoherent_norm_at(const ScatterDensities& d, double energy);
double coherent_norm_at(const ScatterDensities& d, double energy);

// The normalised densities per unit cos(theta), with the tabulated normalisation.
double incoherent_density(const ScatterDensities& d, double energy, double mu);
double coherent_density(const ScatterDensities& d, double energy, double mu);

// The energy after incoherent scattering by the angle with cosine mu.
inline double compton_energy(double energy, double mu) {
  return energy / (1 + energy / 511.0 * (1 - mu));
}

}  // namespace lumora
