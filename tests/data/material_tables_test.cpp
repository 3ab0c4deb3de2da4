// The set-up materials' tables data/materials/<name>.mix and .xfs: every pair
// is read by the engine's own loaders, holds its documented density, and its
// coefficient lookup follows xraylib on both sides of every absorption edge.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "formats/setup.h"
#include "physics/interactions.h"
#include "physics/tables.h"
#include "test_files.h"
#include "xraylib_reference.h"

namespace lumora {
namespace {

const std::filesystem::path kMaterials = std::filesystem::path(LUMORA_DATA_DIR) / "materials";

// Each material as docs/setups.md describes it: its parts by mass fraction
// (a chemical formula or a name of xraylib's NIST compound list) and density.
struct Material {
  const char* name;
  std::vector<std::pair<double, const char*>> parts;
  float density;  // g/cm3
};

const Material kMaterialsDescribed[] = {
    {"water", {{1, "H2O"}}, 1.0f},
    {"pmma", {{1, "Polymethyl Methacralate (Lucite, Perspex)"}}, 1.19f},
    {"bone", {{1, "Bone, Compact (ICRU)"}}, 1.85f},
    {"soft_tissue", {{1, "Tissue, Soft (ICRU four-component)"}}, 1.0f},
    {"adipose", {{1, "Adipose Tissue (ICRP)"}}, 0.92f},
    {"lung", {{1, "Lung (ICRP)"}}, 0.26f},
    {"air", {{1, "Air, Dry (near sea level)"}}, 0.001205f},
    {"aluminium", {{1, "Al"}}, 2.699f},
    {"iodine_contrast", {{1.0 / 1.01, "H2O"}, {0.01 / 1.01, "I"}}, 1.01f},
    {"lead", {{1, "Pb"}}, 11.35f},
    {"csi", {{1, "CsI"}}, 4.51f},
    {"gos", {{1, "Gd2O2S"}}, 7.44f},
    {"fibre", {{1, "C6H10O5"}}, 0.8f},
};

std::array<double, 3> Coefficients(const Material& m, double energy) {
  std::array<double, 3> sum{};
  for (const auto& [fraction, compound] : m.parts) {
    sum[0] += fraction * reference::Call(CS_Rayl_CP, compound, energy);
    sum[1] += fraction * reference::Call(CS_Compt_CP, compound, energy);
    sum[2] += fraction * reference::Call(CS_Photo_CP, compound, energy);
  }
  return sum;
}

TEST(MaterialTables, EveryMaterialOfASetUpHasItsDescribedPair) {
  ASSERT_EQ(std::size(kMaterialsDescribed), MATERIAL_NAMES.size());
  for (std::size_t i = 0; i < MATERIAL_NAMES.size(); ++i) {
    EXPECT_EQ(kMaterialsDescribed[i].name, MATERIAL_NAMES[i]);
  }
  // Water is the shipped pair itself.
  for (const char* extension : {".mix", ".xfs"}) {
    EXPECT_EQ(test::ReadText(kMaterials / (std::string("water") + extension)),
              test::ReadText(std::filesystem::path(LUMORA_DATA_DIR) /
                             ("Water" + std::string(extension))));
  }
}

// Every table loads and meets the conditions the engine checks; the lookup
// reproduces xraylib within 0.5 % at every 0.05 keV from 2 to 150 keV,
// except between the two rows that bracket an absorption edge (rows closer
// than the generator's 0.1 keV candidate step, at most one printed step apart).
TEST(MaterialTables, EngineLoadsEachPairAndItsLookupFollowsXraylibAcrossEdges) {
  for (const Material& m : kMaterialsDescribed) {
    SCOPED_TRACE(m.name);
    const MaterialTable table = load_material_table(kMaterials / (std::string(m.name) + ".mix"));
    const ScatteringTable scattering =
        load_scattering_table(kMaterials / (std::string(m.name) + ".xfs"));
    EXPECT_EQ(table.mix_density, m.density);
    EXPECT_EQ(scattering.xfs_cum_last, 1.0f);

    std::vector<std::pair<float, float>> edges;
    for (int i = 2; i <= table.mix_count; ++i) {
      if (table.mix_energy[i] - table.mix_energy[i - 1] < 0.099f)
        edges.emplace_back(table.mix_energy[i - 1], table.mix_energy[i]);
    }
    double worst = 0;
    float worst_energy = 0;
    for (int k = 40; k <= 3000; ++k) {
      const float energy = static_cast<float>(k / 20.0);
      bool inside_edge = false;
      for (const auto& [below, above] : edges) inside_edge |= energy > below && energy < above;
      if (inside_edge) continue;
      const auto got = lookup_coefficients(table, energy);
      const auto want = Coefficients(m, energy);
      const double values[] = {got.mu_coherent, got.mu_incoherent, got.mu_photo};
      for (int j = 0; j < 3; ++j) {
        const double error = std::abs(values[j] / want[j] - 1.0);
        if (error > worst) worst = error, worst_energy = energy;
      }
    }
    EXPECT_LE(worst, 0.005) << "at " << worst_energy << " keV";
  }
}

// The heavy elements' K edges lie in the spectrum: the photoelectric
// coefficient must jump there, as bracketing rows make it do.
TEST(MaterialTables, PhotoelectricCoefficientJumpsAtTheKEdges) {
  const struct {
    const char* name;
    float edge;  // keV
  } cases[] = {{"iodine_contrast", 33.17f},
               {"csi", 33.17f},
               {"csi", 35.98f},
               {"gos", 50.24f},
               {"lead", 88.00f}};
  for (const auto& c : cases) {
    const MaterialTable table = load_material_table(kMaterials / (std::string(c.name) + ".mix"));
    const float below = lookup_coefficients(table, c.edge - 0.05f).mu_photo;
    const float above = lookup_coefficients(table, c.edge + 0.05f).mu_photo;
    EXPECT_GT(above / below, 1.15f) << c.name << " at " << c.edge << " keV";
  }
}

}  // namespace
}  // namespace lumora
