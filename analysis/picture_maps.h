#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/uncertainty.h"
#include "formats/result_file.h"

namespace lumora {

// An image of w x h pixels, row by row from the top, 8-bit RGB per pixel.
struct RgbRaster {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes per pixel

  void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    p[0] = r, p[1] = g, p[2] = b;
  }
};

// Image `kind` in the grey levels of the window (GreyLevel on the scale
// `imageMax`), cell (i, j) filling zoom x zoom pixels with row j = 1 at the top.
RgbRaster RenderGrey(const ImageTable& images, ImageKind kind, double imageMax, int zoom);

// The largest value of one image, and of all three.
double ImageMaximum(const ImageTable& images, ImageKind kind);
double ImageMaximum(const ImageTable& images);

// The SPR map: the local SPR (3 x 3 cells) of every cell, indexed
// (j - 1) * 150 + (i - 1); NaN where there is no primary, and where the 3 x 3
// mean primary is below half its median over the irradiated field
// (15, 15, 20, 20), too few primary photons for a meaningful ratio.
std::vector<double> LocalSprMap(const ImageTable& images);

// What the SPR map's legend says of its noise: the median over the irradiated
// field of the ratios the map shows (`value`) and of their standard errors
// (`error`, MeasureRegion's of each 3 x 3 block: from `batches` when given,
// else estimated from the cells and `approximate`); NaN when it shows none there.
Uncertain TypicalLocalSpr(const ImageTable& images, const std::vector<double>& sprMap,
                          const BatchImages* batches);

// The top of the SPR map's colour scale: the 99th percentile of the map's
// ratios in the irradiated field, so that a few noisy cells do not set the
// scale; 1 when there is none.
double SprScaleTop(const std::vector<double>& sprMap);

// Colour of an SPR on the scale 0..top: a perceptually ordered ramp from dark
// violet through blue and green to yellow; values above `top` take the
// over-range colour, an undefined SPR light grey.
struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb SprColour(double spr, double top);
inline constexpr Rgb NO_SPR_COLOUR{210, 210, 210};
inline constexpr Rgb SPR_OVER_RANGE_COLOUR{240, 80, 200};  // magenta, outside the ramp

}  // namespace lumora
