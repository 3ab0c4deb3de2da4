#include "scoring/forced_detection.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "physics/constants.h"
#include "scoring/tally.h"

namespace lumora {

constexpr double TWO_PI = 6.283185307179586;

ForcedTables make_forced_tables(const PhysicsTables& tables, const ForcedSettings& settings) {
  ForcedTables f;
  f.geometry = tables.geometry;
  f.settings = settings;
  const int count =
      static_cast<int>(std::ceil((MAX_PHOTON_ENERGY - ENERGY_CUTOFF) / MU_ENERGY_STEP)) + 1;
  for (int i = 0; i < count; ++i) {
    const auto energy = static_cast<float>(ENERGY_CUTOFF + i * MU_ENERGY_STEP);
    f.mu_rho.push_back(static_cast<double>(lookup_coefficients(tables.material, energy).mu_total) *
                       tables.material.mix_density);
  }
  for (int k = 0; k <= static_cast<int>(EXP_RANGE * EXP_STEPS_PER_UNIT) + 1; ++k) {
    f.exp_minus.push_back(std::exp(-static_cast<double>(k) / EXP_STEPS_PER_UNIT));
  }
  const ScatterDensities densities = make_scatter_densities(tables.scattering);
  const int rows =
      static_cast<int>(std::ceil((MAX_PHOTON_ENERGY - ENERGY_CUTOFF) / KERNEL_ENERGY_STEP)) + 1;
  for (int i = 0; i < rows; ++i) {
    const double energy = ENERGY_CUTOFF + i * KERNEL_ENERGY_STEP;
    const double mu_rho_in = attenuation_at(f, energy);
    for (int j = 0; j <= KERNEL_S_STEPS; ++j) {
      const double s = static_cast<double>(j) / KERNEL_S_STEPS;
      const double mu = 1 - 2 * s * s;
      const double out = compton_energy(energy, mu);
      const bool kept = out >= ENERGY_CUTOFF;
      f.incoherent.gain.push_back(
          kept ? static_cast<float>(s * incoherent_density(densities, energy, mu) / TWO_PI * out)
               : 0.0f);
      f.incoherent.mu_rho.push_back(static_cast<float>(kept ? attenuation_at(f, out) : 0.0));
      f.coherent.gain.push_back(
          static_cast<float>(s * coherent_density(densities, energy, mu) / TWO_PI * energy));
      f.coherent.mu_rho.push_back(static_cast<float>(mu_rho_in));
    }
  }
  return f;
}

double attenuation_at(const ForcedTables& f, double energy) {
  const double p = std::clamp((energy - ENERGY_CUTOFF) / MU_ENERGY_STEP, 0.0,
                              static_cast<double>(f.mu_rho.size() - 1));
  const auto i = std::min(static_cast<std::size_t>(p), f.mu_rho.size() - 2);
  const double t = p - static_cast<double>(i);
  return f.mu_rho[i] + (f.mu_rho[i + 1] - f.mu_rho[i]) * t;
}

namespace {

// One scattering as the block walk sees it.
struct EventGeometry {
  double x = 0, y = 0, depth = 0;  // depth: distance to the exit plane
  double u = 0, v = 0, w = 0;      // incoming direction cosines
  double scale = 0;                // the scoring weight
  int kind = 0;                    // the order's kind in the tally (forced_kind)
  double energy = 0;               // incoming (keV)
  bool coherent = false;
  const float* gain = nullptr;  // the kernel rows just below the incoming energy
  const float* mu_rho = nullptr;
  double upper = 0;                   // weight of the next rows
  const double* exp_minus = nullptr;  // ForcedTables::exp_minus
  double tile = 1;                    // ForcedSettings::tile_per_distance
  // A coherent scattering's forward peak: where the incoming direction meets
  // the exit plane and the peak's angular width (radians); width 0 when
  // there is no peak to resolve there.
  double peak_x = 0, peak_y = 0, peak_width = 0;
};

// The angular width of the coherent forward peak at `energy` (keV): the form
// factor of water falls at a momentum transfer of about 0.13 / Angstrom, at
// the angle 2 * 0.13 * 12.4 / E.
double coherent_peak_width(double energy) {
  return 2 * 0.13 * HC_KEV_ANGSTROM / energy;
}

// f at a point, or integrated over a square, and the same weighted by the
// energy E' the photon carries there: the expected energy and squared energy.
struct Fluence {
  double energy = 0;
  double squares = 0;

  Fluence& operator+=(const Fluence& other) {
    energy += other.energy;
    squares += other.squares;
    return *this;
  }
};

// f at the point (px, py) of the exit face, in cm from its corner, from the
// event's two kernel rows (row, row + 1 with weight `upper`).
Fluence fluence_at(const EventGeometry& e, double px, double py) {
  const double dx = px - e.x;
  const double dy = py - e.y;
  const double r2 = dx * dx + dy * dy + e.depth * e.depth;
  const double r = std::sqrt(r2);
  const double mu = (e.u * dx + e.v * dy + e.w * e.depth) / r;
  const double s = std::sqrt(std::max(0.0, (1 - mu) / 2));
  if (!(s > 0)) return {};
  const double position = std::min(s * KERNEL_S_STEPS, KERNEL_S_STEPS - 1e-9);
  const auto j = static_cast<std::size_t>(position);
  const double t = position - static_cast<double>(j);
  auto at = [&](const float* row) {
    return row[j] + (static_cast<double>(row[j + 1]) - row[j]) * t;
  };
  const double gain = (1 - e.upper) * at(e.gain) + e.upper * at(e.gain + KERNEL_S_STEPS + 1);
  if (!(gain > 0)) return {};
  const double mu_rho = (1 - e.upper) * at(e.mu_rho) + e.upper * at(e.mu_rho + KERNEL_S_STEPS + 1);
  const double x = mu_rho * r * EXP_STEPS_PER_UNIT;
  if (!(x < EXP_RANGE * EXP_STEPS_PER_UNIT)) return {};
  const auto k = static_cast<std::size_t>(x);
  const double transmission =
      e.exp_minus[k] + (e.exp_minus[k + 1] - e.exp_minus[k]) * (x - static_cast<double>(k));
  const double f = gain / s * e.depth / (r2 * r) * transmission;
  return {f, f * (e.coherent ? e.energy : compton_energy(e.energy, mu))};
}

// The block sides of the refinement, each a multiple of the next; the tally
// keeps the quarters of the first three.
constexpr std::array<int, 4> REFINE_SIDES = {30, 10, 2, 1};
static_assert(REFINE_SIDES[0] / 2 == BLOCK_LEVELS[0] && REFINE_SIDES[1] / 2 == BLOCK_LEVELS[1] &&
              REFINE_SIDES[2] / 2 == BLOCK_LEVELS[2]);

// Gauss-Legendre points of the 2-point rule on [0, 1].
constexpr double GAUSS_LOW = 0.5 - 0.28867513459481287, GAUSS_HIGH = 0.5 + 0.28867513459481287;

// The 2 x 2-point Gauss-Legendre integral of f over the square of side
// `size` with its corner at (x0, y0) cm.
Fluence gauss_square(const EventGeometry& e, double x0, double y0, double size) {
  Fluence sum;
  for (double gy : {GAUSS_LOW, GAUSS_HIGH}) {
    for (double gx : {GAUSS_LOW, GAUSS_HIGH}) sum += fluence_at(e, x0 + gx * size, y0 + gy * size);
  }
  const double area = size * size / 4;
  return {sum.energy * area, sum.squares * area};
}

// Whether the 2 x 2-point rule integrates f well enough over the square of
// side `size` with its corner at (x0, y0) cm: its side is at most `tile`
// times its nearest distance from the event (f varies as 1 / r^3 there), and
// near a coherent forward peak also at most half the larger of its distance
// from the peak point and a tenth of the peak's width at that distance (the
// density grows as 1 / angle towards the peak).
bool resolved(const EventGeometry& e, double x0, double y0, double size, double tile) {
  const double nx = std::max({0.0, x0 - e.x, e.x - (x0 + size)});
  const double ny = std::max({0.0, y0 - e.y, e.y - (y0 + size)});
  const double nearest2 = nx * nx + ny * ny + e.depth * e.depth;
  if (size * size > tile * tile * nearest2) return false;
  if (!(e.peak_width > 0)) return true;
  const double px = std::max({0.0, x0 - e.peak_x, e.peak_x - (x0 + size)});
  const double py = std::max({0.0, y0 - e.peak_y, e.peak_y - (y0 + size)});
  const double from_peak = std::sqrt(px * px + py * py);
  const double scale = e.peak_width * std::sqrt(nearest2);  // the peak's width on the plane
  if (from_peak > 3 * scale) return true;
  return size <= 0.5 * std::max(from_peak, 0.1 * scale);
}

// The integral of f over a square that the block walk cannot cut further
// (a pixel): cut into quarters until each is resolved with half the blocks'
// tile, at most 12 times. Only events close to the face come here, and their
// contribution to the pixel under them is the image's largest.
Fluence refined_square(const EventGeometry& e, double x0, double y0, double size, int cuts = 0) {
  if (cuts == 12 || resolved(e, x0, y0, size, 0.5 * e.tile)) return gauss_square(e, x0, y0, size);
  const double half = size / 2;
  Fluence sum = refined_square(e, x0, y0, half, cuts + 1);
  sum += refined_square(e, x0 + half, y0, half, cuts + 1);
  sum += refined_square(e, x0, y0 + half, half, cuts + 1);
  sum += refined_square(e, x0 + half, y0 + half, half, cuts + 1);
  return sum;
}

// Adds a contribution to block (bx, by) of `level`, of the event's order and
// of the squares.
void add_to_block(const EventGeometry& e, const Fluence& value, double weight, int batch, int level,
                  int bx, int by, ForcedTally& tally) {
  tally.at(batch, e.kind, level, bx, by) += forced_units(weight * value.energy);
  tally.at(batch, FORCED_SQUARES, level, bx, by) += forced_units(weight * value.squares);
}

// A block at level `level` with its corner at pixel (ix0, iy0), 0-based: its
// integral if the 2 x 2-point rule resolves f there, else its sub-blocks of
// the next level; a single pixel still unresolved is integrated by
// refined_square.
void visit_block(const EventGeometry& e, int ix0, int iy0, std::size_t level, int batch,
                 ForcedTally& tally) {
  const int side = REFINE_SIDES[level];
  const double pixel = 1.0 / CELLS_PER_CM;
  const double size = side * pixel;
  const double x0 = ix0 * pixel, y0 = iy0 * pixel;  // from the face's corner
  const bool small = resolved(e, x0, y0, size, e.tile);
  if (level + 1 == REFINE_SIDES.size() && !small) {
    const Fluence value = refined_square(e, x0, y0, size);
    if (value.energy > 0) add_to_block(e, value, e.scale, batch, LEVEL_COUNT - 1, ix0, iy0, tally);
    return;
  }
  if (small) {
    // The tally level of this block's quarters (single pixels for blocks of 2 and 1).
    const int tally_level = std::min<int>(static_cast<int>(level), LEVEL_COUNT - 1);
    const int quarter = BLOCK_LEVELS[tally_level];
    const double weight = e.scale * size * size / 4;
    for (int j = 0; j < 2; ++j) {
      const double py = y0 + (j == 0 ? GAUSS_LOW : GAUSS_HIGH) * size;
      const int qy = (iy0 + (side > 1 ? j * side / 2 : 0)) / quarter;
      for (int i = 0; i < 2; ++i) {
        const double px = x0 + (i == 0 ? GAUSS_LOW : GAUSS_HIGH) * size;
        const Fluence value = fluence_at(e, px, py);
        if (!(value.energy > 0)) continue;
        const int qx = (ix0 + (side > 1 ? i * side / 2 : 0)) / quarter;
        add_to_block(e, value, weight, batch, tally_level, qx, qy, tally);
      }
    }
    return;
  }
  const int sub = REFINE_SIDES[level + 1];
  for (int j = 0; j < side; j += sub) {
    for (int i = 0; i < side; i += sub) visit_block(e, ix0 + i, iy0 + j, level + 1, batch, tally);
  }
}

}  // namespace

void add_expected_fluence(const ForcedTables& f, const ScatterEvent& event, double weight,
                          int batch, ForcedTally& tally) {
  EventGeometry e;
  e.depth = static_cast<double>(f.geometry.z_max) - event.z;
  e.x = static_cast<double>(event.x) - f.geometry.x_min;
  e.y = static_cast<double>(event.y) - f.geometry.y_min;
  e.scale = weight;
  e.kind = forced_kind(order_after(event.before, event.kind));
  e.energy = event.energy;
  e.coherent = event.kind == InteractionKind::Coherent;
  e.exp_minus = f.exp_minus.data();
  const KernelTable& kernel = event.kind == InteractionKind::Coherent ? f.coherent : f.incoherent;
  const double position = std::clamp((event.energy - ENERGY_CUTOFF) / KERNEL_ENERGY_STEP, 0.0,
                                     kernel.gain.size() / (KERNEL_S_STEPS + 1) - 1 - 1e-9);
  const auto row = static_cast<std::size_t>(position);
  e.upper = position - static_cast<double>(row);
  e.gain = kernel.gain.data() + row * (KERNEL_S_STEPS + 1);
  e.mu_rho = kernel.mu_rho.data() + row * (KERNEL_S_STEPS + 1);
  e.u = static_cast<double>(event.incoming.cos_phi) * event.incoming.sin_theta;
  e.v = static_cast<double>(event.incoming.sin_phi) * event.incoming.sin_theta;
  e.w = event.incoming.cos_theta;
  e.tile = f.settings.tile_per_distance;
  if (event.kind == InteractionKind::Coherent && e.w > 0) {
    e.peak_x = e.x + e.u / e.w * e.depth;
    e.peak_y = e.y + e.v / e.w * e.depth;
    e.peak_width = coherent_peak_width(event.energy);
  }
  const int top = REFINE_SIDES[0];
  for (int iy0 = 0; iy0 < IMAGE_SIZE; iy0 += top) {
    for (int ix0 = 0; ix0 < IMAGE_SIZE; ix0 += top) visit_block(e, ix0, iy0, 0, batch, tally);
  }
}

}  // namespace lumora
