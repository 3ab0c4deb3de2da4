#include "picture_maps.h"

#include <algorithm>
#include <cmath>

#include "cell_region.h"
#include "grey_level.h"
#include "image_statistics.h"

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

std::vector<double> LocalSprMap(const ImageTable& images) {
  std::vector<double> map(IMAGE_CELLS);
  for (int j = 1; j <= IMAGE_SIZE; ++j)
    for (int i = 1; i <= IMAGE_SIZE; ++i)
      map[(j - 1) * IMAGE_SIZE + (i - 1)] = LocalSpr(images, i, j);
  return map;
}

double SprScaleTop(const std::vector<double>& sprMap) {
  const CellRange field = CellsInRectangle(FIELD_REGION);
  double top = 0;
  for (int j = field.jFirst; j <= field.jLast; ++j)
    for (int i = field.iFirst; i <= field.iLast; ++i) {
      const double spr = sprMap[(j - 1) * IMAGE_SIZE + (i - 1)];
      if (std::isfinite(spr)) top = std::max(top, spr);
    }
  return top > 0 ? top : 1;
}

Rgb SprColour(double spr, double top) {
  if (std::isnan(spr)) return NO_SPR_COLOUR;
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
