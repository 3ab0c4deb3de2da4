// Standard errors of regions, ratios and profiles, from batch images with
// known batch sums or estimated from the cells, and the one display rounding.
#include "analysis/uncertainty.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/image_statistics.h"
#include "analysis/picture_maps.h"

namespace lumora {
namespace {

// Five batches; over the 2 x 2 cells i = 10..11, j = 20..21 their sums are
// primary P_b = 96, 101, 101, 101, 101 and scattered S_b = 30, 30, 32, 28, 30
// (each cell a quarter), every other cell 7 in every batch. The images are the
// sums over the batches, as the engine writes them.
const CellRange REGION{10, 11, 20, 21};
constexpr double P[] = {96, 101, 101, 101, 101};
constexpr double S[] = {30, 30, 32, 28, 30};

BatchImages KnownBatches(std::vector<std::string> kinds = {"primary", "scattered", "all",
                                                           "all_e2"}) {
  BatchImages b;
  b.batches = 5;
  b.kinds = std::move(kinds);
  b.values.assign(b.batches * b.kinds.size() * IMAGE_CELLS, 7.0);
  for (int batch = 0; batch < b.batches; ++batch) {
    for (int j = REGION.jFirst; j <= REGION.jLast; ++j) {
      for (int i = REGION.iFirst; i <= REGION.iLast; ++i) {
        const double cell[] = {P[batch] / 4, S[batch] / 4, (P[batch] + S[batch]) / 4};
        for (const ImageKind kind : ALL_IMAGE_KINDS)
          if (const int k = b.kind_index(image_name(kind)); k >= 0)
            b.at(batch, k, i - 1, j - 1) = cell[image_index(kind)];
      }
    }
  }
  return b;
}

ImageTable SummedImages(const BatchImages& b) {
  ImageTable images;
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = b.kind_index(image_name(kind));
    for (int j = 1; j <= IMAGE_SIZE; ++j)
      for (int i = 1; i <= IMAGE_SIZE; ++i)
        for (int batch = 0; batch < b.batches; ++batch)
          images(kind, i, j) += k >= 0 ? b.at(batch, k, i - 1, j - 1) : 0;
  }
  return images;
}

// Hand-computed, B = 5: a total's error is sqrt(B / (B - 1) * sum of squared
// deviations of the batch sums); a ratio's sqrt(B / (B - 1) * sum((y - R x)^2)) / sum(x).
//   P: mean 100, deviations -4, 1, 1, 1, 1: sqrt(5/4 * 20) = 5
//   S: mean 30, deviations 0, 0, 2, -2, 0: sqrt(5/4 * 8) = sqrt(10)
//   P + S = 126, 131, 133, 129, 131: deviations -4, 1, 3, -1, 1: sqrt(5/4 * 28) = sqrt(35)
//   SPR = 150 / 500 = 0.3: S - 0.3 P = 1.2, -0.3, 1.7, -2.3, -0.3, squares 9.8:
//     sqrt(5/4 * 9.8) / 500 = 3.5 / 500
//   SF = 150 / 650 = 3/13: S - 3/13 (P + S) = (12, -3, 17, -23, -3) / 13, squares 980 / 169:
//     sqrt(5/4 * 980/169) / 650 = (35/13) / 650
TEST(MeasureRegion, ErrorsFromBatchSumsAreTheHandComputedOnes) {
  const BatchImages batches = KnownBatches();
  const RegionUncertainty r = MeasureRegion(SummedImages(batches), &batches, REGION);
  const int p = image_index(ImageKind::Primary), s = image_index(ImageKind::Scattered),
            a = image_index(ImageKind::All);
  const struct {
    const char* what;
    Uncertain got;
    double value, error;
  } cases[] = {
      {"primary sum", r.sumKeV[p], 500, 5},
      {"primary mean", r.meanKeV[p], 125, 1.25},
      {"scattered sum", r.sumKeV[s], 150, std::sqrt(10.0)},
      {"scattered mean", r.meanKeV[s], 37.5, std::sqrt(10.0) / 4},
      {"all sum", r.sumKeV[a], 650, std::sqrt(35.0)},
      {"all mean", r.meanKeV[a], 162.5, std::sqrt(35.0) / 4},
      {"SPR", r.spr, 0.3, 3.5 / 500},
      {"scatter fraction", r.scatterFraction, 3.0 / 13, 35.0 / 13 / 650},
  };
  EXPECT_EQ(r.cells, 4);
  for (const auto& c : cases) {
    EXPECT_NEAR(c.got.value, c.value, 1e-12 * c.value) << c.what;
    EXPECT_NEAR(c.got.error, c.error, 1e-12 * c.error) << c.what;
    EXPECT_FALSE(c.got.approximate) << c.what;
  }
  // Cells that are the same in every batch have no error.
  const RegionUncertainty flat = MeasureRegion(SummedImages(batches), &batches, {1, 5, 1, 5});
  EXPECT_EQ(flat.sumKeV[p].value, 25 * 35);
  EXPECT_EQ(flat.sumKeV[p].error, 0);
  EXPECT_EQ(flat.spr.error, 0);
}

// Without batches the cells stand in for them: primary 10, 12, 14, 16 and
// scattered 3, 3, 5, 5 in the four cells.
//   primary: mean 13, deviations -3, -1, 1, 3: sum's error sqrt(4/3 * 20)
//   scattered: deviations -1, -1, 1, 1: sqrt(4/3 * 4)
//   SPR = 16 / 52 = 4/13: s - 4/13 p = (-1, -9, 9, 1) / 13: sqrt(4/3 * 164/169) / 52
TEST(MeasureRegion, WithoutBatchesTheErrorsAreEstimatedFromTheCellsAndMarked) {
  ImageTable images;
  const double primary[] = {10, 12, 14, 16}, scattered[] = {3, 3, 5, 5};
  int n = 0;
  for (int j = REGION.jFirst; j <= REGION.jLast; ++j) {
    for (int i = REGION.iFirst; i <= REGION.iLast; ++i, ++n) {
      images(ImageKind::Primary, i, j) = primary[n];
      images(ImageKind::Scattered, i, j) = scattered[n];
    }
  }
  const RegionUncertainty r = MeasureRegion(images, nullptr, REGION);
  const int p = image_index(ImageKind::Primary), s = image_index(ImageKind::Scattered);
  EXPECT_EQ(r.sumKeV[p].value, 52);
  EXPECT_NEAR(r.sumKeV[p].error, std::sqrt(4.0 / 3 * 20), 1e-12);
  EXPECT_NEAR(r.meanKeV[p].error, std::sqrt(4.0 / 3 * 20) / 4, 1e-12);
  EXPECT_NEAR(r.sumKeV[s].error, std::sqrt(4.0 / 3 * 4), 1e-12);
  EXPECT_NEAR(r.spr.value, 4.0 / 13, 1e-15);
  EXPECT_NEAR(r.spr.error, std::sqrt(4.0 / 3 * 164 / 169) / 52, 1e-12);
  for (const Uncertain& u : {r.sumKeV[p], r.meanKeV[s], r.spr, r.scatterFraction})
    EXPECT_TRUE(u.approximate);

  // One cell, or none, tells no error.
  const RegionUncertainty one = MeasureRegion(images, nullptr, {10, 10, 20, 20});
  EXPECT_EQ(one.meanKeV[p].value, 10);
  EXPECT_TRUE(std::isnan(one.meanKeV[p].error));
  EXPECT_TRUE(std::isnan(one.spr.error));
  EXPECT_TRUE(std::isnan(MeasureRegion(images, nullptr, {1, 0, 1, 0}).meanKeV[p].value));

  // Batches without the scattered image: its errors and the ratios' come from the cells.
  const BatchImages partial = KnownBatches({"primary", "all"});
  const RegionUncertainty mixed = MeasureRegion(images, &partial, REGION);
  EXPECT_FALSE(mixed.sumKeV[p].approximate);
  EXPECT_EQ(mixed.sumKeV[p].error, 5);
  EXPECT_TRUE(mixed.sumKeV[s].approximate);
  EXPECT_TRUE(mixed.spr.approximate);
  EXPECT_NEAR(mixed.spr.error, std::sqrt(4.0 / 3 * 164 / 169) / 52, 1e-12);
}

// A profile point is the mean over its band, with that mean's error: a band of
// one cell of the region has batch values P_b / 4 (error 5 / 4); a band of
// three adds two cells of 7 in every batch (the sum's error still 5 / 2).
TEST(Profile, EachPointCarriesTheErrorOfItsBandMean) {
  const BatchImages batches = KnownBatches();
  const ImageTable images = SummedImages(batches);
  const int p = image_index(ImageKind::Primary);
  const std::vector<ProfilePoint> one = Profile(images, ProfileAxis::Row, 20, 1, &batches);
  EXPECT_EQ(one[9].keV[p], 125);
  EXPECT_NEAR(one[9].keVError[p], 1.25, 1e-12);
  EXPECT_EQ(one[0].keVError[p], 0);
  EXPECT_FALSE(one[9].approximate);
  const std::vector<ProfilePoint> three = Profile(images, ProfileAxis::Column, 11, 3, &batches);
  EXPECT_NEAR(three[19].keV[p], (125 + 125 + 35) / 3.0, 1e-12);
  EXPECT_NEAR(three[19].keVError[p], 2.5 / 3, 1e-12);

  // Without batches: the band's cells (125, 125, 35 at j = 20), and none for a band of one.
  const std::vector<ProfilePoint> estimated = Profile(images, ProfileAxis::Column, 11, 3);
  EXPECT_TRUE(estimated[19].approximate);
  EXPECT_NEAR(estimated[19].keVError[p], std::sqrt(3.0 / 2 * (2 * 30.0 * 30 + 60.0 * 60)) / 3,
              1e-9);
  EXPECT_TRUE(std::isnan(Profile(images, ProfileAxis::Row, 20, 1)[9].keVError[p]));
}

// Every cell a quarter of P_b and S_b: each 3 x 3 block's SPR is 0.3 with the
// error 0.007 of the region above (a ratio's error does not change when both
// sums are scaled alike).
TEST(TypicalLocalSpr, TheMediansOverTheFieldOfTheMapsRatiosAndTheirErrors) {
  BatchImages batches{5, {"scattered", "primary"}, {}};
  batches.values.resize(5 * 2 * IMAGE_CELLS);
  for (int b = 0; b < 5; ++b)
    for (int j = 0; j < IMAGE_SIZE; ++j)
      for (int i = 0; i < IMAGE_SIZE; ++i) {
        batches.at(b, 0, i, j) = S[b] / 4;
        batches.at(b, 1, i, j) = P[b] / 4;
      }
  const ImageTable images = SummedImages(batches);
  const std::vector<double> map = LocalSprMap(images);
  const Uncertain typical = TypicalLocalSpr(images, map, &batches);
  EXPECT_NEAR(typical.value, 0.3, 1e-12);
  EXPECT_NEAR(typical.error, 0.007, 1e-12);
  EXPECT_FALSE(typical.approximate);
  EXPECT_TRUE(TypicalLocalSpr(images, map, nullptr).approximate);
  const Uncertain none =
      TypicalLocalSpr(images, std::vector<double>(IMAGE_CELLS, std::nan("")), &batches);
  EXPECT_TRUE(std::isnan(none.value));
  EXPECT_TRUE(std::isnan(none.error));
}

TEST(FormatWithError, TwoDigitsOfTheErrorAndTheValueToTheSamePlace) {
  const double nan = std::nan("");
  const struct {
    double value, error;
    const char* text;
  } cases[] = {
      {3.2749, 0.0532, "3.275 ± 0.053"},
      {0.3, 0.007, "0.3000 ± 0.0070"},
      {0.23077, 0.0996, "0.23 ± 0.10"},  // the error's carry moves the place
      {-0.0004, 0.0123, "0.000 ± 0.012"},
      {0, 0.5, "0.00 ± 0.50"},
      {-41.26, 3.14, "-41.3 ± 3.1"},
      {12345.6, 123, "12350 ± 120"},
      {100, 99.96, "100 ± 100"},
      {987654321, 2345678, "987700000 ± 2300000"},
      {1.23456e9, 1.234e7, "(1.235 ± 0.012)e+09"},
      {1.5e-8, 2.5e-9, "(1.50 ± 0.25)e-08"},
      {42, nan, "42"},
      {1234567, 0, "1.23457e+06"},
      {nan, 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatWithError(c.value, c.error), c.text) << c.value << " " << c.error;
  const std::pair<double, const char*> alone[] = {
      {0.0532, "0.053"}, {0.0996, "0.10"}, {365.1, "370"}, {2.5e-9, "2.5e-09"}, {0, ""}, {nan, ""}};
  for (const auto& [error, text] : alone) EXPECT_EQ(FormatError(error), text) << error;
}

}  // namespace
}  // namespace lumora
