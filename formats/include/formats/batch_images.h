#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/images.h"

namespace lumora {

// The images of a run kept per batch of histories: `batches` independent
// batches, each holding the same `kinds` of 150 x 150 image in the same
// order (for example "primary", "scattered", "all", "all_e2"). Summed over the
// batches, each kind is the run's image of that name; the spread of the batch
// images is what a region's standard error is estimated from. Stored in
// Result.batches.npy as a float64 array of shape (batches, kinds, 150, 150).
struct BatchImages {
  int batches = 0;
  std::vector<std::string> kinds;
  std::vector<double> values;  // [batch][kind][iy][ix], batches * kinds * IMAGE_CELLS

  std::size_t offset(int batch, int kind, int ix, int iy) const {
    return ((static_cast<std::size_t>(batch) * kinds.size() + kind) * IMAGE_SIZE + iy) *
               IMAGE_SIZE +
           ix;
  }
  double at(int batch, int kind, int ix, int iy) const {
    return values[offset(batch, kind, ix, iy)];
  }
  double& at(int batch, int kind, int ix, int iy) { return values[offset(batch, kind, ix, iy)]; }
  // Position of the kind named `name`, or -1.
  int kind_index(const std::string& name) const;
};

// The batch file beside Result.dat.
inline constexpr const char* BATCH_IMAGES_FILE = "Result.batches.npy";

// Reads a batch file: NumPy format 1.0, little-endian float64 ('<f8'), C
// order, shape (B, K, 150, 150) with B >= 1 and K >= 1. The kinds' names are
// not in the file (Result.json holds them): `kinds` names them in order and
// must match K. Throws FileError naming the file and the problem (magic,
// version, header, dtype, order, shape, size) and reads nothing partial.
BatchImages read_batch_images(const std::string& path, const std::vector<std::string>& kinds);

// Writes `images` whole (formats/whole_file) as a NumPy 1.0 array; returns an
// empty string or a message naming the file.
std::string write_batch_images(const std::string& path, const BatchImages& images);

}  // namespace lumora
