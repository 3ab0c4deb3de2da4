#pragma once

#include <QImage>

#include "formats/result_file.h"

// The image surface of the main window: 4 x 4 pixels per cell.
inline constexpr int IMAGE_PIXELS = 4 * lumora::IMAGE_SIZE;

// Image `kind` of `images` as the
// 600 x 600 picture of the main window: cell (i, j) covers the pixels 4i-3..4i
// by 4j-3..4j (the last row and column of cells lose their fourth pixel at the
// edge) in its grey level on the common scale `imageMax`; pixel row and
// column 0 belong to no cell and stay white. The crosshair is not part of it.
QImage RenderImage(const lumora::ImageTable& images, lumora::ImageKind kind, double imageMax);
