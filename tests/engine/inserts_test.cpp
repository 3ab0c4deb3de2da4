// Transport through inserts of other materials: which medium holds a point,
// and the primary transmission along rays through a bone disc, an iodine
// vessel and an air cavity against Beer-Lambert from the material tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine_test_files.h"
#include "transport/photon_history.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

Insert insert(InsertShape shape, const std::string& material, std::array<double, 3> centre,
              double diameter, double length, std::array<double, 3> size = {}) {
  Insert i;
  i.shape = shape;
  i.material = material;
  i.centre_cm = centre;
  i.diameter_cm = diameter;
  i.length_cm = length;
  i.size_cm = size;
  return i;
}

// A 5 cm water phantom with a bone disc (4 cm across, 1 cm thick), an iodine
// vessel along z (1 cm across, 3 cm long) and an air cavity (2 cm across).
lumora::Setup three_inserts() {
  lumora::Setup s;
  s.phantom.thickness_cm = 5;
  s.phantom.inserts = {insert(InsertShape::Cylinder, "bone", {8, 15, 2}, 4, 1),
                       insert(InsertShape::Cylinder, "iodine_contrast", {15, 15, 2.5}, 1, 3),
                       insert(InsertShape::Sphere, "air", {22, 15, 2.5}, 2, 0)};
  return s;
}

PhysicsTables three_insert_tables(const fs::path& dir) {
  test::copy_water_tables(dir);
  test::write_material(dir, "bone", "1.92");
  test::write_material(dir, "iodine_contrast", "1.35");
  test::write_material(dir, "air", "0.0012");
  return load_physics_tables(dir, three_inserts(), false);
}

TEST(Inserts, TheLastInsertHoldingAPointHoldsIt) {
  const auto dir = test::ScratchDirectory();
  test::copy_water_tables(dir);
  test::write_material(dir, "bone", "1.92");
  test::write_material(dir, "air", "0.0012");
  lumora::Setup s;
  s.phantom.inserts = {insert(InsertShape::Box, "bone", {10, 10, 10}, 0, 0, {4, 4, 4}),
                       insert(InsertShape::Sphere, "air", {12, 10, 10}, 2, 0),
                       insert(InsertShape::Cylinder, "bone", {20, 20, 5}, 2, 4)};
  const PhysicsTables t = load_physics_tables(dir, s, false);
  ASSERT_EQ(t.insert_media.size(), 2u);  // bone's tables read once
  struct Case {
    float x, y, z;
    const char* medium;
  };
  const Case cases[] = {
      {8.5f, 10, 10, "bone"},     {11.5f, 10, 10, "air"},    {12.9f, 10, 10, "air"},
      {12, 11.9f, 10, "bone"},    {20, 20.9f, 6.9f, "bone"}, {20, 20, 7.1f, "water"},
      {20.7f, 20.8f, 5, "water"},  // outside the cylinder's circle, inside its square
      {1, 1, 1, "water"},
  };
  for (const Case& c : cases) {
    const int m = medium_at(t, c.x, c.y, c.z);
    EXPECT_EQ(m == 0 ? "water" : t.insert_media[m - 1].name, c.medium)
        << c.x << " " << c.y << " " << c.z;
  }
}

// Counts the photons that leave the phantom without interacting.
struct PrimaryCounter {
  std::int64_t primaries = 0;
  void begin(std::int64_t) {}
  template <class G>
  void scatter(G&, const ScatterEvent&) {}
  void exit(const PhotonState& p) { primaries += p.order == ScatterOrder::Unscattered; }
};

// The length (cm) of the ray o + t d, t >= 0, inside a sphere.
double sphere_chord(std::array<double, 3> o, std::array<double, 3> d, std::array<double, 3> c,
                    double radius) {
  double b = 0, q = 0;
  for (int i = 0; i < 3; ++i) {
    b += d[i] * (o[i] - c[i]);
    q += (o[i] - c[i]) * (o[i] - c[i]);
  }
  const double disc = b * b - (q - radius * radius);
  return disc > 0 ? 2 * std::sqrt(disc) : 0;
}

TEST(Inserts, PrimaryTransmissionAlongEachRayIsBeerLambert) {
  const auto dir = test::ScratchDirectory();
  const PhysicsTables t = three_insert_tables(dir);
  const float energy = 80.0f;
  auto mu_rho = [&](const MaterialTable& m) {
    return static_cast<double>(lookup_coefficients(m, energy).mu_total) * m.mix_density;
  };
  const double water = mu_rho(t.material);
  auto medium = [&](const std::string& name) {
    for (const Medium& m : t.insert_media) {
      if (m.name == name) return mu_rho(m.material);
    }
    ADD_FAILURE() << name;
    return 0.0;
  };
  const double bone = medium("bone"), iodine = medium("iodine_contrast"), air = medium("air");
  const double tilt = 0.2;  // sin theta of the oblique ray, towards +x
  const double cos_tilt = std::sqrt(1 - tilt * tilt);
  struct Ray {
    const char* what;
    float x, y;  // entry point at z = 0
    bool oblique;
    double exponent;  // sum of mu rho times path
  };
  const double sphere = sphere_chord({21.5, 15.3, 0}, {0, 0, 1}, {22, 15, 2.5}, 1);
  const double slant = sphere_chord({21.6, 15, 0}, {tilt, 0, cos_tilt}, {22, 15, 2.5}, 1);
  const Ray rays[] = {
      {"water only", 4, 4, false, water * 5},
      {"bone disc", 7, 16, false, water * 4 + bone * 1},
      {"iodine vessel", 15.2f, 14.9f, false, water * 2 + iodine * 3},
      {"air cavity", 21.5f, 15.3f, false, water * (5 - sphere) + air * sphere},
      {"air cavity, oblique", 21.6f, 15, true,
       (water * (5 - slant * cos_tilt) / cos_tilt + air * slant)},
  };
  const std::int64_t photons = 1'000'000;
  for (const Ray& ray : rays) {
    PrimaryCounter counter;
    for (std::int64_t n = 0; n < photons; ++n) {
      PhotonState p;
      p.energy = energy;
      p.x = ray.x;
      p.y = ray.y;
      if (ray.oblique) {
        p.direction.cos_theta = static_cast<float>(cos_tilt);
        p.direction.sin_theta = static_cast<float>(tilt);
      }
      PhiloxStream gen = history_stream(7, 1, static_cast<std::uint64_t>(n));
      track_through_inserts(gen, t, p, counter);
    }
    const double measured = static_cast<double>(counter.primaries) / photons;
    const double expected = std::exp(-ray.exponent);
    // At least four standard errors of the count.
    EXPECT_NEAR(measured / expected, 1, 0.005)
        << ray.what << ": " << measured << " vs " << expected;
  }
}

}  // namespace
}  // namespace lumora
