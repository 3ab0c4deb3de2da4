#pragma once

#include "scoring/forced_tally.h"
#include "scoring/pixel_image.h"
#include "scoring/scorer.h"

namespace lumora {

// The images and batch sums of a forced-mode run: image 1 the deterministic
// primary image, image 2 the forced scatter image, image 3 their sum (each
// pixel rounded once to float). The primary image has no statistical error:
// each batch holds a twentieth of its central sums, so its standard error
// comes out zero; the scatter batches are those of forced_scatter.
ScoredImages forced_result(const PixelImage& primary, const ForcedScatter& scatter);

}  // namespace lumora
