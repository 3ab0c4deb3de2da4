#pragma once

#include <optional>

namespace lumora {

// A linear anti-scatter grid: strips of one material, `strip_cm` wide, at a
// pitch of 1 / lines_per_cm, the interspace between them filled with another
// material, `height_cm` deep (the ratio times the interspace's width), and
// an aluminium cover `cover_cm` thick in all (front and back together). The
// strips run along y; a focused grid's strips lean towards a line
// `focus_cm` above the grid's centre, each at the angle atan(x / focus_cm)
// of its own position x from the axis (locally a parallel grid so tilted); a
// parallel grid's stand upright.
struct GridShape {
  double strip_cm = 0;
  double interspace_cm = 0;
  double height_cm = 0;
  double cover_cm = 0;
  std::optional<double> focus_cm;
};

// Linear attenuation coefficients (1/cm) at one photon energy.
struct GridAttenuation {
  double strip = 0;
  double interspace = 0;
  double cover = 0;
};

// The grid's transmission of a photon crossing it at x cm from the axis
// (across the strips) with direction cosines u (across the strips) and w > 0
// (along the grid's normal): the analytic model of a linear grid (Day and
// Dance, Phys. Med. Biol. 28 (1983) 1429). The photon's path of h / w through
// the grid's depth moves a = h |u / w - tan(tilt)| across the strips; the
// share of it in strips depends on where in the pitch it enters, which is
// uniform, and the transmission is the mean of exp(-mu_strip l_strip -
// mu_interspace l_interspace) over that entry point, integrated exactly
// (piece by piece, where the strip share is linear in the entry point),
// times the cover's exp(-mu_cover cover / w). At normal incidence it is
// (D exp(-mu_i h) + d exp(-mu_s h)) / (D + d) times the cover's.
double grid_transmission(const GridShape& grid, const GridAttenuation& mu, double x, double u,
                         double w);

}  // namespace lumora
