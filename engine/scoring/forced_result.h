#pragma once

#include "scoring/forced_tally.h"
#include "scoring/primary_image.h"
#include "scoring/scorer.h"

namespace lumora {

// The images and batch images of a forced-mode run: image 1 the
// deterministic primary image, image 2 the forced scatter image, image 3
// their sum (each pixel rounded once to float). The primary image has no
// statistical error: each batch holds a twentieth of it, so its standard
// error comes out zero; the scatter batches and orders are those of
// forced_scatter. The batch file's all_e2 is the expected sum of the squared
// energies of all photons per pixel: exact for the primary photons, and the
// forced estimate of it for the scattered ones (each flight's expected
// fluence weighted by its energy E'), not a sum of squares of the scores.
ScoredImages forced_result(const PrimaryImages& primary, const ForcedScatter& scatter);

}  // namespace lumora
