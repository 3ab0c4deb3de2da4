#pragma once

#include "formats/batch_images.h"
#include "formats/result_file.h"

class PictureBox;

// Draws the scatter-to-primary ratio of the result into Picture1 (600 x 600
// pixels) on the grid of the grey images: cell (i, j) fills the pixels
// 4i-3..4i by 4j-3..4j in the colour of its local SPR (3 x 3 cells, LocalSprMap),
// light grey where the primary is too small for a ratio, the over-range
// colour above the scale. A colour scale bar with its numbers (0 to the
// field's 99th percentile) and the over-range swatch above it stand in the
// right margin outside the beam, its numbers clear of the crosshair, which is
// not part of the picture; below the bar, the typical standard error of a
// cell's SPR over the field ("± 0.053", 「概算」 when estimated from the cells,
// as without batch images: `batches` with a count of 0).
void DrawSprMap(const lumora::ImageTable& images, const lumora::BatchImages& batches,
                PictureBox& picture1);
