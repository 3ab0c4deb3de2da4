#pragma once

namespace lumora {

// The exit-plane images of one engine run, in their order in Result.dat: the
// numeric value is the image number the file writes before each image.
enum class ImageKind { Primary = 1, Scattered = 2, All = 3 };

inline constexpr int IMAGE_KINDS = 3;
inline constexpr ImageKind ALL_IMAGE_KINDS[IMAGE_KINDS] = {ImageKind::Primary, ImageKind::Scattered,
                                                           ImageKind::All};

// Position of an image among the three, from 0, in the order of ALL_IMAGE_KINDS.
constexpr int image_index(ImageKind kind) {
  return static_cast<int>(kind) - 1;
}

// An image's name in the programs' outputs and options: "primary", "scattered"
// and "all" (every photon).
constexpr const char* image_name(ImageKind kind) {
  constexpr const char* NAMES[IMAGE_KINDS] = {"primary", "scattered", "all"};
  return NAMES[image_index(kind)];
}

// Each image has 150 x 150 cells of 0.2 cm covering the 30 cm x 30 cm exit face.
inline constexpr int IMAGE_SIZE = 150;
inline constexpr int IMAGE_CELLS = IMAGE_SIZE * IMAGE_SIZE;

// Cells per cm along either axis of an image: a cell is 1 / 5 = 0.2 cm. A float,
// as the engine multiplies its float positions by it; 5 is exact in any type.
inline constexpr float CELLS_PER_CM = 5.0f;

// The main window's picture draws each cell as 4 x 4 screen pixels: 20 pixels
// per cm, 600 x 600 pixels for the whole image.
inline constexpr int PICTURE_PIXELS_PER_CELL = 4;
inline constexpr double PICTURE_PIXELS_PER_CM = PICTURE_PIXELS_PER_CELL * CELLS_PER_CM;

}  // namespace lumora
