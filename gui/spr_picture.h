#pragma once

#include "formats/result_file.h"

class PictureBox;

// Draws the scatter-to-primary ratio of the result into Picture1 (600 x 600
// pixels) on the grid of the grey images: cell (i, j) fills the pixels
// 4i-3..4i by 4j-3..4j in the colour of its local SPR (3 x 3 cells), light grey
// where there is no primary. A colour scale bar with its numbers (0 to the
// largest SPR in the field) stands in the right margin outside the beam. The
// crosshair is not part of it.
void DrawSprMap(const lumora::ImageTable& images, PictureBox& picture1);
