#pragma once

#include <vector>

#include "scoring/tally.h"

namespace lumora {

// One image of IMAGE_SIZE x IMAGE_SIZE pixels in double, pixel (ix, iy) from
// 1 at index (ix - 1) + IMAGE_SIZE * (iy - 1).
using PixelImage = std::vector<double>;

inline PixelImage make_pixel_image() {
  return PixelImage(static_cast<std::size_t>(IMAGE_SIZE) * IMAGE_SIZE, 0.0);
}

}  // namespace lumora
