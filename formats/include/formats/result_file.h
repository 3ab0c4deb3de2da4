#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "formats/file_error.h"
#include "formats/images.h"

namespace lumora {

// Result.dat, written by the engine and loaded by the control program: for
// each image its number (" 1", " 2", " 3"), then 150 lines of 150 fields, row
// iy by row iy, ix running fastest; every line ends with CR LF.

// Items in the file: per image its number, then its 22 500 values.
inline constexpr int RESULT_ITEMS = IMAGE_KINDS * (1 + IMAGE_CELLS);

// ---- The engine's side: writing from its float tally ----

// Position of pixel (kind, ix, iy), all from 1, in the engine's tally: kind
// varies fastest, then ix, then iy.
constexpr int tally_index(int kind, int ix, int iy) {
  return (kind - 1) + IMAGE_KINDS * ((ix - 1) + IMAGE_SIZE * (iy - 1));
}

// One 10-character field: ".ddd" mantissa, "E", signed two-digit exponent,
// right-aligned (format_scientific with three digits); a value that is not
// finite fills the field with asterisks.
std::string format_result_number(float value);

// The whole Result.dat text of a tally of IMAGE_KINDS * IMAGE_CELLS values
// laid out as tally_index says.
std::string format_result_file(std::span<const float> tally);

// Replaces `file` whole with that text. Returns an empty string on success,
// otherwise a message naming the file (any earlier file is then left as it was).
std::string write_result_file(const std::filesystem::path& file, std::span<const float> tally);

// ---- The control program's side: loading into doubles ----

// Energy fluence per cell (keV), addressed (kind, i, j) with i, j from 1:
// column i along the phantom's x axis, row j along its y axis.
class ImageTable {
 public:
  ImageTable() : values_(IMAGE_KINDS * IMAGE_CELLS, 0.0) {}

  double& operator()(ImageKind kind, int i, int j) { return values_[index(kind, i, j)]; }
  double operator()(ImageKind kind, int i, int j) const { return values_[index(kind, i, j)]; }

  bool operator==(const ImageTable&) const = default;

 private:
  static int index(ImageKind kind, int i, int j) {
    return (image_index(kind) * IMAGE_SIZE + (j - 1)) * IMAGE_SIZE + (i - 1);
  }

  std::vector<double> values_;
};

// Why a result file could not be loaded, with the figures its message names,
// so that a window in another language can word it itself.
struct ResultFileProblem {
  enum class Kind { Missing, CannotOpen, Unreadable, TooFewItems, NotANumber };
  Kind kind;
  std::string file;
  int item_number = 0;    // TooFewItems: the items found; NotANumber: the item's place, from 1
  std::string item = {};  // NotANumber: the item, its first 40 characters and "..." if longer
};

// The problem as the control program shows it in Japanese: the file, what is
// wrong and, where it helps, what to do.
std::string describe_result_file_problem(const ResultFileProblem& problem);

// Thrown by read_result_file: a FileError worded by describe_result_file_problem.
struct ResultFileError : FileError {
  explicit ResultFileError(ResultFileProblem problem);
  ResultFileProblem problem;
};

// Reads the result file as a stream of items separated by blanks, tabs,
// commas and line ends, without relying on its line structure. For each kind
// of ALL_IMAGE_KINDS one item (the image number, not examined) is skipped,
// then the values are read with i running fastest and rows j following from 1
// to 150.
// Items after the last needed one are not read. `image_max` becomes the
// largest value over all three images, found while reading.
//
// A file that cannot be opened or read, has too few items or an item that is
// not a finite number throws ResultFileError with a message for the user
// naming the file and the problem; `images` and `image_max` are then left
// exactly as they were.
void read_result_file(const std::filesystem::path& file, ImageTable& images, double& image_max);

}  // namespace lumora
