/*
 * Computes per-image totals and maxima, the mean and sample standard deviation of each image over
 * a CellRange, scatter-to-primary ratios and line profiles from an ImageTable. Sum walks a
 * CellRange row by row and serves both AnalyseRegion and LocalSpr, which hand their summed primary
 * and scattered energies to RatiosOf. Profile builds each point from MeasureRegion over a band one
 * cell wide. An empty CellRange makes every loop skip, so its sums are zero.
 */
#include "analysis/image_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/uncertainty.h"

namespace lumora {

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

double Sum(const ImageTable& images, ImageKind kind, const CellRange& cells) {
  double sum = 0;
  for (int j = cells.jFirst; j <= cells.jLast; ++j)
    for (int i = cells.iFirst; i <= cells.iLast; ++i) sum += images(kind, i, j);
  return sum;
}

}  // namespace

// maxKeV starts at 0, so an image holding only negative values reports 0 as its maximum.
ImageSummary SummariseImage(const ImageTable& images, ImageKind kind) {
  ImageSummary summary;
  for (int j = 1; j <= IMAGE_SIZE; ++j) {
    for (int i = 1; i <= IMAGE_SIZE; ++i) {
      summary.totalKeV += images(kind, i, j);
      summary.maxKeV = std::max(summary.maxKeV, images(kind, i, j));
    }
  }
  return summary;
}

ScatterRatios RatiosOf(double primarySum, double scatteredSum) {
  const double both = primarySum + scatteredSum;
  // Example: P = 0 and S = 5 give an SPR of NaN but a scatter fraction of 1.
  return {primarySum != 0 ? scatteredSum / primarySum : NOT_A_NUMBER,
          both != 0 ? scatteredSum / both : NOT_A_NUMBER};
}

// Two passes (mean, then squared deviations from it) keep the standard
// deviation accurate when it is small beside the mean.
RegionStatistics AnalyseRegion(const ImageTable& images, const CellRange& cells) {
  RegionStatistics stats;
  stats.cells = cells.cells();
  std::array<double, IMAGE_KINDS> sums{};
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    sums[k] = Sum(images, kind, cells);
    // With no cells the mean is NaN, and the squares loop below does not run.
    const double mean = stats.cells > 0 ? sums[k] / stats.cells : NOT_A_NUMBER;
    double squares = 0;
    for (int j = cells.jFirst; j <= cells.jLast; ++j)
      for (int i = cells.iFirst; i <= cells.iLast; ++i)
        squares += (images(kind, i, j) - mean) * (images(kind, i, j) - mean);
    stats.meanKeV[k] = mean;
    stats.sdKeV[k] = stats.cells > 1 ? std::sqrt(squares / (stats.cells - 1)) : NOT_A_NUMBER;
  }
  stats.ratios =
      RatiosOf(sums[image_index(ImageKind::Primary)], sums[image_index(ImageKind::Scattered)]);
  return stats;
}

double LocalSpr(const ImageTable& images, int i, int j) {
  const CellRange around = CellsAround(i, j, 1);
  return RatiosOf(Sum(images, ImageKind::Primary, around),
                  Sum(images, ImageKind::Scattered, around))
      .spr;
}

std::vector<ProfilePoint> Profile(const ImageTable& images, ProfileAxis axis, int line, int width,
                                  const BatchImages* batches) {
  const int half = width / 2;
  const int first = std::max(1, line - half), last = std::min(IMAGE_SIZE, line + half);
  std::vector<ProfilePoint> points(IMAGE_SIZE);
  for (int k = 1; k <= IMAGE_SIZE; ++k) {
    ProfilePoint& point = points[k - 1];
    point.positionCm = CellCentreCm(k);
    // For Row, point k is column i = k taken over rows first..last. For Column, it is row j = k
    // taken over columns first..last.
    const CellRange band =
        axis == ProfileAxis::Row ? CellRange{k, k, first, last} : CellRange{first, last, k, k};
    const RegionUncertainty measured = MeasureRegion(images, batches, band);
    for (const ImageKind kind : ALL_IMAGE_KINDS) {
      point.keV[image_index(kind)] = measured.meanKeV[image_index(kind)].value;
      point.keVError[image_index(kind)] = measured.meanKeV[image_index(kind)].error;
    }
    // The flag is taken from the all-photon image's mean alone.
    point.approximate = measured.meanKeV[image_index(ImageKind::All)].approximate;
  }
  return points;
}

}  // namespace lumora
