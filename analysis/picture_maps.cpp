#include "analysis/picture_maps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/cell_region.h"
#include "analysis/grey_level.h"
#include "analysis/image_statistics.h"

namespace lumora {

RgbRaster RenderGrey(const ImageTable& images, ImageKind kind, double imageMax, int zoom) {
  RgbRaster raster{IMAGE_SIZE * zoom, IMAGE_SIZE * zoom, {}};
  raster.rgb.resize(3 * static_cast<size_t>(raster.width) * raster.height);
  for (int j = 1; j <= IMAGE_SIZE; ++j) {
    for (int i = 1; i <= IMAGE_SIZE; ++i) {
      const auto g = static_cast<std::uint8_t>(GreyLevel(images(kind, i, j), imageMax));
      for (int y = (j - 1) * zoom; y < j * zoom; ++y)
        for (int x = (i - 1) * zoom; x < i * zoom; ++x) raster.set(x, y, g, g, g);
    }
  }
  return raster;
}

double ImageMaximum(const ImageTable& images, ImageKind kind) {
  return SummariseImage(images, kind).maxKeV;
}

double ImageMaximum(const ImageTable& images) {
  double top = 0;
  for (const ImageKind kind : ALL_IMAGE_KINDS) top = std::max(top, ImageMaximum(images, kind));
  return top;
}

namespace {

// A ratio is drawn only where the 3 x 3 mean primary reaches this share of its
// median over the irradiated field. Below it lie the cells outside the field,
// whose few primary photons come from the neighbouring field cells of their
// 3 x 3 block, and, in a short run, cells with too few primary photons for
// their ratio to mean anything.
constexpr double MIN_PRIMARY_SHARE = 0.5;
// The top of the colour scale: this quantile of the field's ratios, so that a
// few noisy cells do not squeeze the rest into the bottom colours.
constexpr double SCALE_QUANTILE = 0.99;

// The finite values of a map (indexed as LocalSprMap) in the irradiated field.
std::vector<double> FieldValues(const std::vector<double>& map) {
  const CellRange field = CellsInRectangle(FIELD_REGION);
  std::vector<double> values;
  for (int j = field.jFirst; j <= field.jLast; ++j)
    for (int i = field.iFirst; i <= field.iLast; ++i) {
      const double value = map[(j - 1) * IMAGE_SIZE + (i - 1)];
      if (std::isfinite(value)) values.push_back(value);
    }
  return values;
}

// The value of rank ceil(q n) among the n `values` (reordered), which must not be empty.
double Quantile(std::vector<double>& values, double q) {
  const auto rank = std::max<std::ptrdiff_t>(
      0, static_cast<std::ptrdiff_t>(std::ceil(q * static_cast<double>(values.size()))) - 1);
  std::nth_element(values.begin(), values.begin() + rank, values.end());
  return values[rank];
}

}  // namespace

std::vector<double> LocalSprMap(const ImageTable& images) {
  std::vector<double> map(IMAGE_CELLS), primary(IMAGE_CELLS);
  for (int j = 1; j <= IMAGE_SIZE; ++j)
    for (int i = 1; i <= IMAGE_SIZE; ++i) {
      const RegionStatistics around = AnalyseRegion(images, CellsAround(i, j, 1));
      map[(j - 1) * IMAGE_SIZE + (i - 1)] = around.ratios.spr;
      primary[(j - 1) * IMAGE_SIZE + (i - 1)] = around.meanKeV[image_index(ImageKind::Primary)];
    }
  std::vector<double> fieldPrimary = FieldValues(primary);
  if (fieldPrimary.empty()) return map;
  const double least = MIN_PRIMARY_SHARE * Quantile(fieldPrimary, 0.5);
  for (std::size_t k = 0; k < map.size(); ++k)
    if (primary[k] < least) map[k] = std::numeric_limits<double>::quiet_NaN();
  return map;
}

Uncertain TypicalLocalSpr(const ImageTable& images, const std::vector<double>& sprMap,
                          const BatchImages* batches) {
  const CellRange field = CellsInRectangle(FIELD_REGION);
  std::vector<double> ratios, errors;
  bool approximate = batches == nullptr;
  for (int j = field.jFirst; j <= field.jLast; ++j)
    for (int i = field.iFirst; i <= field.iLast; ++i) {
      if (!std::isfinite(sprMap[(j - 1) * IMAGE_SIZE + (i - 1)])) continue;
      const Uncertain spr = MeasureRegion(images, batches, CellsAround(i, j, 1)).spr;
      ratios.push_back(spr.value);
      if (std::isfinite(spr.error)) errors.push_back(spr.error);
      approximate = spr.approximate;
    }
  Uncertain typical;
  typical.approximate = approximate;
  if (!ratios.empty()) typical.value = Quantile(ratios, 0.5);
  if (!errors.empty()) typical.error = Quantile(errors, 0.5);
  return typical;
}

double SprScaleTop(const std::vector<double>& sprMap) {
  std::vector<double> values = FieldValues(sprMap);
  const double top = values.empty() ? 0 : Quantile(values, SCALE_QUANTILE);
  return top > 0 ? top : 1;
}

Rgb SprColour(double spr, double top) {
  if (std::isnan(spr)) return NO_SPR_COLOUR;
  if (spr > top) return SPR_OVER_RANGE_COLOUR;
  static constexpr Rgb RAMP[] = {
      {68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {253, 231, 37}};
  constexpr int STEPS = std::size(RAMP) - 1;
  const double t = std::clamp(spr / top, 0.0, 1.0) * STEPS;
  const int k = std::min(STEPS - 1, static_cast<int>(t));
  const double f = t - k;
  auto mix = [f](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
  };
  return {mix(RAMP[k].r, RAMP[k + 1].r), mix(RAMP[k].g, RAMP[k + 1].g),
          mix(RAMP[k].b, RAMP[k + 1].b)};
}

}  // namespace lumora
