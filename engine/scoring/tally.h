#pragma once

// The engine's tally: the energy fluence of photons leaving the phantom
// through the exit face, scored where their last flight crosses the exit
// plane. No detector response and no energy deposited in the phantom is
// scored. With a set-up the detector plane may lie an air gap behind the exit
// face, where photons leaving through a side face reach it too, and its
// response and grid weight the score (physics/detector_response.h).

#include <filesystem>
#include <optional>
#include <vector>

#include "formats/images.h"
#include "formats/result_file.h"
#include "physics/interactions.h"
#include "transport/transport.h"

namespace lumora {

// Exit-plane images at z = z_max: energy fluence (keV per pixel) of primary
// photons (kind 1), scattered photons (kind 2) and all photons (kind 3), on a
// 150 x 150 grid of 0.2 cm pixels covering the 30 cm x 30 cm exit face
// (formats/images.h: CELLS_PER_CM).

struct ImageTally {
  // image_tally(kind, ix, iy), all from 1; kind varies fastest, then ix, then iy.
  std::vector<float> image_tally = std::vector<float>(IMAGE_KINDS * IMAGE_CELLS);

  float& at(ImageKind kind, int ix, int iy) {
    return image_tally[tally_index(static_cast<int>(kind), ix, iy)];
  }
  float at(ImageKind kind, int ix, int iy) const {
    return image_tally[tally_index(static_cast<int>(kind), ix, iy)];
  }
};

void clear_tally(ImageTally& tally);

// The pixel (ix, iy, from 1) where a photon's flight crosses the exit plane.
struct ExitPixel {
  int ix = 0;
  int iy = 0;
};

// Where a flight crosses the detector plane, in cm from the detector's corner.
struct DetectorCrossing {
  float x = 0;
  float y = 0;
};

// For a photon that left the phantom on the flight from its (x, y, z) along
// its direction: where it crosses the detector plane, if it moves towards
// the plane and crosses it strictly inside the detector and, without an air
// gap, strictly inside the exit face; otherwise nothing.
std::optional<DetectorCrossing> detector_crossing(const PhantomGeometry& geometry,
                                                  const PhotonState& photon);

ExitPixel pixel_of(const DetectorCrossing& crossing);

// The pixel of the photon's detector_crossing, if it has one (without a
// set-up the detector plane is the exit plane and covers the exit face).
std::optional<ExitPixel> exit_pixel(const PhantomGeometry& geometry, const PhotonState& photon);

// Scores such a photon: its energy is added to its exit pixel in its own
// image and in image 3.
void score_exit(ImageTally& tally, const PhantomGeometry& geometry, const PhotonState& photon);

// Replaces `file` whole with the images as Result.dat (formats/result_file.h);
// throws RunTimeError naming the file if it cannot be written (any earlier
// file is then left as it was).
void write_result_file(const ImageTally& tally, const std::filesystem::path& file);

}  // namespace lumora
