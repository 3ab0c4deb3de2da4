#pragma once

// Photon transport in the phantom: the source, free flights and the history
// of one photon from the focus until it is absorbed, falls below
// ENERGY_CUTOFF or leaves the phantom. A phantom of one material has flight
// lengths exponential in its total attenuation coefficient, interpolated
// log-log in the material table; one with inserts of other materials is
// ray-traced through them (photon_history.h). Only photons are followed:
// the energy of a photoelectric absorption and of Compton electrons counts as
// deposited where it happens and is not scored. Like the samplers, the
// history is written once for both generators (instantiated in transport.cpp).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/images.h"
#include "formats/setup.h"
#include "physics/detector_response.h"
#include "physics/interactions.h"
#include "physics/tables.h"
#include "random/rng.h"

namespace lumora {

// The geometry (cm): a block x_min..x_max x y_min..y_max x z_min..z_max, the
// focus on the central axis fsd in front of the entrance face z = 0, a beam
// whose projected half-angles cover the field at the entrance face, and the
// detector plane air_gap behind the exit face. The detector's
// IMAGE_SIZE x IMAGE_SIZE cells are centred on the axis whatever the block's
// size; its corner is (detector_x0, detector_y0). Without a set-up: a water
// block 30 x 30 x 20 cm, fsd 80 cm, a 20 x 20 cm field, the detector at the
// exit face, which it covers exactly.
struct PhantomGeometry {
  float x_min = 0.0f;
  float x_max = 30.0f;
  float y_min = 0.0f;
  float y_max = 30.0f;
  float z_min = 0.0f;
  float z_max = 20.0f;
  float fsd = 80.0f;
  float field_half_angle = 0;    // x: atan(half the field's width / fsd), set by make_geometry
  float field_half_angle_y = 0;  // y: the same of its height
  float air_gap = 0;
  float detector_x0 = 0;
  float detector_y0 = 0;
};

// The detector's side (cm): IMAGE_SIZE cells of 1 / CELLS_PER_CM.
constexpr float DETECTOR_SIDE = IMAGE_SIZE / CELLS_PER_CM;

// The geometry a set-up describes; make_geometry() is that of the default
// set-up, the engine's fixed geometry.
PhantomGeometry make_geometry(const Setup& setup);
PhantomGeometry make_geometry();

// An insert as the history tests it: its shape, its medium (an index into
// PhysicsTables::insert_media) and its extent: the centre, and the half sizes
// of a box, the radius in half[0] and half length in half[2] of a cylinder
// along z, the radius in half[0] of a sphere.
struct InsertRegion {
  InsertShape shape = InsertShape::Box;
  int medium = 0;
  std::array<double, 3> centre{};
  std::array<double, 3> half{};
};

bool contains(const InsertRegion& region, float x, float y, float z);

// A ray from a point along unit direction cosines (u, v, w), in double.
struct Ray {
  std::array<double, 3> origin{};
  std::array<double, 3> direction{};
};

// Appends to `distances` every distance in (0, limit) along the ray at which
// it enters or leaves the region.
void region_crossings(const InsertRegion& region, const Ray& ray, double limit,
                      std::vector<double>& distances);

// The distance along the ray (from a point inside) to where it leaves the block.
double distance_out(const PhantomGeometry& geometry, const Ray& ray);

// The tables of one material an insert is made of.
struct Medium {
  std::string name;
  MaterialTable material;
  ScatteringTable scattering;
};

// Everything a history and its scorer read and never change. `material` and
// `scattering` are the phantom's; the inserts, later ones first where they
// overlap, are made of `insert_media`.
struct PhysicsTables {
  MaterialTable material;
  ScatteringTable scattering;
  PhantomGeometry geometry;
  EntryTables entries;  // from make_entry_tables(geometry)
  std::vector<Medium> insert_media;
  std::vector<InsertRegion> inserts;
  DetectorModel detector;
};

// The phantom and every insert medium is at most one of these.
constexpr std::size_t MAX_MEDIA = 17;

// The medium at a point inside the phantom: 0 for the phantom's own, k + 1
// for insert_media[k] (the last insert that holds the point).
int medium_at(const PhysicsTables& tables, float x, float y, float z);

// The tables of the set-up's materials in `directory` (the phantom's first,
// .mix before .xfs; the loaders' errors pass through), its geometry, its
// detector and, if asked for, the entry tables. Without a set-up: Water.mix
// and Water.xfs and the fixed geometry, as the engine has always read them.
PhysicsTables load_physics_tables(const std::filesystem::path& directory, const Setup& setup,
                                  bool with_entry_tables = true);
PhysicsTables load_physics_tables(const std::filesystem::path& directory,
                                  bool with_entry_tables = true);

// The offset (cm) from the centre of the entrance face of a source ray whose
// projected beam angle is (r - 0.5) * field_half_angle * 2 (x; the exact
// engine, which never takes a set-up, uses it for y as well).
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
