#pragma once

// The history of one photon, written once for every generator and scorer:
// from the focus until it is absorbed, falls below ENERGY_CUTOFF or leaves
// the phantom. What the history scores is the scorer's (scorer.h); the
// physics is the same for all.

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

#include "physics/constants.h"
#include "physics/interactions.h"
#include "physics/precision.h"
#include "transport/transport.h"

namespace lumora {

// Whether a flight's end point lies outside the phantom.
inline bool outside(const PhantomGeometry& g, float x, float y, float z) {
  return g.x_min > x || x > g.x_max || y < g.y_min || y > g.y_max || z < g.z_min || z > g.z_max;
}

// A scattering at (x, y, z) in `scattering`'s medium: the scorer is told,
// then the angle and azimuth are drawn and the photon turns there.
template <class G, class S>
void scatter_photon(G& gen, const PhysicsTables& tables, const ScatteringTable& scattering,
                    InteractionKind kind, float x, float y, float z, PhotonState& p, S& scorer) {
  const Direction flight = p.direction;
  scorer.scatter(gen, ScatterEvent{x, y, z, flight, p.energy, kind, p.order});
  const ScatterResult scatter = kind == InteractionKind::Coherent
                                    ? sample_coherent(gen, scattering, p.energy)
                                    : sample_incoherent(gen, scattering, p.energy);
  const Azimuth az = sample_azimuth(gen, tables.entries);
  p.direction = rotate_direction(flight, scatter.cos_theta_s, scatter.sin_theta_s, az.cos_phi_s,
                                 az.sin_phi_s);
  p.x = x;
  p.y = y;
  p.z = z;
  p.energy = scatter.energy;
  p.order = order_after(p.order, kind);
}

// The history from `p` on in a phantom with inserts, by exact ray tracing:
// each flight's optical depth -ln(r1) is drawn once and spent along the ray,
// stretch by stretch between the points where it enters or leaves an insert
// or leaves the phantom, at each stretch's mu rho; where it runs out the
// photon interacts in that stretch's medium (the flight's second number
// chooses how); if the phantom ends first, the photon leaves.
template <class G, class S>
void track_through_inserts(G& gen, const PhysicsTables& tables, PhotonState p, S& scorer) {
  const std::size_t media = tables.insert_media.size() + 1;
  assert(media <= MAX_MEDIA);
  auto material = [&](std::size_t m) -> const MaterialTable& {
    return m == 0 ? tables.material : tables.insert_media[m - 1].material;
  };
  std::array<Coefficients, MAX_MEDIA> c;
  std::array<double, MAX_MEDIA> mu_rho{};
  float c_energy = 0;  // no photon is followed at 0 keV
  std::vector<double> stops;
  for (;;) {
    if (!(p.energy >= ENERGY_CUTOFF)) return;
    if (p.energy != c_energy) {
      for (std::size_t m = 0; m < media; ++m) {
        c[m] = lookup_coefficients(material(m), p.energy);
        mu_rho[m] = wide(c[m].mu_total) * material(m).mix_density;
      }
      c_energy = p.energy;
    }
    const FreePath path = sample_free_path(gen, tables.entries, 1.0f, 1.0f);
    double depth = path.length;  // optical depth still to go
    const Direction& d = p.direction;
    const Ray ray{{p.x, p.y, p.z},
                  {wide(d.cos_phi) * d.sin_theta, wide(d.sin_phi) * d.sin_theta, d.cos_theta}};
    const double out = distance_out(tables.geometry, ray);
    stops.clear();
    for (const InsertRegion& r : tables.inserts) region_crossings(r, ray, out, stops);
    stops.push_back(out);
    std::sort(stops.begin(), stops.end());
    double from = 0;
    std::size_t m = 0;
    bool interacts = false;
    for (const double to : stops) {
      const double mid = (from + to) / 2;
      m = static_cast<std::size_t>(medium_at(tables,
                                             to_float(ray.origin[0] + ray.direction[0] * mid),
                                             to_float(ray.origin[1] + ray.direction[1] * mid),
                                             to_float(ray.origin[2] + ray.direction[2] * mid)));
      const double stretch = mu_rho[m] * (to - from);
      if (depth < stretch) {
        from += depth / mu_rho[m];
        interacts = true;
        break;
      }
      depth -= stretch;
      from = to;
    }
    if (!interacts) {
      scorer.exit(p);
      return;
    }
    const InteractionKind kind = choose_interaction(path.r2, c[m]);
    if (kind == InteractionKind::Photoelectric) return;
    const ScatteringTable& scattering =
        m == 0 ? tables.scattering : tables.insert_media[m - 1].scattering;
    scatter_photon(gen, tables, scattering, kind, to_float(ray.origin[0] + ray.direction[0] * from),
                   to_float(ray.origin[1] + ray.direction[1] * from),
                   to_float(ray.origin[2] + ray.direction[2] * from), p, scorer);
  }
}

// Follows one photon of the bin. The scorer is told of every coherent or
// incoherent scattering before its angle is drawn (it may draw numbers of its
// own from `gen`), and of a photon that leaves the phantom, as it set out on
// its last flight (start point, direction, energy, scatter order). A phantom
// of one material is tracked flight by flight, as the engine always has.
template <class G, class S>
void follow_photon(G& gen, const PhysicsTables& tables, const BinStart& start, S& scorer) {
  const PhantomGeometry& g = tables.geometry;
  PhotonState p;
  p.energy = start.energy;
  sample_source(gen, tables, p);
  if (!tables.inserts.empty()) {
    track_through_inserts(gen, tables, p, scorer);
    return;
  }
  // The coefficients at the current energy: those of the bin, kept through
  // coherent scatterings (which leave the energy exactly as it was) and looked
  // up anew only when the energy has changed.
  Coefficients c = start.coefficients;
  float c_energy = start.energy;
  for (;;) {
    if (!(p.energy >= ENERGY_CUTOFF)) return;
    if (p.energy != c_energy) {
      c = lookup_coefficients(tables.material, p.energy);
      c_energy = p.energy;
    }
    const FreePath path =
        sample_free_path(gen, tables.entries, c.mu_total, tables.material.mix_density);
    const float s = path.length;
    assert(s >= 0);
    const Direction flight = p.direction;
    const float x1 = to_float(wide(flight.cos_phi) * flight.sin_theta * s + p.x);
    const float y1 = to_float(wide(flight.sin_phi) * flight.sin_theta * s + p.y);
    const float z1 = to_float(wide(flight.cos_theta) * s + p.z);
    if (outside(g, x1, y1, z1)) {
      scorer.exit(p);  // still as it set out on this flight
      return;
    }
    const InteractionKind kind = choose_interaction(path.r2, c);
    if (kind == InteractionKind::Photoelectric) return;
    scatter_photon(gen, tables, tables.scattering, kind, x1, y1, z1, p, scorer);
  }
}

}  // namespace lumora
