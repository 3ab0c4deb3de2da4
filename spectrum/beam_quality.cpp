#include "spectrum/beam_quality.h"

#include <cmath>

namespace lumora {

namespace {

constexpr int FIRST_BIN = 2;  // bin 1 (0.5 keV) never carries spectrum weight
constexpr double MM_TO_CM = 0.1;
constexpr double KEV_CM2_PER_G_TO_PGY_CM2 = 0.1602176634;  // 1 keV/g = 1.602176634e-13 Gy
constexpr double MAX_HVL_MM = 1e4;  // no diagnostic beam needs 10 m of metal to halve

double EnergyKev(int i) {
  return BIN_WIDTH_KEV * i;
}

// Air kerma (arbitrary scale) of the weights phi_i E_i (mu_en/rho)_i behind t mm of a filter
// with linear attenuation coefficients mu (1/cm).
double KermaBehind(const BinTable& weights, const BinTable& mu, double t_mm) {
  double kerma = 0;
  for (int i = FIRST_BIN; i <= SPECTRUM_BINS; ++i) {
    if (weights[i] > 0) kerma += weights[i] * std::exp(-mu[i] * t_mm * MM_TO_CM);
  }
  return kerma;
}

// Thicknesses (mm) of the filter that bring the kerma to K(0)/2 and K(0)/4.
struct Layers {
  double half = -1;
  double quarter = -1;
};

Layers HalfAndQuarter(const BinTable& weights, const BinTable& mu, double k0) {
  auto kerma = [&](double t_mm) { return KermaBehind(weights, mu, t_mm); };
  return {SolveDecreasing(kerma, k0 / 2, HVL_TOLERANCE_MM, MAX_HVL_MM),
          SolveDecreasing(kerma, k0 / 4, HVL_TOLERANCE_MM, MAX_HVL_MM)};
}

// The energy (keV) at which mu of the table equals `target` (1/cm), by log-log interpolation
// between neighbouring records; searched from the highest energy down, so that an absorption
// edge below the spectrum cannot give a second answer. Negative when there is none.
double EnergyOfCoefficient(const BinTable& mu, double target) {
  for (int m = SPECTRUM_BINS - 1; m >= 1; --m) {
    const double lo = mu[m], hi = mu[m + 1];  // hi: the coefficient at the higher energy
    if (!(lo > 0 && hi > 0) || target > lo || target < hi) continue;
    if (lo == hi) return EnergyKev(m);
    const double f = std::log(target / lo) / std::log(hi / lo);
    return std::exp(std::log(EnergyKev(m)) + f * std::log(EnergyKev(m + 1) / EnergyKev(m)));
  }
  return -1;
}

}  // namespace

double SolveDecreasing(const std::function<double(double)>& f, double target, double tolerance,
                       double limit) {
  if (!(f(0) > target)) return -1;
  double lo = 0, hi = tolerance;
  while (f(hi) > target) {
    lo = hi;
    hi *= 2;
    if (hi > limit) return -1;
  }
  while (hi - lo > tolerance) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) > target ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

std::string ComputeBeamQuality(const BinTable& fluence, const AttenuationTable& table,
                               BeamQuality& quality) {
  double photons = 0, energy = 0, k0 = 0;
  BinTable weights{};
  for (int i = FIRST_BIN; i <= SPECTRUM_BINS; ++i) {
    if (!std::isfinite(fluence[i]) || fluence[i] < 0)
      return "the fluence of bin " + std::to_string(i) + " is negative or not a number";
    weights[i] = fluence[i] * EnergyKev(i) * table.MuEnAir[i];
    photons += fluence[i];
    energy += fluence[i] * EnergyKev(i);
    k0 += weights[i];
  }
  if (photons == 0) return "the spectrum holds no photons";
  if (!(k0 > 0) || !std::isfinite(k0)) {
    return "the spectrum gives no air kerma: the air coefficients of the table (field 5) are "
           "0 or not numbers at its energies";
  }

  const Layers al = HalfAndQuarter(weights, table.MuAluminium, k0);
  const Layers cu = HalfAndQuarter(weights, table.MuCopper, k0);
  if (al.half <= 0 || al.quarter <= al.half || cu.half <= 0) {
    return "the air kerma does not fall to a quarter within 10 m of aluminium or to a half "
           "within 10 m of copper: the table's coefficients are too small";
  }
  const double effective =
      EnergyOfCoefficient(table.MuAluminium, std::log(2.0) / (al.half * MM_TO_CM));
  if (effective < 0) {
    return "no energy of the table has the aluminium attenuation ln 2 / HVL1";
  }

  quality.mean_energy_kev = energy / photons;
  quality.hvl1_mm_al = al.half;
  quality.hvl2_mm_al = al.quarter - al.half;
  quality.homogeneity = quality.hvl1_mm_al / quality.hvl2_mm_al;
  quality.hvl1_mm_cu = cu.half;
  quality.effective_energy_kev = effective;
  quality.kerma_per_fluence_pgy_cm2 = k0 / photons * KEV_CM2_PER_G_TO_PGY_CM2;
  return {};
}

}  // namespace lumora
