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

// The materials a set-up can name; each has its tables
// MATERIALS_DIRECTORY/<name>.mix and .xfs in the working directory.
inline constexpr std::array<std::string_view, 13> MATERIAL_NAMES = {
    "water",           "pmma", "bone", "soft_tissue", "adipose", "lung", "air", "aluminium",
    "iodine_contrast", "lead", "csi",  "gos",         "fibre"};
inline constexpr char MATERIALS_DIRECTORY[] = "materials";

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

  bool operator==(const Insert&) const = default;
};

struct PhantomSetup {
  std::string material = "water";
  double width_cm = 30;         // x
  double length_cm = 30;        // y
  double thickness_cm = 20;     // z
  std::vector<Insert> inserts;  // where two overlap the later one holds

  bool operator==(const PhantomSetup&) const = default;
};

struct BeamSetup {
  double focus_to_surface_cm = 80;
  std::array<double, 2> field_cm{20, 20};  // width, height at the entrance face

  bool operator==(const BeamSetup&) const = default;
};

enum class DetectorResponse { EnergyFluence, PhotonFluence, Absorbed };

struct DetectorSetup {
  double air_gap_cm = 0;  // from the exit face to the detector plane
  DetectorResponse response = DetectorResponse::EnergyFluence;
  std::string material;     // Absorbed: "csi" or "gos" (a file's default "csi")
  double thickness_mm = 0;  // Absorbed (a file's default 0.5)

  bool operator==(const DetectorSetup&) const = default;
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

  bool operator==(const GridSetup&) const = default;
};

struct Setup {
  PhantomSetup phantom;
  BeamSetup beam;
  DetectorSetup detector;
  std::optional<GridSetup> grid;

  bool operator==(const Setup&) const = default;
};

// Whether `setup` is the default geometry in every field.
bool is_default_setup(const Setup& setup);

// Reads a set-up file: a JSON object with "version": 1 and any of the
// objects "phantom", "beam", "detector" and "grid". Unknown keys, values of the wrong type and
// values out of their range are refused: throws FileError naming the file, the item's JSON pointer,
// the value and what is allowed.
Setup read_setup_file(const std::string& path);
Setup parse_setup(std::string_view text, const std::string& file_name);

// The set-up with every field written out (defaults included), as one JSON
// object: what Result.json records, and the text its SHA-256 is taken of.
std::string normalised_setup_json(const Setup& setup);

// What differs from the default geometry, item by item, for a one-line
// description: each item's kind and its values as text (numbers with at most
// four significant digits, materials by their names), in the order phantom,
// beam, detector, grid. Empty for the default set-up.
enum class SetupItemKind {
  Material,   // the phantom's material: {name}
  Size,       // width and length: {width_cm, length_cm}
  Thickness,  // {cm}
  Inserts,    // {count, "name, name, ..."}: the materials in the file's order
  Focus,      // focus to entrance face: {cm}
  Field,      // {width_cm, height_cm}
  AirGap,     // {cm}
  Grid,       // {ratio}
  Detector,   // photon fluence: {}; absorbed: {material, thickness_mm}
};
struct SetupItem {
  SetupItemKind kind;
  std::vector<std::string> values;
};
std::vector<SetupItem> setup_items(const Setup& setup);

// The items in English, joined by ", ": "thickness 30 cm, field 10 × 10 cm,
// air gap 20 cm, grid 10:1". Empty for the default set-up.
std::string describe_setup(const Setup& setup);

}  // namespace lumora
