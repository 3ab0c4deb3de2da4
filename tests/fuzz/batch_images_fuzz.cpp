// Result.batches.npy reader: any bytes are refused with an error that names
// the file, or give finite values of one kind in a whole number of batches
// that fill the file exactly after its header.
#include <cmath>

#include "formats/batch_images.h"
#include "formats/file_error.h"
#include "fuzz_support.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::input_file("Result.batches.npy", data, size);
  const std::vector<std::string> kinds = {"all"};
  BatchImages images;
  try {
    images = read_batch_images(file.string(), kinds);
  } catch (const FileError& e) {
    fuzz::check_names_file(e.what(), file);
    return 0;
  }
  fuzz::check(images.batches >= 1 && images.kinds == kinds, "batches or kinds not as read");
  const std::size_t bytes = images.values.size() * sizeof(double);
  fuzz::check(images.values.size() == images.batches * kinds.size() * IMAGE_CELLS,
              "values for another shape");
  fuzz::check(size > bytes + 10 && size - bytes == 10u + (data[8] | data[9] << 8),
              "values do not fill the file after its header");
  for (const double value : images.values) fuzz::check(std::isfinite(value), "value not finite");
  return 0;
}
