#include "transport/transport.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "physics/constants.h"
#include "physics/precision.h"
#include "physics/turn_trig.h"

namespace lumora {

PhantomGeometry make_geometry(const Setup& setup) {
  PhantomGeometry g;
  g.x_max = to_float(setup.phantom.width_cm);
  g.y_max = to_float(setup.phantom.length_cm);
  g.z_max = to_float(setup.phantom.thickness_cm);
  g.fsd = to_float(setup.beam.focus_to_surface_cm);
  const float half_width = to_float(setup.beam.field_cm[0] / 2);
  const float half_height = to_float(setup.beam.field_cm[1] / 2);
  g.field_half_angle = to_float(std::atan(wide(half_width) / g.fsd));
  g.field_half_angle_y = to_float(std::atan(wide(half_height) / g.fsd));
  g.air_gap = to_float(setup.detector.air_gap_cm);
  g.detector_x0 = to_float((wide(g.x_max) + g.x_min - DETECTOR_SIDE) / 2);
  g.detector_y0 = to_float((wide(g.y_max) + g.y_min - DETECTOR_SIDE) / 2);
  return g;
}

PhantomGeometry make_geometry() {
  return make_geometry(Setup{});
}

bool contains(const InsertRegion& r, float x, float y, float z) {
  const double dx = x - r.centre[0];
  const double dy = y - r.centre[1];
  const double dz = z - r.centre[2];
  switch (r.shape) {
    case InsertShape::Box:
      return std::fabs(dx) <= r.half[0] && std::fabs(dy) <= r.half[1] && std::fabs(dz) <= r.half[2];
    case InsertShape::Cylinder:
      return dx * dx + dy * dy <= r.half[0] * r.half[0] && std::fabs(dz) <= r.half[2];
    case InsertShape::Sphere:
      return dx * dx + dy * dy + dz * dz <= r.half[0] * r.half[0];
  }
  return false;
}

namespace {

// The two roots of a t^2 + 2 b t + c = 0 (a > 0), if real and distinct.
void add_roots(double a, double b, double c, double limit, std::vector<double>& distances) {
  const double disc = b * b - a * c;
  if (!(disc > 0) || !(a > 0)) return;
  const double root = std::sqrt(disc);
  for (double t : {(-b - root) / a, (-b + root) / a}) {
    if (t > 0 && t < limit) distances.push_back(t);
  }
}

// The entry and exit distances of the ray through the slab |x_i - centre_i| <= half_i.
void add_slab(const InsertRegion& r, std::size_t i, const Ray& ray, double limit,
              std::vector<double>& distances) {
  const double d = ray.direction[i];
  if (d == 0) return;
  for (double face : {r.centre[i] - r.half[i], r.centre[i] + r.half[i]}) {
    const double t = (face - ray.origin[i]) / d;
    if (t > 0 && t < limit) distances.push_back(t);
  }
}

}  // namespace

void region_crossings(const InsertRegion& r, const Ray& ray, double limit,
                      std::vector<double>& distances) {
  const auto& o = ray.origin;
  const auto& d = ray.direction;
  // A box's or cylinder's faces are crossed where the point lies on them;
  // extra distances only split a stretch of one medium, which is harmless.
  switch (r.shape) {
    case InsertShape::Box:
      for (std::size_t i = 0; i < 3; ++i) add_slab(r, i, ray, limit, distances);
      return;
    case InsertShape::Cylinder: {
      const double dx = o[0] - r.centre[0], dy = o[1] - r.centre[1];
      add_roots(d[0] * d[0] + d[1] * d[1], dx * d[0] + dy * d[1],
                dx * dx + dy * dy - r.half[0] * r.half[0], limit, distances);
      add_slab(r, 2, ray, limit, distances);
      return;
    }
    case InsertShape::Sphere: {
      const double dx = o[0] - r.centre[0], dy = o[1] - r.centre[1], dz = o[2] - r.centre[2];
      add_roots(1, dx * d[0] + dy * d[1] + dz * d[2],
                dx * dx + dy * dy + dz * dz - r.half[0] * r.half[0], limit, distances);
      return;
    }
  }
}

double distance_out(const PhantomGeometry& g, const Ray& ray) {
  const std::array<double, 3> low = {g.x_min, g.y_min, g.z_min};
  const std::array<double, 3> high = {g.x_max, g.y_max, g.z_max};
  double out = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < 3; ++i) {
    const double d = ray.direction[i];
    if (d > 0) out = std::min(out, (high[i] - ray.origin[i]) / d);
    if (d < 0) out = std::min(out, (low[i] - ray.origin[i]) / d);
  }
  return std::max(out, 0.0);
}

int medium_at(const PhysicsTables& tables, float x, float y, float z) {
  for (auto r = tables.inserts.rbegin(); r != tables.inserts.rend(); ++r) {
    if (contains(*r, x, y, z)) return r->medium + 1;
  }
  return 0;
}

namespace {

InsertRegion region_of(const Insert& insert, int medium) {
  InsertRegion r{insert.shape, medium, insert.centre_cm, {}};
  switch (insert.shape) {
    case InsertShape::Box:
      for (std::size_t i = 0; i < 3; ++i) r.half[i] = insert.size_cm[i] / 2;
      break;
    case InsertShape::Cylinder:
      r.half = {insert.diameter_cm / 2, insert.diameter_cm / 2, insert.length_cm / 2};
      break;
    case InsertShape::Sphere:
      r.half.fill(insert.diameter_cm / 2);
      break;
  }
  return r;
}

}  // namespace

PhysicsTables load_physics_tables(const std::filesystem::path& directory, const Setup& setup,
                                  bool with_entry_tables) {
  PhysicsTables t;
  const std::string& phantom = setup.phantom.material;
  t.material = load_material_table(material_file(directory, phantom, ".mix"));
  t.scattering = load_scattering_table(material_file(directory, phantom, ".xfs"));
  t.geometry = make_geometry(setup);
  for (const Insert& insert : setup.phantom.inserts) {
    auto same = std::ranges::find(t.insert_media, insert.material, &Medium::name);
    if (same == t.insert_media.end()) {
      t.insert_media.push_back(
          {insert.material, load_material_table(material_file(directory, insert.material, ".mix")),
           load_scattering_table(material_file(directory, insert.material, ".xfs"))});
      same = t.insert_media.end() - 1;
    }
    t.inserts.push_back(region_of(insert, static_cast<int>(same - t.insert_media.begin())));
  }
  t.detector = load_detector_model(directory, setup);
  if (with_entry_tables) t.entries = make_entry_tables(t.geometry);
  return t;
}

PhysicsTables load_physics_tables(const std::filesystem::path& directory, bool with_entry_tables) {
  return load_physics_tables(directory, Setup{}, with_entry_tables);
}

float source_offset_of(float r, const PhantomGeometry& geometry) {
  const float angle = to_float((wide(r) - 0.5) * geometry.field_half_angle * 2);
  return to_float(std::tan(wide(angle)) * wide(geometry.fsd));
}

EntryTables make_entry_tables(const PhantomGeometry& geometry) {
  EntryTables t;
  t.ln_uniform.resize(RNG_MODULUS);
  t.azimuth_cos.resize(RNG_MODULUS);
  t.azimuth_sin.resize(RNG_MODULUS);
  t.source_offset.resize(RNG_MODULUS);
  for (std::int32_t entry = 0; entry < RNG_MODULUS; ++entry) {
    const float u = uniform_of(entry);
    if (entry > 0) t.ln_uniform[entry] = std::log(wide(u));
    const Azimuth a = azimuth_of(u);
    t.azimuth_cos[entry] = a.cos_phi_s;
    t.azimuth_sin[entry] = a.sin_phi_s;
    t.source_offset[entry] = source_offset_of(u, geometry);
  }
  return t;
}

namespace {

// The offset of a source ray for one draw along x (or y, for `half_angle` the
// field's along that axis): read from the entry tables for the exact engine's
// generator, whose geometry is always the fixed one with its square field,
// computed for a Philox stream.
float draw_source_offset(Generator& gen, const PhysicsTables& tables, float half_angle) {
  assert(half_angle == tables.geometry.field_half_angle);
  (void)half_angle;
  return tables.entries.source_offset[next_entry(gen)];
}

// In single precision, as sample_azimuth for a Philox stream (turn_trig.h).
float draw_source_offset(PhiloxStream& gen, const PhysicsTables& tables, float half_angle) {
  return small_angle_tan((next_uniform(gen) - 0.5f) * half_angle * 2) * tables.geometry.fsd;
}

}  // namespace

template <class G>
void sample_source(G& gen, const PhysicsTables& tables, PhotonState& photon) {
  const PhantomGeometry& geometry = tables.geometry;
  const double fsd = geometry.fsd;
  // Offsets of the ray on the entrance face from its centre, from the
  // projected beam angles of two draws. The lagged-Fibonacci generator never
  // returns 0.5, so rho is never 0 in the exact engine; a Philox stream can
  // (once in 2^48 photons), and then the ray runs along the axis.
  const float xs = draw_source_offset(gen, tables, geometry.field_half_angle);
  const float ys = draw_source_offset(gen, tables, geometry.field_half_angle_y);
  const float rho2 = to_float(wide(ys) * ys + wide(xs) * xs);
  Direction& d = photon.direction;
  d.cos_theta = to_float(fsd / std::sqrt(fsd * fsd + rho2));
  d.sin_theta = to_float(std::sqrt(wide(rho2)) / std::sqrt(fsd * fsd + rho2));
  if (rho2 > 0) {
    d.cos_phi = to_float(xs / std::sqrt(wide(rho2)));
    d.sin_phi = to_float(ys / std::sqrt(wide(rho2)));
  } else {
    d.cos_phi = 1;
    d.sin_phi = 0;
  }
  photon.x = to_float((wide(geometry.x_max) - geometry.x_min) * 0.5 + xs);
  photon.y = to_float((wide(geometry.y_max) - geometry.y_min) * 0.5 + ys);
  photon.z = 0;
  photon.order = ScatterOrder::Unscattered;
}

FreePath sample_free_path(Generator& gen, const EntryTables& entries, float mu_total,
                          float mix_density) {
  std::int32_t r1;
  std::int32_t r2;
  do {
    r1 = next_entry(gen);
    r2 = next_entry(gen);
  } while (r1 == 0);  // only entry 0 gives the uniform number 0
  return {to_float(-(entries.ln_uniform[r1] / (wide(mu_total) * mix_density))), uniform_of(r2)};
}

FreePath sample_free_path(PhiloxStream& gen, const EntryTables&, float mu_total,
                          float mix_density) {
  const double ln_r1 = std::log(next_open_uniform(gen));
  const float r2 = next_uniform(gen);
  return {to_float(-(ln_r1 / (wide(mu_total) * mix_density))), r2};
}

BinStart bin_start(const MaterialTable& material, float bin_energy) {
  return {bin_energy, lookup_coefficients(material, bin_energy)};
}

template void sample_source(Generator&, const PhysicsTables&, PhotonState&);
template void sample_source(PhiloxStream&, const PhysicsTables&, PhotonState&);

}  // namespace lumora
