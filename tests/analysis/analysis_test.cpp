#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/cell_region.h"
#include "analysis/image_statistics.h"
#include "analysis/picture_maps.h"
#include "analysis/result_csv.h"

namespace lumora {
namespace {

TEST(CellsInRectangle, EdgesOnCellCentresAreIncluded) {
  const struct {
    Rectangle r;
    CellRange expected;
  } cases[] = {
      {CENTRE_ROI, {71, 80, 71, 80}},
      {FIELD_REGION, {26, 125, 26, 125}},
      // Edges exactly on centres 14.1 and 15.9: both cells counted.
      {{15, 15, 1.8, 1.8}, {71, 80, 71, 80}},
      // Edges a hair inside them: both lost.
      {{15, 15, 1.79, 1.79}, {72, 79, 72, 79}},
      // Decimals that binary rounding puts just off the grid: 0.3 - 0.2/2 = 0.2.
      {{0.3, 0.7, 0.2, 0.2}, {2, 2, 4, 4}},
      {{1.1, 1.1, 0, 0}, {6, 6, 6, 6}},
      // Zero width between two centres holds no cell.
      {{15, 15, 0, 0}, {76, 75, 76, 75}},
      // Reaching outside the image is cut at its edge.
      {{0, 30, 2, 2}, {1, 5, 146, 150}},
      {{-5, 15, 2, 2}, {1, 0, 71, 80}},
      {{15, 15, 100, 100}, {1, 150, 1, 150}},
  };
  for (const auto& c : cases) {
    const CellRange got = CellsInRectangle(c.r);
    const std::string where = std::to_string(c.r.x) + "," + std::to_string(c.r.y) + "," +
                              std::to_string(c.r.width) + "," + std::to_string(c.r.height);
    if (c.expected.empty()) {
      EXPECT_TRUE(got.empty()) << where;
      EXPECT_EQ(got.cells(), 0) << where;
      continue;
    }
    EXPECT_EQ(got.iFirst, c.expected.iFirst) << where;
    EXPECT_EQ(got.iLast, c.expected.iLast) << where;
    EXPECT_EQ(got.jFirst, c.expected.jFirst) << where;
    EXPECT_EQ(got.jLast, c.expected.jLast) << where;
  }
  EXPECT_EQ(CellsInRectangle(CENTRE_ROI).cells(), 100);
}

TEST(CellGeometry, CentresAndPositions) {
  EXPECT_DOUBLE_EQ(CellCentreCm(1), 0.1);
  EXPECT_DOUBLE_EQ(CellCentreCm(150), 29.9);
  const struct {
    double cm;
    int cell;
  } cases[] = {{0, 1}, {0.199, 1}, {0.2, 2}, {15, 76}, {29.99, 150}, {30, 0}, {-0.01, 0}};
  for (const auto& c : cases) EXPECT_EQ(CellAt(c.cm), c.cell) << c.cm;
}

TEST(ParseRectangle, AcceptsFourNumbersAndNamesWhatIsWrong) {
  const struct {
    const char* text;
    bool ok;
    const char* errorPart;
  } cases[] = {
      {"15,15,2,2", true, ""},
      {"+1.5,2e1,0,0.4", true, ""},
      {"15,15,2", false, "four"},
      {"15,15,2,2,2", false, "'2,2'"},
      {"15,,2,2", false, "''"},
      {"a,15,2,2", false, "'a'"},
      {"15,15,-2,2", false, "negative"},
      {"15, 15,2,2", false, "' 15'"},
      {"15,15,2,inf", false, "'inf'"},
      {"15,15,2,nan", false, "'nan'"},
      {"", false, "four"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto r = ParseRectangle(c.text, error);
    EXPECT_EQ(r.has_value(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << ": " << error;
    }
  }
  std::string error;
  const auto r = ParseRectangle("+1.5,2e1,0,0.4", error);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->x, 1.5);
  EXPECT_EQ(r->y, 20);
  EXPECT_EQ(r->width, 0);
  EXPECT_EQ(r->height, 0.4);
}

// Primary 100 + i everywhere, scattered 2 j, all their sum: every statistic is known.
ImageTable Ramp() {
  ImageTable images;
  for (int j = 1; j <= IMAGE_SIZE; ++j)
    for (int i = 1; i <= IMAGE_SIZE; ++i) {
      images(ImageKind::Primary, i, j) = 100 + i;
      images(ImageKind::Scattered, i, j) = 2 * j;
      images(ImageKind::All, i, j) = 100 + i + 2 * j;
    }
  return images;
}

TEST(AnalyseRegion, MeansSampleDeviationsAndRatios) {
  const RegionStatistics s = AnalyseRegion(Ramp(), CellsInRectangle(CENTRE_ROI));
  EXPECT_EQ(s.cells, 100);
  EXPECT_DOUBLE_EQ(s.meanKeV[0], 175.5);  // i = 71..80
  EXPECT_DOUBLE_EQ(s.meanKeV[1], 151);    // 2 j, j = 71..80
  EXPECT_DOUBLE_EQ(s.meanKeV[2], 326.5);
  // Ten values 1..10, each ten times: sample variance 10 * 82.5 / 99.
  EXPECT_NEAR(s.sdKeV[0], std::sqrt(825.0 / 99), 1e-12);
  EXPECT_NEAR(s.sdKeV[1], 2 * std::sqrt(825.0 / 99), 1e-12);
  EXPECT_NEAR(s.sdKeV[2], std::sqrt(5 * 825.0 / 99), 1e-12);
  EXPECT_DOUBLE_EQ(s.ratios.spr, 151 / 175.5);
  EXPECT_DOUBLE_EQ(s.ratios.scatterFraction, 151 / 326.5);

  const RegionStatistics one = AnalyseRegion(Ramp(), {3, 3, 4, 4});
  EXPECT_EQ(one.meanKeV[0], 103);
  EXPECT_TRUE(std::isnan(one.sdKeV[0]));
  const RegionStatistics none = AnalyseRegion(Ramp(), CellsInRectangle({15, 15, 0, 0}));
  EXPECT_EQ(none.cells, 0);
  EXPECT_TRUE(std::isnan(none.meanKeV[0]));
  EXPECT_TRUE(std::isnan(none.ratios.spr));
}

TEST(ScatterRatios, UndefinedWithoutPrimaryOrEnergy) {
  EXPECT_EQ(RatiosOf(4, 1).spr, 0.25);
  EXPECT_EQ(RatiosOf(4, 1).scatterFraction, 0.2);
  EXPECT_TRUE(std::isnan(RatiosOf(0, 1).spr));
  EXPECT_EQ(RatiosOf(0, 1).scatterFraction, 1);
  EXPECT_TRUE(std::isnan(RatiosOf(0, 0).scatterFraction));
}

TEST(LocalSpr, ThreeByThreeCutAtTheEdge) {
  const ImageTable images = Ramp();
  // Inside: primary mean 100 + i, scattered mean 2 j.
  EXPECT_DOUBLE_EQ(LocalSpr(images, 10, 20), 40.0 / 110);
  // Corner (1, 1): cells i, j = 1..2 only.
  EXPECT_DOUBLE_EQ(LocalSpr(images, 1, 1), 3.0 / 101.5);
  EXPECT_DOUBLE_EQ(LocalSpr(images, 150, 150), (2 * 149.5) / 249.5);
}

TEST(Profile, AveragesTheBandAndCutsItAtTheEdge) {
  const ImageTable images = Ramp();
  const auto row = Profile(images, ProfileAxis::Row, 75, 3);
  ASSERT_EQ(row.size(), 150u);
  EXPECT_DOUBLE_EQ(row[0].positionCm, 0.1);
  EXPECT_DOUBLE_EQ(row[9].keV[0], 110);  // i = 10
  EXPECT_DOUBLE_EQ(row[9].keV[1], 150);  // rows 74..76
  EXPECT_DOUBLE_EQ(row[9].keV[2], 260);

  // Row 1 with width 5: rows 1..3 exist, mean of 2 j is 4.
  EXPECT_DOUBLE_EQ(Profile(images, ProfileAxis::Row, 1, 5)[0].keV[1], 4);
  // Column 150 with width 11: columns 145..150, mean of 100 + i is 247.5.
  const auto column = Profile(images, ProfileAxis::Column, 150, 11);
  EXPECT_DOUBLE_EQ(column[149].positionCm, 29.9);
  EXPECT_DOUBLE_EQ(column[149].keV[0], 247.5);
  EXPECT_DOUBLE_EQ(column[149].keV[1], 300);  // along j = 150
}

TEST(Csv, ImagesAsReadAndProfilesWithHeader) {
  ImageTable images;
  images(ImageKind::Scattered, 1, 1) = 0.123;
  images(ImageKind::Scattered, 150, 1) = 1.5e+12;
  images(ImageKind::Scattered, 2, 150) = 12.3;
  const std::string csv = FormatImageCsv(images, ImageKind::Scattered);
  EXPECT_EQ(csv.substr(0, 8), "0.123,0,");
  const size_t firstEnd = csv.find('\n');
  EXPECT_EQ(csv.substr(firstEnd - 9, 10), "0,1.5e+12\n");
  EXPECT_EQ(csv.substr(csv.rfind('\n', csv.size() - 2) + 1, 8), "0,12.3,0");
  size_t lines = 0, commas = 0;
  for (char c : csv) lines += c == '\n', commas += c == ',';
  EXPECT_EQ(lines, 150u);
  EXPECT_EQ(commas, 150u * 149);

  const std::string profile = FormatProfileCsv({{0.1, {1, 2.5, 3.5}}, {0.3, {NAN, 0, 1.0 / 3}}});
  EXPECT_EQ(profile,
            "position_cm,primary_keV,scattered_keV,all_keV\n0.1,1,2.5,3.5\n"
            "0.3,nan,0,0.3333333333333333\n");

  // Two profiles to six significant digits under a heading naming their lines and the run.
  const std::string pair =
      FormatProfilePairCsv({12, 34, 5, "実行条件: シード 7"}, {{0.1, {1234567.8, 2.5, 1.0 / 3}}},
                           {{0.1, {NAN, 0, 29.94999}}});
  EXPECT_EQ(pair,
            "# 水平プロファイル 行 j = 12; 垂直プロファイル 列 i = 34; 平均幅 5 セル; "
            "実行条件: シード 7\n"
            "position_cm,row_primary_keV,row_scattered_keV,row_all_keV,"
            "column_primary_keV,column_scattered_keV,column_all_keV\n"
            "0.1,1.23457e+06,2.5,0.333333,nan,0,29.95\n");
}

TEST(RenderGrey, WindowGreysZoomedWithRowOneOnTop) {
  ImageTable images;
  images(ImageKind::Primary, 1, 1) = 100;  // half of 200: 127.5 rounds to the even 128
  images(ImageKind::Primary, 2, 1) = 200;
  images(ImageKind::Primary, 1, 2) = 50;
  const RgbRaster raster = RenderGrey(images, ImageKind::Primary, 200, 2);
  ASSERT_EQ(raster.width, 300);
  auto grey = [&](int x, int y) { return raster.rgb[3 * (y * raster.width + x)]; };
  EXPECT_EQ(grey(0, 0), 128);
  EXPECT_EQ(grey(1, 1), 128);
  EXPECT_EQ(grey(2, 0), 0);
  EXPECT_EQ(grey(0, 2), 191);  // 255 - 63.75 = 191.25
  EXPECT_EQ(grey(4, 4), 255);
  EXPECT_EQ(ImageMaximum(images, ImageKind::Primary), 200);
  EXPECT_EQ(ImageMaximum(images, ImageKind::Scattered), 0);
  EXPECT_EQ(ImageMaximum(images), 200);
}

// The irradiated field (cells 26..125) at SPR 1 with five noisy specks, and
// one stray primary photon outside it, as a short run gives.
ImageTable SpeckledField() {
  ImageTable images;
  for (int j = 26; j <= 125; ++j)
    for (int i = 26; i <= 125; ++i) {
      images(ImageKind::Primary, i, j) = 100;
      images(ImageKind::Scattered, i, j) = 100;
    }
  for (int i = 40; i <= 100; i += 15) images(ImageKind::Scattered, i, 60) = 1000;
  images(ImageKind::Primary, 10, 10) = 1;
  images(ImageKind::Scattered, 10, 10) = 100;
  return images;
}

TEST(SprMap, ScaleToThe99thPercentileAndGreyWeakPrimary) {
  const std::vector<double> map = LocalSprMap(SpeckledField());
  auto at = [&](int i, int j) { return map[(j - 1) * 150 + (i - 1)]; };
  EXPECT_EQ(at(75, 75), 1);
  EXPECT_EQ(at(26, 75), 1);             // the field's edge: the cells outside add nothing
  EXPECT_TRUE(std::isnan(at(26, 26)));  // its corner: a primary mean of 4/9 of the field's
  EXPECT_TRUE(std::isnan(at(25, 75)));  // beside it: 1/3
  EXPECT_DOUBLE_EQ(at(41, 61), 2);      // beside a speck: (8 * 100 + 1000) / 900
  EXPECT_TRUE(std::isnan(at(10, 10)));  // a primary mean of 1/9 keV beside the field's 100
  EXPECT_TRUE(std::isnan(at(11, 9)));
  EXPECT_TRUE(std::isnan(at(1, 1)));  // no primary at all
  // The 45 cells of SPR 2 are fewer than 1 % of the field's 10 000.
  const double top = SprScaleTop(map);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(SprColour(at(41, 61), top), SPR_OVER_RANGE_COLOUR);
  EXPECT_EQ(SprColour(at(75, 75), top), (Rgb{253, 231, 37}));
  EXPECT_EQ(SprColour(at(10, 10), top), NO_SPR_COLOUR);

  EXPECT_EQ(SprColour(0, 2), (Rgb{68, 1, 84}));
  EXPECT_EQ(SprColour(1, 2), (Rgb{33, 145, 140}));
  EXPECT_EQ(SprColour(2, 2), (Rgb{253, 231, 37}));
  EXPECT_EQ(SprColour(2.001, 2), SPR_OVER_RANGE_COLOUR);
  EXPECT_EQ(SprColour(NAN, 2), NO_SPR_COLOUR);
  EXPECT_EQ(SprScaleTop(std::vector<double>(IMAGE_CELLS, NAN)), 1);
}

}  // namespace
}  // namespace lumora
