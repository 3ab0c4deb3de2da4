#pragma once

// Photon transport in the phantom: the source, free flights and the history
// of one photon from the focus until it is absorbed, falls below
// ENERGY_CUTOFF or leaves the phantom. The phantom is homogeneous water; the
// flight lengths are exponential in the total attenuation coefficient,
// interpolated log-log in the material table. Only photons are followed: the
// energy of a photoelectric absorption and of Compton electrons counts as
// deposited where it happens and is not scored. Like the samplers, the
// history is written once for both generators (instantiated in transport.cpp).

#include <cstdint>
#include <filesystem>
#include <optional>

#include "formats/images.h"
#include "physics/interactions.h"
#include "physics/tables.h"
#include "random/rng.h"

namespace lumora {

// The fixed set-up (cm): a water block 0..30 x 0..30 x 0..20, the focus on the
// central axis fsd in front of the entrance face z = 0, and a beam that
// covers 20 cm x 20 cm at the entrance face.
constexpr float FIELD_HALF_WIDTH = 10.0f;  // cm at the entrance face

struct PhantomGeometry {
  float x_min = 0.0f;
  float x_max = 30.0f;
  float y_min = 0.0f;
  float y_max = 30.0f;
  float z_min = 0.0f;
  float z_max = 20.0f;
  float fsd = 80.0f;
  float field_half_angle = 0;  // atan(FIELD_HALF_WIDTH / fsd), set by make_geometry
};

PhantomGeometry make_geometry();

// Everything a history reads and never changes.
struct PhysicsTables {
  MaterialTable material;
  ScatteringTable scattering;
  PhantomGeometry geometry;
  EntryTables entries;  // from make_entry_tables(geometry)
};

// The tables of Water.mix and Water.xfs in `directory` (in that order; the
// loaders' errors pass through), the fixed geometry and, if asked for, the
// entry tables.
PhysicsTables load_physics_tables(const std::filesystem::path& directory,
                                  bool with_entry_tables = true);

// The offset (cm) from the centre of the entrance face of a source ray whose
// projected beam angle is (r - 0.5) * field_half_angle * 2.
float source_offset_of(float r, const PhantomGeometry& geometry);

// Free-path logarithms, scattering azimuths and source offsets for every
// generator entry.
EntryTables make_entry_tables(const PhantomGeometry& geometry);

// How a photon has scattered so far: not at all (a primary photon), once by
// an incoherent (Compton) or a coherent (Rayleigh) scattering, or more than
// once. The scattered image is the sum of the last three.
enum class ScatterOrder { Unscattered, SingleCompton, SingleRayleigh, Multiple };
constexpr int SCATTER_ORDERS = 4;

// The order after one more scattering of `kind`.
constexpr ScatterOrder order_after(ScatterOrder before, InteractionKind kind) {
  if (before != ScatterOrder::Unscattered) return ScatterOrder::Multiple;
  return kind == InteractionKind::Coherent ? ScatterOrder::SingleRayleigh
                                           : ScatterOrder::SingleCompton;
}

// The image a photon of that order scores in: primary or scattered.
constexpr ImageKind image_kind_of(ScatterOrder order) {
  return order == ScatterOrder::Unscattered ? ImageKind::Primary : ImageKind::Scattered;
}

// The one photon in flight: start point of the current flight, direction,
// energy, and how it has scattered (which image it scores in).
struct PhotonState {
  float energy = 0;  // keV
  float x = 0;
  float y = 0;
  float z = 0;
  Direction direction;
  ScatterOrder order = ScatterOrder::Unscattered;
};

struct FreePath {
  float length = 0;  // cm
  float r2 = 0;      // second number of the accepted pair; chooses the interaction
};

// A new photon at the entrance face, uniform in the two projected beam
// angles (two draws). The energy is left as it is.
template <class G>
void sample_source(G& gen, const PhysicsTables& tables, PhotonState& photon);

// Exponential path length -ln(r1) / (mu_total * density) and the number r2
// that chooses the interaction. The exact engine's generator reads ln(r1)
// from the entry tables and draws a pair with r1 = 0 again whole; a Philox
// stream takes r1 from (0, 1), so it never needs to.
FreePath sample_free_path(Generator& gen, const EntryTables& entries, float mu_total,
                          float mix_density);
FreePath sample_free_path(PhiloxStream& gen, const EntryTables& entries, float mu_total,
                          float mix_density);

// What every photon of one energy bin starts with: the bin energy and the
// coefficients at that energy. The lookup depends on the energy alone, so it
// is made once per bin instead of once per photon.
struct BinStart {
  float energy = 0;  // keV
  Coefficients coefficients;
};

BinStart bin_start(const MaterialTable& material, float bin_energy);

// The work of one energy bin: its number, what its photons start with, how
// many there are and the number of the first (a later one for a round of a
// run with a precision target).
struct BinWork {
  int bin = 0;
  BinStart start;
  std::int64_t photons = 0;
  std::int64_t first = 0;
};

// A coherent or incoherent scattering as it happens: where, the direction
// and energy the photon arrived with, which kind, and how the photon had
// scattered before. The history's scorer is told of it (photon_history.h).
struct ScatterEvent {
  float x = 0;
  float y = 0;
  float z = 0;
  Direction incoming;
  float energy = 0;  // keV, before the scattering
  InteractionKind kind = InteractionKind::Coherent;
  ScatterOrder before = ScatterOrder::Unscattered;
};

}  // namespace lumora
