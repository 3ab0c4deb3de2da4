#pragma once

#include <array>
#include <limits>
#include <string>

#include "analysis/cell_region.h"
#include "formats/batch_images.h"
#include "formats/result_file.h"

namespace lumora {

// A measured value and its standard error (one sigma). The error comes from
// the spread of the result's independent batches of histories; a result
// without batch images has it estimated from the spread of the cells in the
// region (`approximate`), which treats the cells as repeated measurements of
// one value: near enough on a flat part of an image, too large across an
// edge, and so always shown marked as an estimate.
struct Uncertain {
  double value = std::numeric_limits<double>::quiet_NaN();
  double error = std::numeric_limits<double>::quiet_NaN();  // NaN when it cannot be told
  bool approximate = false;
};

// A block of cells measured with errors: per image (indexed image_index) the
// sum and the mean per cell (keV), and the ratios of the summed scattered and
// primary energies, SPR = S / P and scatter fraction S / (P + S). Values are
// those of the images; errors from `batches` when they are given (not null)
// and hold the image of that name, otherwise from the cells.
struct RegionUncertainty {
  int cells = 0;
  std::array<Uncertain, IMAGE_KINDS> sumKeV;
  std::array<Uncertain, IMAGE_KINDS> meanKeV;
  Uncertain spr;
  Uncertain scatterFraction;
};

RegionUncertainty MeasureRegion(const ImageTable& images, const BatchImages* batches,
                                const CellRange& cells);

// The one way every window and lumiresult show a value with its error: the
// error to two significant digits and the value to the same decimal place
// ("3.27 ± 0.12", "12350 ± 120"); for errors outside 10^-6 to 10^7 both in
// one power of ten ("(1.2346 ± 0.0012)e+08"). An error that is unknown (NaN)
// or 0 gives the value alone to six significant digits; a value that is not
// finite gives an empty text, for the caller's own word. Marking an
// approximate error is the caller's part.
std::string FormatWithError(double value, double error);

// The error part of that text alone ("0.053", "370", "1.2e-08"); empty for an
// error that is unknown or 0.
std::string FormatError(double error);

}  // namespace lumora
