#pragma once

#include <vector>

#include "scoring/pixel_image.h"
#include "transport/transport.h"

namespace lumora {

// The probability that a source photon crosses pixel (ix, iy) of the exit
// face without interacting, for the attenuation `mu_rho` (1/cm): the integral
// over the source's distribution, uniform in the two projected beam angles,
// of exp(-mu_rho L) along each ray, L being its path through the block. Each
// pixel is integrated over its own angular extent clipped to the beam by a
// 3 x 3 Gauss-Legendre rule in the two projected angles; across one pixel the
// integrand varies by far less than 0.1 %, so the rule is exact to rounding.
PixelImage primary_transmission(const PhantomGeometry& geometry, double mu_rho);

// The expected primary image of a run: for every bin at or above the energy
// cut-off, its photon count times its energy times the transmission at its
// attenuation; and the same with the squared energy, the expected sum of the
// squared energies of the primary photons per pixel (keV^2). No random
// numbers.
struct PrimaryImages {
  PixelImage energy = make_pixel_image();
  PixelImage squares = make_pixel_image();
};

PrimaryImages primary_image(const PhysicsTables& tables, const std::vector<BinWork>& bins);

}  // namespace lumora
