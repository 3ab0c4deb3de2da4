#pragma once

#include <vector>

#include "physics/angular_density.h"
#include "scoring/forced_tally.h"
#include "transport/transport.h"

namespace lumora {

// Forced detection of scattered photons (the next-event estimator of the
// exit plane). At every coherent or incoherent scattering it adds to the
// scatter image the expected energy the scattered photon carries across the
// exit face on its next flight: per unit area of the exit plane at a point at
// distance r whose direction makes cos(theta) with the incoming direction,
//
//   f = p(cos theta; E) / (2 pi) * (z_exit - z) / r^3 * exp(-mu(E') rho r) * E',
//
// with p the sampler's own angular density, E' the energy after the
// scattering (E for coherent, Compton's for incoherent; below the cut-off
// nothing), and (z_exit - z) / r^3 the solid angle per unit area. The flight
// then continues as an analog history, and a photon crossing the exit face
// scores nothing, except after a scattering within `near_exit` of the exit
// plane: there the peak of f, growing as 1 / depth^2, would need ever finer
// integration, so such a scattering scores nothing forced and its next flight
// is scored as in analog transport. Either choice per event has the same
// expectation, so the image is unbiased.
//
// The integral of f over the exit face is taken deterministically on square
// blocks: a block of 30 pixels a side is split into blocks of 10, those into 2
// and 1, until a block's side is at most `tile_per_distance` times its nearest
// distance from the event; each block's integral is the 2 x 2-point
// Gauss-Legendre product rule (exact to fourth order in the block's side over
// the distance), and each point's share goes to the quarter of the block that
// holds it, a block of the tally (forced_tally.h). A single pixel still too
// large for an event close to the face is cut into quarters until the rule
// resolves f there. A coherent scattering's density peaks sharply around the
// incoming direction (as 1 / angle, over a width of about 3.2 / E[keV]
// radians), so near the point where that direction meets the plane blocks
// are refined on the peak's scale as well. An event then costs tens of
// evaluations, not 22,500.
//
// Every scattering is played by Russian roulette first, surviving with the
// best transmission to the plane any scattered photon can have,
// exp(-mu(E) rho depth), and weighted by its inverse: deep scatterings add
// little, and smoothly, so they are scored seldom; those near the exit face,
// whose contributions are peaked and make the image's noise, nearly always.
// On top, a scattering may be scored with probability `score_probability`
// only, weighted by its inverse (a setting for measurements).
struct ForcedSettings {
  double near_exit = 0.02;         // cm
  double tile_per_distance = 1.0;  // largest block side (cm) per cm of distance from the event
  double score_probability = 1.0;
};

// What the estimator reads: the total attenuation mu rho (1/cm) tabulated
// every MU_ENERGY_STEP keV from the cut-off (linear interpolation of the
// log-log table, well within 1e-4), the geometry, the settings, and for each
// kind of scattering a kernel table on a grid of incoming energies (every
// KERNEL_ENERGY_STEP keV from the cut-off) and of s = sin(theta / 2) (every
// 1 / KERNEL_S_STEPS from 0 to 1) holding
//
//   gain = s p(cos theta; E) / (2 pi) * E'   and   mu_rho(E'),
//
// so that one evaluation of f is a square root, a bilinear interpolation and
// an exponential: f = gain / s * (z_exit - z) / r^3 * exp(-mu_rho r). The
// factor s keeps the coherent density, which grows as 1 / s towards the
// forward direction, smooth for the interpolation.
constexpr double MU_ENERGY_STEP = 0.01;
constexpr double KERNEL_ENERGY_STEP = 0.5;
constexpr int KERNEL_S_STEPS = 512;

struct KernelTable {
  std::vector<float> gain, mu_rho;  // row per energy, KERNEL_S_STEPS + 1 per row
};

// exp(-x) tabulated every 1 / EXP_STEPS_PER_UNIT for 0 <= x <= EXP_RANGE and
// interpolated linearly (relative error below 2e-6); beyond, a flight's
// transmission (below 4e-18) counts as 0. The exponential is a third of an
// evaluation's cost when called.
constexpr int EXP_STEPS_PER_UNIT = 256;
constexpr double EXP_RANGE = 40;

struct ForcedTables {
  std::vector<double> mu_rho;
  std::vector<double> exp_minus;  // exp(-k / EXP_STEPS_PER_UNIT)
  KernelTable incoherent, coherent;
  PhantomGeometry geometry;
  ForcedSettings settings;
};

ForcedTables make_forced_tables(const PhysicsTables& tables, const ForcedSettings& settings = {});

// mu_total rho at `energy` from the table.
double attenuation_at(const ForcedTables& forced, double energy);

// The deterministic estimate of one scattering: the integral of f over every
// pixel of the exit face, times `weight`, added to batch `batch` of `tally`
// in the kind of the photon's scatter order after the scattering, and the
// same integral of f E' (the expected squared energy) to its squares.
void add_expected_fluence(const ForcedTables& forced, const ScatterEvent& event, double weight,
                          int batch, ForcedTally& tally);

}  // namespace lumora
