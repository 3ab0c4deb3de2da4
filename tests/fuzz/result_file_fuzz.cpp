// Result.dat loader: any text is refused with a message that names the file
// and leaves the images and their maximum exactly as they were, or fills the
// three images with finite values whose largest (at least 0) becomes the
// maximum; every cell then gets a grey level from white to black.
#include <algorithm>
#include <cmath>

#include "analysis/grey_level.h"
#include "formats/file_error.h"
#include "formats/result_file.h"
#include "fuzz_support.h"

using namespace lumora;

namespace {

constexpr double SENTINEL_MAX = -3.5;

const ImageTable& SentinelImages() {
  static const ImageTable table = [] {
    ImageTable t;
    for (const ImageKind kind : ALL_IMAGE_KINDS) {
      for (int j = 1; j <= IMAGE_SIZE; ++j) {
        for (int i = 1; i <= IMAGE_SIZE; ++i) t(kind, i, j) = -7.25;
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::input_file("Result.dat", data, size);
  ImageTable images = SentinelImages();
  double imageMax = SENTINEL_MAX;
  try {
    read_result_file(file, images, imageMax);
  } catch (const FileError& e) {
    fuzz::check_names_file(e.what(), file);
    fuzz::check(images == SentinelImages() && imageMax == SENTINEL_MAX,
                "refused load changed the images");
    return 0;
  }
  double top = 0;
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    for (int j = 1; j <= IMAGE_SIZE; ++j) {
      for (int i = 1; i <= IMAGE_SIZE; ++i) {
        fuzz::check(std::isfinite(images(kind, i, j)), "value not finite");
        top = std::max(top, images(kind, i, j));
      }
    }
  }
  fuzz::check(imageMax == top, "maximum is not the largest value");
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    for (int j = 1; j <= IMAGE_SIZE; ++j) {
      for (int i = 1; i <= IMAGE_SIZE; ++i) {
        const int g = GreyLevel(images(kind, i, j), imageMax);
        fuzz::check(g >= 0 && g <= 255, "grey level outside 0 to 255");
      }
    }
  }
  return 0;
}
