#pragma once

#include <array>
#include <vector>

#include "analysis/cell_region.h"
#include "formats/batch_images.h"
#include "formats/result_file.h"

namespace lumora {

// Sum and largest value of one image (keV per cell).
struct ImageSummary {
  double totalKeV = 0;
  double maxKeV = 0;
};

ImageSummary SummariseImage(const ImageTable& images, ImageKind kind);

// The scatter-to-primary ratio and the scatter fraction of summed energies:
// SPR = S / P and SF = S / (P + S). NaN where the denominator is 0.
struct ScatterRatios {
  double spr = 0;
  double scatterFraction = 0;
};

ScatterRatios RatiosOf(double primarySum, double scatteredSum);

// Per image of a block of cells: mean and sample standard deviation (n - 1 in
// the denominator; NaN for fewer than two cells, the mean NaN for none), and
// the ratios of the summed primary and scattered energies.
struct RegionStatistics {
  int cells = 0;
  std::array<double, IMAGE_KINDS> meanKeV{};  // indexed image_index(kind)
  std::array<double, IMAGE_KINDS> sdKeV{};
  ScatterRatios ratios;
};

RegionStatistics AnalyseRegion(const ImageTable& images, const CellRange& cells);

// Local SPR of cell (i, j): summed scattered over summed primary energy in the
// 3 x 3 cells around it, cut at the image edge (NaN where no primary).
double LocalSpr(const ImageTable& images, int i, int j);

// One point of a profile: the centre of the cell along the profile (cm), the
// mean of each image over the rows or columns averaged and its standard error
// (MeasureRegion's over those cells; NaN where it cannot be told).
struct ProfilePoint {
  double positionCm = 0;
  std::array<double, IMAGE_KINDS> keV{};  // indexed image_index(kind)
  std::array<double, IMAGE_KINDS> keVError{};
  bool approximate = false;  // the errors estimated from the cells, not from batches
};

enum class ProfileAxis { Row, Column };

// The profile along row j = `line` (Row: 150 points over i) or column
// i = `line` (Column: 150 points over j), each point the mean over `width`
// rows or columns centred on `line` (`width` odd, 1..149). Near the image edge
// the band is cut: only the rows or columns 1..150 that exist are averaged.
// The errors come from `batches` when given, otherwise from the band's cells.
std::vector<ProfilePoint> Profile(const ImageTable& images, ProfileAxis axis, int line, int width,
                                  const BatchImages* batches = nullptr);

}  // namespace lumora
