// Beam quality of Tucker spectra on the shipped Mus2018.dat against a measured radiation
// quality: 70 kV, 20 degree tungsten target, 2.5 mm Al, first HVL 2.29 mm Al
// (docs/beam_quality.md).

#include <gtest/gtest.h>

#include "spectrum/attenuation_table.h"
#include "spectrum/beam_quality.h"
#include "spectrum/tucker_model.h"

namespace lumora {
namespace {

TEST(ShippedBeamQuality, SeventyKvFirstHalfValueLayerWithinFivePercentOfTheMeasuredOne) {
  AttenuationTable table;
  ASSERT_EQ(LoadAttenuationTable(std::filesystem::path(LUMORA_DATA_DIR) / "Mus2018.dat", table),
            "");
  SpectrumTables tables;
  ASSERT_EQ(ComputeTuckerSpectrum({70, 20, 2.5, 0, 0}, table, tables), SpectrumRefusal::None);
  BeamQuality q;
  ASSERT_EQ(ComputeBeamQuality(tables.Spectrum, table, q), "");
  EXPECT_NEAR(q.hvl1_mm_al, 2.29, 0.05 * 2.29);
  EXPECT_GT(q.hvl2_mm_al, q.hvl1_mm_al);
  EXPECT_LT(q.effective_energy_kev, q.mean_energy_kev);
}

}  // namespace
}  // namespace lumora
