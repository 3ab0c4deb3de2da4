#pragma once

// What the detector records of a photon that reaches it. The photon flies
// straight from where it left the phantom to the detector plane: the air of
// the gap is neglected (it would take about 0.5 % at 30 keV over 20 cm).
//
//   energy_fluence  E (the engine's tally without a set-up)
//   photon_fluence  1 per photon
//   absorbed        E (1 - exp(-mu(E) t / cos theta)) (mu_en / mu)(E) in a
//                   screen of thickness t: the energy the photon's first
//                   interaction in the screen transfers, taken as absorbed
//                   where it happens; fluorescence and scattered photons
//                   leaving the screen, and photons scattered into it a
//                   second time, are not followed.
//
// A grid in front of the detector weights the score by its transmission of
// that photon (grid_transmission.h) at the photon's own energy and
// direction: an exact weight, not a survival test.

#include <filesystem>
#include <optional>

#include "formats/setup.h"
#include "physics/grid_transmission.h"
#include "physics/tables.h"

namespace lumora {

struct DetectorGrid {
  GridShape shape;
  MaterialTable strip, interspace, cover;
};

struct DetectorModel {
  DetectorResponse response = DetectorResponse::EnergyFluence;
  MaterialTable screen;  // absorbed
  double screen_cm = 0;  // absorbed
  std::optional<DetectorGrid> grid;

  // Whether the score of a photon is its energy, as without a set-up.
  bool energy_fluence() const { return response == DetectorResponse::EnergyFluence && !grid; }
};

// The set-up's detector, its screen's and grid's material tables read from
// `directory` (material_file; the cover is aluminium). Throws RunTimeError
// naming the file of a screen material without a usable energy-absorption
// column.
DetectorModel load_detector_model(const std::filesystem::path& directory, const Setup& setup);

// The mass energy-absorption coefficient (cm^2/g, the table's fifth column),
// interpolated log-log like the other coefficients.
double energy_absorption_at(const MaterialTable& table, float energy);

// What a photon of `energy` (keV) reaching the detector with direction
// cosines u (across the grid's strips, along x) and w (along the detector's
// normal, > 0), x cm from the axis, scores.
double detector_score(const DetectorModel& detector, float energy, double x, double u, double w);

}  // namespace lumora
