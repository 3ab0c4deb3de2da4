#pragma once

#include <cstdint>

#include "physics/constants.h"
#include "scoring/tally.h"

namespace lumora {

// The parallel mode's analog images are held as exact integers
// (batch_tally.h): each pixel counts energy in units of 2^-22 keV. Every
// float energy of at least 2 keV (ENERGY_CUTOFF, below which no photon is scored) is a whole
// multiple of that unit, since its last mantissa bit is worth 2^(1 - 23) keV or more, so each score
// is exact and integer addition makes the sum independent of which worker scored what and in which
// order.
constexpr double ENERGY_UNITS_PER_KEV = 0x1p22;

// Overflow bound: a history scores at most once, at most MAX_PHOTON_ENERGY =
// 150 keV = 629 145 600 units, into one pixel of one kind of image. A pixel,
// and any sum of pixels and kinds one history scores in once, therefore stays
// below 629 145 600 * histories, which is below 2^63 - 1 for up to
// MAX_COUNTED_HISTORIES = 14 660 155 037 (1.47 * 10^10) histories.
constexpr std::int64_t MAX_SCORE_UNITS =
    static_cast<std::int64_t>(MAX_PHOTON_ENERGY * ENERGY_UNITS_PER_KEV);
constexpr std::int64_t MAX_COUNTED_HISTORIES = INT64_MAX / MAX_SCORE_UNITS;
static_assert(MAX_SCORE_UNITS == 629145600);
static_assert(MAX_COUNTED_HISTORIES >= 10'000'000'000);

// A detector's score (energy or a weighted share of it, 0 to
// MAX_PHOTON_ENERGY keV) in units, rounded once to the nearest: exact for a
// photon's energy.
std::int64_t score_units_of(double score);

}  // namespace lumora
