#pragma once

#include <QImage>
#include <QPointF>

#include "formats/images.h"
#include "formats/result_file.h"

// The image surface of the main window: each cell is a square of
// PICTURE_PIXELS_PER_CELL pixels each way, after a pixel row and column 0
// that belong to no cell.
inline constexpr int IMAGE_PIXELS = lumora::PICTURE_PIXELS_PER_CELL * lumora::IMAGE_SIZE;

// The first picture pixel of cell `i` (from 1) along either axis.
constexpr int CellFirstPixel(int i) {
  return lumora::PICTURE_PIXELS_PER_CELL * (i - 1) + 1;
}

// The cell holding picture pixel `p` along either axis; 0 for pixel 0.
constexpr int PixelCell(int p) {
  return (p + lumora::PICTURE_PIXELS_PER_CELL - 1) / lumora::PICTURE_PIXELS_PER_CELL;
}

// The centre of the picture pixel at `position` (x, y), in cm: pixel p
// covers (p - 1) / PICTURE_PIXELS_PER_CM to p / PICTURE_PIXELS_PER_CM, so
// that a position in pixel row or column 0 lies outside every cell.
QPointF PictureCm(QPointF position);

// Image `kind` of `images` as the picture of the main window: cell (i, j)
// covers its square of pixels from CellFirstPixel(i), CellFirstPixel(j) (the
// last row and column of cells lose their last pixel at the edge) in its grey
// level on the common scale `imageMax`; pixel row and column 0 stay white. The
// crosshair is not part of it.
QImage RenderImage(const lumora::ImageTable& images, lumora::ImageKind kind, double imageMax);
