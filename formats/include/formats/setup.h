#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// An experiment as a set-up file describes it (JSON, version 1). Every field
// has a default, and the defaults are the engine's fixed geometry: a water
// block 30 x 30 x 20 cm, the focus 80 cm in front of its entrance face, a
// 20 x 20 cm field there, energy fluence scored where photons cross the exit
// face, no grid. Lengths are in cm unless a name says _mm or _um. Materials
// are named by their identifiers in data/materials/ ("water", "bone", ...).

enum class InsertShape { Box, Cylinder, Sphere };

// A region of another material inside the phantom. Positions are in the
// phantom's frame: x, y across the faces from one corner, z the depth from
// the entrance face. A cylinder's axis runs along z.
struct Insert {
  InsertShape shape = InsertShape::Box;
  std::string material = "water";
  std::array<double, 3> centre_cm{};
  std::array<double, 3> size_cm{};  // box: dx, dy, dz
  double diameter_cm = 0;           // cylinder, sphere
  double length_cm = 0;             // cylinder, along z
};

struct PhantomSetup {
  std::string material = "water";
  double width_cm = 30;      // x
  double length_cm = 30;     // y
  double thickness_cm = 20;  // z
  std::vector<Insert> inserts;  // where two overlap the later one holds
};

struct BeamSetup {
  double focus_to_surface_cm = 80;
  std::array<double, 2> field_cm{20, 20};  // width, height at the entrance face
};

enum class DetectorResponse { EnergyFluence, PhotonFluence, Absorbed };

struct DetectorSetup {
  double air_gap_cm = 0;  // from the exit face to the detector plane
  DetectorResponse response = DetectorResponse::EnergyFluence;
  std::string material;     // Absorbed: "csi" or "gos"
  double thickness_mm = 0;  // Absorbed
};

// A linear anti-scatter grid in front of the detector.
struct GridSetup {
  double ratio = 10;
  double lines_per_cm = 40;
  double strip_um = 36;
  std::string strip_material = "lead";
  std::string interspace_material = "aluminium";
  std::optional<double> focus_cm;  // focused towards the source; absent: parallel
  double cover_mm = 0;             // aluminium
};

struct Setup {
  PhantomSetup phantom;
  BeamSetup beam;
  DetectorSetup detector;
  std::optional<GridSetup> grid;
};

// Whether `setup` is the default geometry in every field.
bool is_default_setup(const Setup& setup);

// Reads a set-up file. Unknown keys, values of the wrong type and values out
// of their range are refused: throws FileError naming the file, the item's
// JSON pointer, the value and what is allowed.
Setup read_setup_file(const std::string& path);
Setup parse_setup(std::string_view text, const std::string& file_name);

// The set-up with every field written out (defaults included), as one JSON
// object: what Result.json records, and the text its SHA-256 is taken of.
std::string normalised_setup_json(const Setup& setup);

}  // namespace lumora
