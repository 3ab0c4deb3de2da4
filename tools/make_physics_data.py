#!/usr/bin/python3
"""Generates the shipped physics tables Water.mix, Water.xfs and Mus2018.dat,
and the set-up materials' tables materials/<name>.mix and .xfs.

Usage: /usr/bin/python3 tools/make_physics_data.py OUTPUT_DIR

Every number comes from the xraylib database (Debian package python3-xraylib,
version 4.0.0); the generator uses only xraylib and the Python standard
library, has no randomness and no timestamps, so running it again reproduces
the committed files in data/ byte for byte. Files are plain ASCII with CR LF
line ends.

Water.mix -- liquid water H2O, density 1.0 g/cm3, mass coefficients in cm2/g:
  energy (MeV)          grid chosen below, 1 keV to 200 keV
  coherent              CS_Rayl_CP("H2O", E)
  incoherent            CS_Compt_CP("H2O", E)
  photoelectric         CS_Photo_CP("H2O", E)  (the total photoionisation
                        cross section; with the two above it adds up to
                        CS_Total_CP. The per-shell sum CS_Photo_Total_CP is
                        no alternative in this version: for water it falls
                        43 % below CS_Photo_CP at 20 keV and is undefined for
                        hydrogen above 60 keV)
  total with coherent   CS_Total_CP("H2O", E)          (not read by the engine)
  energy absorption     CS_Energy_CP("H2O", E)         (not read by the engine)
  The energy grid is built greedily: from each row the next row is put at
  the highest candidate energy for which the engine's log-log interpolation
  between the two rows -- replicated below in single precision, with the
  values as rounded in the file -- stays within MIX_TOLERANCE of xraylib for
  all three coefficients at every 0.05 keV and at every 0.5 keV bin between
  them. Candidates are 0.1 keV steps up to 10 keV, 0.5 keV steps up to
  50 keV and 1 keV steps up to 200 keV. Water has no absorption edge above
  the oxygen K edge at 0.53 keV, so the coefficients are smooth on this grid.

Water.xfs -- 45 rows, x = sin(theta/2)/lambda in 1/Angstrom:
  F(x) = sqrt(2 FF_Rayl(1, x)^2 + FF_Rayl(8, x)^2)   molecular form factor
  S(x) = 2 SF_Compt(1, x) + SF_Compt(8, x)           incoherent scattering
         function; S(0) = 0 (SF_Compt is not defined at x = 0)
  Row 1 is x = 0. Rows 2 to 39 lie at equal steps (1/39) of the cumulative
  integral of F(x)^2 x from 0 to 10 (Simpson's rule, step 1e-4), so each
  interval carries the same share of the coherent angular distribution;
  rows 40 to 45 (x = 4, 5, 6, 7, 8.5, 10) cover the tail beyond x = 4,
  which holds about 1 % of that integral, and the rest of S(x). The table ends at
  x = 10, where S has reached its limit of 10 electrons, so the last x is
  not below the last S. x is rounded to its four printed digits before F
  and S are evaluated at it.

materials/<name>.mix and .xfs -- the same layouts for each of MATERIALS
(docs/setups.md lists them with composition, density and source):
  coefficients are the parts' xraylib coefficients by mass fraction; the
  .mix grid is Water.mix's greedy grid run separately between the material's
  absorption edges from 1 to 200 keV, each edge bracketed by the printable
  energies just below and just above it; the .xfs functions are those of one
  formula unit scaled to 10 electrons (so water's are Water.xfs's), on
  Water.xfs's grid where its equal-share points all fall below x = 4, else on
  x = 0, 43 equal shares of the integral of F^2 x to 10, and x = 10. The
  water pair is identical to Water.mix and Water.xfs.

Mus2018.dat -- 300 records, 0.5 to 150.0 keV in 0.5 keV steps, seven
comma-separated numbers each:
  1 photon energy, keV
  2 tungsten, linear attenuation coefficient, 1/cm: CS_Total(74, E) x 19.3
  3 aluminium, 1/cm: CS_Total(13, E) x 2.699
  4 copper, 1/cm: CS_Total(29, E) x 8.96
  5 dry air (near sea level), mass energy-absorption coefficient, cm2/g:
    CS_Energy_CP("Air, Dry (near sea level)", E), the composition of
    xraylib's NIST compound database
  6 water, linear attenuation coefficient, 1/cm: CS_Total_CP("H2O", E) x 1.0
  7 water, mass energy-absorption coefficient, cm2/g: CS_Energy_CP("H2O", E)
  xraylib's energy-absorption table starts at 1 keV. At 0.5 keV fields 5
  and 7 hold the photoelectric mass coefficient CS_Photo_CP instead: at
  such energies nearly all the energy of an absorbed photon stays in the
  medium (fluorescence yields of C, N, O are below 1 %) and scattering is a
  small part of the attenuation; at 1 keV the two differ by less than 0.3 %.
  The other fields are tabulated by xraylib down to 0.1 keV.
"""

import math
import struct
import sys
from pathlib import Path

import xraylib

WATER = "H2O"
WATER_DENSITY = 1.0  # g/cm3
DRY_AIR = "Air, Dry (near sea level)"
METALS = ((74, 19.3), (13, 2.699), (29, 8.96))  # Z, density in g/cm3

MIX_TOLERANCE = 0.001  # relative, design margin below the 0.5 % claim
MIX_FIRST_KEV = 1.0
MIX_LAST_KEV = 200.0
BIN_KEV = 0.5
BINS = 300

XFS_ROWS = 45
XFS_TAIL = (4.0, 5.0, 6.0, 7.0, 8.5, 10.0)  # last rows, 1/Angstrom
XFS_EQUAL_STEPS = XFS_ROWS - len(XFS_TAIL)  # rows 2.. at k / XFS_EQUAL_STEPS
XFS_LAST_X = XFS_TAIL[-1]

EOL = "\r\n"

EDGE_SHELLS = (xraylib.K_SHELL, xraylib.L1_SHELL, xraylib.L2_SHELL, xraylib.L3_SHELL,
               xraylib.M1_SHELL, xraylib.M2_SHELL, xraylib.M3_SHELL, xraylib.M4_SHELL,
               xraylib.M5_SHELL)
ELECTRONS_PER_UNIT = 10.0  # the scattering functions' unit: as many atoms as hold 10 electrons


class Material:
    """A material of set-ups: the title of its .mix file, its parts as (mass fraction, xraylib compound),
    where a compound is a chemical formula or a name of xraylib's NIST
    compound database, and its density in g/cm3."""

    def __init__(self, ident, title, parts, density):
        self.ident = ident
        self.title = title
        self.parts = parts
        self.density = density

    def mass(self, function, energy):
        """A mass coefficient, cm2/g: the parts' coefficients by mass fraction."""
        return sum(w * function(c, energy) for w, c in self.parts)

    def atoms(self):
        """Atoms per formula unit, as (Z, count): a single formula's own
        counts, else the parts' mass fractions over atomic weights; either
        scaled to ELECTRONS_PER_UNIT electrons."""
        counts = {}
        for w, c in self.parts:
            parsed = compound(c)
            if len(self.parts) == 1 and "nAtoms" in parsed:
                amounts = parsed["nAtoms"]
            else:
                amounts = [w * f / xraylib.AtomicWeight(z)
                           for z, f in zip(parsed["Elements"], parsed["massFractions"])]
            for z, n in zip(parsed["Elements"], amounts):
                counts[z] = counts.get(z, 0.0) + n
        scale = ELECTRONS_PER_UNIT / sum(z * n for z, n in counts.items())
        return [(z, n * scale) for z, n in sorted(counts.items())]

    def edges(self):
        """Absorption edges of its elements inside the .mix grid, keV."""
        found = set()
        for z, _ in self.atoms():
            for shell in EDGE_SHELLS:
                try:
                    edge = xraylib.EdgeEnergy(z, shell)
                except ValueError:
                    continue
                if MIX_FIRST_KEV < edge < MIX_LAST_KEV:
                    found.add(edge)
        return sorted(found)


def compound(name):
    if name in xraylib.GetCompoundDataNISTList():
        return xraylib.GetCompoundDataNISTByName(name)
    return xraylib.CompoundParser(name)


def nist_density(name):
    return xraylib.GetCompoundDataNISTByName(name)["density"]


IODINE_PER_ML = 0.010  # g of iodine per cm3 of contrast solution
LEAD, ALUMINIUM = "Pb", "Al"

# Set-up materials, written to data/materials/<ident>.mix and .xfs. The
# description is the title line of the .mix file.
MATERIALS = (
    Material("water", "H2O  liquid water", ((1.0, WATER),), WATER_DENSITY),
    Material("pmma", "pmma  PMMA (NIST: Polymethyl Methacralate)",
             ((1.0, "Polymethyl Methacralate (Lucite, Perspex)"),),
             nist_density("Polymethyl Methacralate (Lucite, Perspex)")),
    Material("bone", "bone  cortical bone (NIST: Bone, Compact (ICRU))",
             ((1.0, "Bone, Compact (ICRU)"),), nist_density("Bone, Compact (ICRU)")),
    Material("soft_tissue", "soft_tissue  soft tissue (NIST: Tissue, Soft (ICRU four-component))",
             ((1.0, "Tissue, Soft (ICRU four-component)"),),
             nist_density("Tissue, Soft (ICRU four-component)")),
    Material("adipose", "adipose  adipose tissue (NIST: Adipose Tissue (ICRP))",
             ((1.0, "Adipose Tissue (ICRP)"),), nist_density("Adipose Tissue (ICRP)")),
    # Lung tissue's composition at the density of inflated lung.
    Material("lung", "lung  inflated lung (NIST: Lung (ICRP) at 0.26 g/cm3)",
             ((1.0, "Lung (ICRP)"),), 0.26),
    Material("air", "air  dry air (NIST: Air, Dry (near sea level))",
             ((1.0, DRY_AIR),), nist_density(DRY_AIR)),
    Material("aluminium", "aluminium  aluminium", ((1.0, ALUMINIUM),), 2.699),
    # 1 cm3 holds 1 g of water and IODINE_PER_ML of iodine; the iodine's own
    # volume and the carrier molecule's other atoms are neglected.
    Material("iodine_contrast", "iodine_contrast  water with 10 mg iodine per ml",
             ((WATER_DENSITY / (WATER_DENSITY + IODINE_PER_ML), WATER),
              (IODINE_PER_ML / (WATER_DENSITY + IODINE_PER_ML), "I")),
             WATER_DENSITY + IODINE_PER_ML),
    Material("lead", "lead  lead", ((1.0, LEAD),), 11.35),
    Material("csi", "csi  caesium iodide (NIST: Cesium Iodide)", ((1.0, "CsI"),),
             nist_density("Cesium Iodide")),
    Material("gos", "gos  gadolinium oxysulfide (NIST: Gadolinium Oxysulfide)", ((1.0, "Gd2O2S"),),
             nist_density("Gadolinium Oxysulfide")),
    # A paper-like grid interspace: cellulose at a density between paper's and wood fibre's.
    Material("fibre", "fibre  cellulose fibre, grid interspace", ((1.0, "C6H10O5"),), 0.8),
)


def f32(value):
    """Rounds a double to the nearest single-precision value."""
    return struct.unpack("f", struct.pack("f", value))[0]


def sci(value, decimals):
    """Scientific notation as the fixed-width fields hold it: 1.234E-03."""
    return f"{value:.{decimals}E}"


def read_back(text):
    """The value a fixed-width field holds once the engine has read it."""
    return f32(float(text))


# --- .mix: interaction coefficients ---------------------------------------

def coefficients(material, energy):
    return (
        material.mass(xraylib.CS_Rayl_CP, energy),
        material.mass(xraylib.CS_Compt_CP, energy),
        material.mass(xraylib.CS_Photo_CP, energy),
    )


def mix_row(material, energy):
    """One row as the engine stores it: energy in keV, three coefficients."""
    mev = sci(energy / 1000.0, 3)
    coefs = [read_back(sci(c, 3)) for c in coefficients(material, energy)]
    return f32(read_back(mev) * 1000.0), coefs


def interpolate(lower, upper, energy):
    """The engine's coefficient lookup between two rows (log-log, float)."""
    (e1, c1), (e2, c2) = lower, upper
    ln_e = f32(math.log(f32(energy)))
    e_k = f32(math.log(e2))
    e_k1 = f32(math.log(e1))
    f = f32((ln_e - e_k1) / (e_k - e_k1))
    result = []
    for j in range(3):
        a = f32(math.log(c2[j]))
        b = f32(math.log(c1[j]))
        result.append(f32(math.exp((a - b) * f + b)))
    return result


def check_energies(lower, upper):
    """Energies in (lower, upper]: every 0.05 keV and every 0.5 keV bin."""
    fine = {round(k * 0.05, 2) for k in range(int(lower / 0.05) + 1, int(upper / 0.05) + 1)}
    bins = {k * BIN_KEV for k in range(1, BINS + 1) if lower < k * BIN_KEV <= upper}
    return sorted(e for e in fine | bins if lower < e <= upper)


def worst_error(lower_row, upper_row, reference):
    worst = 0.0
    for energy in check_energies(lower_row[0], upper_row[0]):
        got = interpolate(lower_row, upper_row, energy)
        for g, r in zip(got, reference(energy)):
            worst = max(worst, abs(g / r - 1.0))
    return worst


def mix_candidates():
    tenths = [k / 10 for k in range(10, 101)]
    halves = [k / 2 for k in range(21, 101)]
    units = [float(k) for k in range(51, int(MIX_LAST_KEV) + 1)]
    return tenths + halves + units


def printed_step(energy):
    """The step of the energies the .mix field can print near energy, keV
    (four significant digits of MeV)."""
    return 10.0 ** (math.floor(math.log10(energy / 1000.0)) - 3) * 1000.0


def around_edge(edge):
    """The printable energies just below and just above an absorption edge."""
    step = printed_step(edge)
    below = math.ceil(edge / step) - 1
    above = math.floor(edge / step) + 1
    return round(below * step, 4), round(above * step, 4)


def design_mix_grid(material):
    """Rows from MIX_FIRST_KEV to MIX_LAST_KEV, greedily as far apart as the
    tolerance allows, with a row just below and one just above each
    absorption edge, so no interpolation spans an edge."""
    cache = {}

    def reference(energy):
        if energy not in cache:
            cache[energy] = coefficients(material, energy)
        return cache[energy]

    ends = [MIX_FIRST_KEV]
    for edge in material.edges():
        ends.extend(around_edge(edge))
    ends.append(MIX_LAST_KEV)
    assert all(a < b for a, b in zip(ends, ends[1:])), "edges closer than a printed step"
    grid = [ends[0]]
    for start, stop in zip(ends[0::2], ends[1::2]):
        if grid[-1] != start:
            grid.append(start)
        candidates = [c for c in mix_candidates() if start < c < stop] + [stop]
        i = -1
        while grid[-1] < stop:
            lower = mix_row(material, grid[-1])
            best = i + 1
            for j in range(i + 1, len(candidates)):
                if worst_error(lower, mix_row(material, candidates[j]), reference) > MIX_TOLERANCE:
                    break
                best = j
            grid.append(candidates[best])
            i = best
    return grid


def make_mix(material):
    grid = design_mix_grid(material)
    lines = [
        f"{material.title}   xraylib {xraylib.__version__}: coherent, incoherent, "
        "photoelectric, total, energy absorption (cm2/g)",
        f"{material.density!r}",
        f"{len(grid)}",
    ]
    for energy in grid:
        columns = coefficients(material, energy) + (
            material.mass(xraylib.CS_Total_CP, energy),
            material.mass(xraylib.CS_Energy_CP, energy),
        )
        lines.append(sci(energy / 1000.0, 3) + "".join(f"{c:10.3E}" for c in columns))
    return lines


# --- .xfs: form factor and incoherent scattering function -----------------

def form_factor(atoms, x):
    return math.sqrt(sum(n * xraylib.FF_Rayl(z, x) ** 2 for z, n in atoms))


def incoherent_function(atoms, x):
    if x == 0.0:
        return 0.0
    return sum(n * xraylib.SF_Compt(z, x) for z, n in atoms)


def cumulative_integral(atoms, upper, step=1e-4):
    """Returns (xs, I) with I(x) = integral of F^2 x from 0, Simpson's rule
    on panels of two steps, tabulated at the panel ends."""

    def weight(x):
        return form_factor(atoms, x) ** 2 * x

    panels = round(upper / (2 * step))
    xs, values, total = [0.0], [0.0], 0.0
    for k in range(panels):
        x0 = 2 * k * step
        total += step / 3 * (weight(x0) + 4 * weight(x0 + step) + weight(x0 + 2 * step))
        xs.append(x0 + 2 * step)
        values.append(total)
    return xs, values


def invert(xs, values, target):
    """The x at which the tabulated cumulative integral reaches target."""
    lo, hi = 0, len(xs) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if values[mid] < target:
            lo = mid
        else:
            hi = mid
    t = (target - values[lo]) / (values[hi] - values[lo])
    return xs[lo] + t * (xs[hi] - xs[lo])


def design_xfs_grid(atoms):
    """x = 0, then equal shares of the integral of F^2 x up to XFS_LAST_X:
    XFS_EQUAL_STEPS of them below the fixed tail where they all fall below
    it (light materials, water among them), else XFS_ROWS - 1 of them up to
    XFS_LAST_X itself (heavier atoms, whose F reaches further out)."""
    xs, values = cumulative_integral(atoms, XFS_LAST_X)
    total = values[-1]

    def shares(steps):
        return [float(sci(invert(xs, values, total * k / steps), 3)) for k in range(1, steps)]

    grid = [0.0] + shares(XFS_EQUAL_STEPS)
    if grid[-1] < XFS_TAIL[0]:
        grid.extend(XFS_TAIL)
    else:
        grid = [0.0] + shares(XFS_ROWS - 1) + [XFS_LAST_X]
    assert len(grid) == XFS_ROWS and all(a < b for a, b in zip(grid, grid[1:]))
    return grid


def make_xfs(material):
    atoms = material.atoms()
    lines = []
    for x in design_xfs_grid(atoms):
        text = f"{x:10.3E}"
        x = float(text)
        lines.append(text + f"{form_factor(atoms, x):12.5E}{incoherent_function(atoms, x):12.5E}")
    return lines


# --- Mus2018.dat -----------------------------------------------------------

def energy_absorption(compound, energy):
    """Mass energy-absorption coefficient; below xraylib's 1 keV table start
    the photoelectric mass coefficient stands in for it."""
    if energy < 1.0:
        return xraylib.CS_Photo_CP(compound, energy)
    return xraylib.CS_Energy_CP(compound, energy)


def mus2018():
    lines = []
    for m in range(1, BINS + 1):
        energy = m * BIN_KEV
        fields = [xraylib.CS_Total(z, energy) * rho for z, rho in METALS]
        fields.append(energy_absorption(DRY_AIR, energy))
        fields.append(xraylib.CS_Total_CP(WATER, energy) * WATER_DENSITY)
        fields.append(energy_absorption(WATER, energy))
        lines.append(",".join([f"{energy:.1f}"] + [f"{v:.5E}" for v in fields]))
    return lines


def write(path, lines):
    path.write_bytes("".join(line + EOL for line in lines).encode("ascii"))


def main(argv):
    if len(argv) != 2:
        sys.exit(f"usage: {argv[0]} OUTPUT_DIR")
    out = Path(argv[1])
    out.mkdir(parents=True, exist_ok=True)
    water = MATERIALS[0]
    write(out / "Water.mix", make_mix(water))
    write(out / "Water.xfs", make_xfs(water))
    write(out / "Mus2018.dat", mus2018())
    materials = out / "materials"
    materials.mkdir(exist_ok=True)
    for material in MATERIALS:
        write(materials / f"{material.ident}.mix", make_mix(material))
        write(materials / f"{material.ident}.xfs", make_xfs(material))


if __name__ == "__main__":
    main(sys.argv)
