// The angular densities of the scattering samplers: normalised, their
// tabulated normalisations close to the direct ones, and the same
// distribution as the samplers draw from.
#include "physics/angular_density.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine_test_files.h"
#include "physics/interactions.h"

namespace lumora {
namespace {

using test::fixture;

enum class Kind { Incoherent, Coherent };

double density(const ScatterDensities& d, Kind kind, double energy, double mu) {
  return kind == Kind::Incoherent ? incoherent_density(d, energy, mu)
                                  : coherent_density(d, energy, mu);
}

// The integral of the density over mu in [cos(theta(s_high)), cos(theta(s_low))],
// by the midpoint rule in s = sin(theta/2) (dmu = 4 s ds): independent of the
// Gauss-Legendre normalisation.
double probability_between(const ScatterDensities& d, Kind kind, double energy, double s_low,
                           double s_high, int steps) {
  double sum = 0;
  const double h = (s_high - s_low) / steps;
  for (int i = 0; i < steps; ++i) {
    const double s = s_low + (i + 0.5) * h;
    sum += density(d, kind, energy, 1 - 2 * s * s) * 4 * s * h;
  }
  return sum;
}

class Densities : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    densities_ =
        new ScatterDensities(make_scatter_densities(load_scattering_table(fixture("Water.xfs"))));
  }
  static void TearDownTestSuite() { delete densities_; }
  static ScatterDensities* densities_;
};
ScatterDensities* Densities::densities_ = nullptr;

TEST_F(Densities, IntegrateToOne) {
  for (Kind kind : {Kind::Incoherent, Kind::Coherent}) {
    for (double energy : {2.3, 5.0, 17.7, 60.0, 99.1, 150.0}) {
      EXPECT_NEAR(probability_between(*densities_, kind, energy, 0, 1, 400000), 1.0, 1e-4)
          << (kind == Kind::Incoherent ? "incoherent" : "coherent") << " at " << energy << " keV";
    }
  }
}

TEST_F(Densities, TabulatedNormalisationMatchesDirectOne) {
  const ScatteringTable& t = densities_->table;
  for (int i = 0; i + 1 < static_cast<int>(densities_->incoherent_norm.size()); i += 7) {
    // Half-way between two grid energies, where linear interpolation is worst.
    const double energy = densities_->energy_min + (i + 0.5) * densities_->energy_step;
    for (double mu : {-0.5, 0.9}) {
      EXPECT_NEAR(incoherent_density(*densities_, energy, mu) /
                      (incoherent_weight(t, energy, mu) / incoherent_norm(t, energy)),
                  1.0, 1e-4)
          << energy << " keV";
    }
    const double mu = 0.999;
    const double direct = coherent_weight(t, energy, mu) / coherent_norm(t, energy);
    if (direct > 0) {
      EXPECT_NEAR(coherent_density(*densities_, energy, mu) / direct, 1.0, 1e-4) << energy;
    }
  }
}

// Pearson's chi-square of sampled scattering angles against the density, in
// 40 equal bins of s = sin(theta/2); bins expecting fewer than 5 samples are
// pooled into one.
TEST_F(Densities, MatchHistogramsOfTheSamplers) {
  constexpr int kBins = 40;
  constexpr int kSamples = 200000;
  for (Kind kind : {Kind::Incoherent, Kind::Coherent}) {
    for (float energy : {8.0f, 30.0f, 60.0f, 140.0f}) {
      Generator gen = seed_generator();
      std::vector<double> observed(kBins, 0);
      for (int n = 0; n < kSamples; ++n) {
        const ScatterResult r = kind == Kind::Incoherent
                                    ? sample_incoherent(gen, densities_->table, energy)
                                    : sample_coherent(gen, densities_->table, energy);
        const double s = std::sqrt(std::max(0.0, (1 - static_cast<double>(r.cos_theta_s)) / 2));
        observed[std::min(kBins - 1, static_cast<int>(s * kBins))] += 1;
      }
      double chi2 = 0, pooled_observed = 0, pooled_expected = 0;
      int dof = -1;
      for (int b = 0; b < kBins; ++b) {
        const double expected =
            kSamples * probability_between(*densities_, kind, energy, 1.0 * b / kBins,
                                           1.0 * (b + 1) / kBins, 4000);
        if (expected < 5) {
          pooled_observed += observed[b];
          pooled_expected += expected;
          continue;
        }
        chi2 += (observed[b] - expected) * (observed[b] - expected) / expected;
        ++dof;
      }
      if (pooled_expected > 0) {
        chi2 += (pooled_observed - pooled_expected) * (pooled_observed - pooled_expected) /
                std::max(pooled_expected, 1.0);
        ++dof;
      }
      // About the 99.99 % point of the chi-square distribution.
      EXPECT_LT(chi2, dof + 5.3 * std::sqrt(2.0 * dof))
          << (kind == Kind::Incoherent ? "incoherent" : "coherent") << " at " << energy << " keV, "
          << dof << " degrees of freedom";
    }
  }
}

}  // namespace
}  // namespace lumora
