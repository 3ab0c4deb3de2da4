#include "formats/setup.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <span>

#include "formats/file_error.h"
#include "formats/json_values.h"
#include "formats/scientific.h"

namespace lumora {

namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

constexpr int SETUP_VERSION = 1;
constexpr std::size_t MAX_INSERTS = 16;
constexpr std::size_t MAX_VALUE_TEXT = 60;  // bytes of a refused value quoted in a message
constexpr char DEFAULT_ABSORBER[] = "csi";
constexpr double DEFAULT_ABSORBER_MM = 0.5;

constexpr std::array<std::string_view, 3> SHAPE_NAMES = {"box", "cylinder", "sphere"};
constexpr std::array<std::string_view, 3> RESPONSE_NAMES = {"energy_fluence", "photon_fluence",
                                                            "absorbed"};
constexpr std::array<std::string_view, 2> ABSORBERS = {"csi", "gos"};
constexpr std::array<std::string_view, 1> STRIP_MATERIALS = {"lead"};
constexpr std::array<std::string_view, 2> INTERSPACE_MATERIALS = {"aluminium", "fibre"};

// The keys of each object; an insert's depend on its shape.
constexpr std::array<std::string_view, 5> SETUP_KEYS = {"version", "phantom", "beam", "detector",
                                                        "grid"};
constexpr std::array<std::string_view, 5> PHANTOM_KEYS = {"material", "width_cm", "length_cm",
                                                          "thickness_cm", "inserts"};
constexpr std::array<std::string_view, 4> BOX_KEYS = {"shape", "material", "centre_cm", "size_cm"};
constexpr std::array<std::string_view, 5> CYLINDER_KEYS = {"shape", "material", "centre_cm",
                                                           "diameter_cm", "length_cm"};
constexpr std::array<std::string_view, 4> SPHERE_KEYS = {"shape", "material", "centre_cm",
                                                         "diameter_cm"};
constexpr std::array<std::string_view, 2> BEAM_KEYS = {"focus_to_surface_cm", "field_cm"};
constexpr std::array<std::string_view, 4> DETECTOR_KEYS = {"air_gap_cm", "response", "material",
                                                           "thickness_mm"};
constexpr std::array<std::string_view, 7> GRID_KEYS = {
    "ratio",    "lines_per_cm", "strip_um", "strip_material", "interspace_material",
    "focus_cm", "cover_mm"};

template <class Names>
std::string joined(const Names& names, const char* separator) {
  std::string text;
  for (std::string_view name : names) {
    if (!text.empty()) text += separator;
    text += name;
  }
  return text;
}

// A refused value as a message quotes it: scalars and lists of scalars as
// JSON text, cut at MAX_VALUE_TEXT bytes; nested values by their kind only.
std::string value_text(const Json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array() &&
      std::any_of(value.begin(), value.end(), [](const Json& v) { return v.is_structured(); }))
    return "a nested list";
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > MAX_VALUE_TEXT) {
    std::size_t end = MAX_VALUE_TEXT;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end) + "…";
  }
  return text;
}

std::string range_text(double low, double high) {
  return short_number(low) + " to " + short_number(high);
}

// Reads one set-up document, refusing with the file's name, the item's JSON
// pointer, the value and what is allowed there.
class SetupReader {
 public:
  explicit SetupReader(std::string file) : file_(std::move(file)) {}

  Setup read(std::string_view text) const {
    Json document;
    try {
      document = Json::parse(text);
    } catch (const Json::exception& e) {  // a syntax error or a number beyond a double
      const std::string what = e.what();
      throw FileError(file_ + ": not JSON text: " + what.substr(what.find("] ") + 2));
    }
    const Pointer root;
    if (!document.is_object()) refuse(root, document, "an object");
    only_keys(document, root, SETUP_KEYS);
    const auto version = document.find("version");
    if (version == document.end())
      missing(root / "version", "allowed " + std::to_string(SETUP_VERSION));
    if (!version->is_number_integer() || version->get<std::int64_t>() != SETUP_VERSION)
      refuse(root / "version", *version, std::to_string(SETUP_VERSION));

    Setup setup;
    if (const Json* phantom = section(document, root, "phantom"))
      read_phantom(*phantom, root / "phantom", setup.phantom);
    const Json* beam = section(document, root, "beam");
    read_beam(beam ? *beam : Json::object(), root / "beam", setup.phantom, setup.beam);
    if (const Json* detector = section(document, root, "detector"))
      read_detector(*detector, root / "detector", setup.detector);
    if (const Json* grid = section(document, root, "grid"))
      read_grid(*grid, root / "grid", setup.grid.emplace());
    return setup;
  }

 private:
  [[noreturn]] void refuse(const Pointer& at, const Json& value, const std::string& allowed) const {
    fail(at, value_text(value), allowed);
  }

  [[noreturn]] void missing(const Pointer& at, const std::string& needed) const {
    throw FileError(file_ + ": " + at.to_string() + " is missing; " + needed);
  }

  [[noreturn]] void fail(const Pointer& at, const std::string& value,
                         const std::string& allowed) const {
    const std::string where = at.empty() ? "the document" : at.to_string();
    throw FileError(file_ + ": " + where + " is " + value + "; allowed " + allowed);
  }

  void only_keys(const Json& object, const Pointer& at,
                 std::span<const std::string_view> known) const {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end())
        fail(at / key, "an unknown key", "keys " + joined(known, ", "));
    }
  }

  // The object under `key`, or null when the key is absent.
  const Json* section(const Json& parent, const Pointer& at, const char* key) const {
    const auto found = parent.find(key);
    if (found == parent.end()) return nullptr;
    if (!found->is_object()) refuse(at / key, *found, "an object");
    return &*found;
  }

  double number(const Json& value, const Pointer& at, double low, double high,
                const std::string& note = "") const {
    if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high))
      refuse(at, value, range_text(low, high) + note);
    return value.get<double>();
  }

  // The number under `key` from `low` to `high`, or `fallback` when absent.
  double number_at(const Json& object, const Pointer& at, const char* key, double low, double high,
                   double fallback, const std::string& note = "") const {
    const auto found = object.find(key);
    return found == object.end() ? fallback : number(*found, at / key, low, high, note);
  }

  // The list of exactly `count` numbers under `key`, each in its range.
  template <std::size_t N>
  std::array<double, N> numbers_at(const Json& object, const Pointer& at, const char* key,
                                   const std::array<double, N>& high, const char* names,
                                   double low = 0) const {
    const Json& value = object.at(key);
    std::string allowed = "[" + std::string(names) + "], each from " + short_number(low) + " to";
    for (double h : high) allowed += " " + short_number(h);
    if (!value.is_array() || value.size() != N) refuse(at / key, value, allowed);
    std::array<double, N> result{};
    for (std::size_t i = 0; i < N; ++i) result[i] = number(value[i], at / key / i, low, high[i]);
    return result;
  }

  std::string name_at(const Json& object, const Pointer& at, const char* key,
                      std::span<const std::string_view> allowed,
                      const std::string& fallback) const {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_string() ||
        std::find(allowed.begin(), allowed.end(), found->get<std::string>()) == allowed.end())
      refuse(at / key, *found, joined(allowed, ", "));
    return found->get<std::string>();
  }

  void read_phantom(const Json& j, const Pointer& at, PhantomSetup& phantom) const {
    only_keys(j, at, PHANTOM_KEYS);
    phantom.material = name_at(j, at, "material", MATERIAL_NAMES, phantom.material);
    phantom.width_cm = number_at(j, at, "width_cm", 5, 50, phantom.width_cm);
    phantom.length_cm = number_at(j, at, "length_cm", 5, 50, phantom.length_cm);
    phantom.thickness_cm = number_at(j, at, "thickness_cm", 1, 40, phantom.thickness_cm);
    const auto inserts = j.find("inserts");
    if (inserts == j.end()) return;
    if (!inserts->is_array() || inserts->size() > MAX_INSERTS)
      refuse(at / "inserts", *inserts,
             "a list of up to " + std::to_string(MAX_INSERTS) + " inserts");
    for (std::size_t i = 0; i < inserts->size(); ++i)
      phantom.inserts.push_back(read_insert((*inserts)[i], at / "inserts" / i, phantom));
  }

  Insert read_insert(const Json& j, const Pointer& at, const PhantomSetup& phantom) const {
    if (!j.is_object()) refuse(at, j, "an object");
    Insert insert;
    const auto shape = j.find("shape");
    if (shape == j.end()) missing(at / "shape", "allowed " + joined(SHAPE_NAMES, ", "));
    const std::string shape_name = name_at(j, at, "shape", SHAPE_NAMES, "");
    insert.shape = shape_name == "box"        ? InsertShape::Box
                   : shape_name == "cylinder" ? InsertShape::Cylinder
                                              : InsertShape::Sphere;
    const std::span<const std::string_view> dimensions =
        insert.shape == InsertShape::Box        ? std::span<const std::string_view>(BOX_KEYS)
        : insert.shape == InsertShape::Cylinder ? std::span<const std::string_view>(CYLINDER_KEYS)
                                                : std::span<const std::string_view>(SPHERE_KEYS);
    only_keys(j, at, dimensions);
    for (std::string_view key : dimensions) {
      if (!j.contains(std::string(key)))
        missing(at / std::string(key), "a " + shape_name + " needs " + joined(dimensions, ", "));
    }
    insert.material = name_at(j, at, "material", MATERIAL_NAMES, "");
    const std::array<double, 3> extent = {phantom.width_cm, phantom.length_cm,
                                          phantom.thickness_cm};
    insert.centre_cm = numbers_at(j, at, "centre_cm", extent, "x, y, z");
    // Sizes along x, y and z, and the key each comes from.
    std::array<double, 3> size{};
    std::array<const char*, 3> size_key{};
    switch (insert.shape) {
      case InsertShape::Box:
        insert.size_cm = numbers_at(j, at, "size_cm", extent, "dx, dy, dz");
        size = insert.size_cm;
        size_key = {"size_cm", "size_cm", "size_cm"};
        break;
      case InsertShape::Cylinder:
        insert.diameter_cm = number_at(j, at, "diameter_cm", 0, 50, 0);
        insert.length_cm = number_at(j, at, "length_cm", 0, 40, 0);
        size = {insert.diameter_cm, insert.diameter_cm, insert.length_cm};
        size_key = {"diameter_cm", "diameter_cm", "length_cm"};
        break;
      case InsertShape::Sphere:
        insert.diameter_cm = number_at(j, at, "diameter_cm", 0, 40, 0);
        size = {insert.diameter_cm, insert.diameter_cm, insert.diameter_cm};
        size_key = {"diameter_cm", "diameter_cm", "diameter_cm"};
        break;
    }
    constexpr std::array<const char*, 3> AXES = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
      const double low = insert.centre_cm[a] - size[a] / 2;
      const double high = insert.centre_cm[a] + size[a] / 2;
      if (!(size[a] > 0) || low < 0 || high > extent[a]) {
        fail(at / size_key[a],
             value_text(j.at(size_key[a])) + " about the centre " + value_text(j.at("centre_cm")),
             std::string("a size above 0 that keeps the insert inside the phantom, ") + AXES[a] +
                 " from 0 to " + short_number(extent[a]) + " cm");
      }
    }
    return insert;
  }

  void read_beam(const Json& j, const Pointer& at, const PhantomSetup& phantom,
                 BeamSetup& beam) const {
    only_keys(j, at, BEAM_KEYS);
    beam.focus_to_surface_cm =
        number_at(j, at, "focus_to_surface_cm", 30, 200, beam.focus_to_surface_cm);
    if (j.contains("field_cm")) {
      beam.field_cm =
          numbers_at(j, at, "field_cm", std::array<double, 2>{phantom.width_cm, phantom.length_cm},
                     "width, height", 1);
    } else if (beam.field_cm[0] > phantom.width_cm || beam.field_cm[1] > phantom.length_cm) {
      // The default field is larger than a small phantom: it shrinks to the phantom's faces.
      beam.field_cm = {std::min(beam.field_cm[0], phantom.width_cm),
                       std::min(beam.field_cm[1], phantom.length_cm)};
    }
  }

  void read_detector(const Json& j, const Pointer& at, DetectorSetup& detector) const {
    only_keys(j, at, DETECTOR_KEYS);
    detector.air_gap_cm = number_at(j, at, "air_gap_cm", 0, 100, detector.air_gap_cm);
    const std::string response = name_at(j, at, "response", RESPONSE_NAMES, "energy_fluence");
    if (response != "absorbed") {
      detector.response = response == "energy_fluence" ? DetectorResponse::EnergyFluence
                                                       : DetectorResponse::PhotonFluence;
      for (const char* key : {"material", "thickness_mm"}) {
        if (j.contains(key)) refuse(at / key, j.at(key), "only with \"response\": \"absorbed\"");
      }
      return;
    }
    detector.response = DetectorResponse::Absorbed;
    detector.material = name_at(j, at, "material", ABSORBERS, DEFAULT_ABSORBER);
    detector.thickness_mm = number_at(j, at, "thickness_mm", 0.01, 5, DEFAULT_ABSORBER_MM);
  }

  void read_grid(const Json& j, const Pointer& at, GridSetup& grid) const {
    only_keys(j, at, GRID_KEYS);
    grid.ratio = number_at(j, at, "ratio", 2, 20, grid.ratio);
    grid.lines_per_cm = number_at(j, at, "lines_per_cm", 10, 100, grid.lines_per_cm);
    // The strips must leave an interspace within each period of 1 / lines_per_cm.
    const double period_um = 1e4 / grid.lines_per_cm;
    grid.strip_um = number_at(j, at, "strip_um", 5, 200, grid.strip_um);
    if (!(grid.strip_um < period_um)) {
      refuse(at / "strip_um", j.contains("strip_um") ? j.at("strip_um") : Json(grid.strip_um),
             "below the period of " + short_number(period_um) + " µm (1 / lines_per_cm)");
    }
    grid.strip_material = name_at(j, at, "strip_material", STRIP_MATERIALS, grid.strip_material);
    grid.interspace_material =
        name_at(j, at, "interspace_material", INTERSPACE_MATERIALS, grid.interspace_material);
    if (j.contains("focus_cm")) grid.focus_cm = number_at(j, at, "focus_cm", 50, 400, 0);
    grid.cover_mm = number_at(j, at, "cover_mm", 0, 5, grid.cover_mm);
  }

  std::string file_;
};

JsonObject number_list(std::span<const double> values) {
  JsonObject list = JsonObject::array();
  for (double v : values) list.push_back(json_number(v));
  return list;
}

}  // namespace

bool is_default_setup(const Setup& setup) {
  return setup == Setup{};
}

Setup parse_setup(std::string_view text, const std::string& file_name) {
  return SetupReader(file_name).read(text);
}

Setup read_setup_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("opening " + path + ": cannot open the file");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw FileError("reading " + path + ": the read failed");
  return parse_setup(text, path);
}

std::string normalised_setup_json(const Setup& setup) {
  JsonObject j;
  j["version"] = SETUP_VERSION;
  const PhantomSetup& p = setup.phantom;
  JsonObject& phantom = j["phantom"];
  phantom["material"] = p.material;
  phantom["width_cm"] = json_number(p.width_cm);
  phantom["length_cm"] = json_number(p.length_cm);
  phantom["thickness_cm"] = json_number(p.thickness_cm);
  phantom["inserts"] = JsonObject::array();
  for (const Insert& insert : p.inserts) {
    JsonObject i;
    i["shape"] = SHAPE_NAMES[static_cast<int>(insert.shape)];
    i["material"] = insert.material;
    i["centre_cm"] = number_list(insert.centre_cm);
    if (insert.shape == InsertShape::Box) {
      i["size_cm"] = number_list(insert.size_cm);
    } else {
      i["diameter_cm"] = json_number(insert.diameter_cm);
      if (insert.shape == InsertShape::Cylinder) i["length_cm"] = json_number(insert.length_cm);
    }
    phantom["inserts"].push_back(i);
  }
  j["beam"]["focus_to_surface_cm"] = json_number(setup.beam.focus_to_surface_cm);
  j["beam"]["field_cm"] = number_list(setup.beam.field_cm);
  const DetectorSetup& d = setup.detector;
  JsonObject& detector = j["detector"];
  detector["air_gap_cm"] = json_number(d.air_gap_cm);
  detector["response"] = RESPONSE_NAMES[static_cast<int>(d.response)];
  if (d.response == DetectorResponse::Absorbed) {
    detector["material"] = d.material;
    detector["thickness_mm"] = json_number(d.thickness_mm);
  }
  if (const auto& g = setup.grid) {
    JsonObject& grid = j["grid"];
    grid["ratio"] = json_number(g->ratio);
    grid["lines_per_cm"] = json_number(g->lines_per_cm);
    grid["strip_um"] = json_number(g->strip_um);
    grid["strip_material"] = g->strip_material;
    grid["interspace_material"] = g->interspace_material;
    if (g->focus_cm) grid["focus_cm"] = json_number(*g->focus_cm);
    grid["cover_mm"] = json_number(g->cover_mm);
  }
  return j.dump();
}

std::vector<SetupItem> setup_items(const Setup& setup) {
  const Setup defaults;
  const PhantomSetup& p = setup.phantom;
  std::vector<SetupItem> items;
  if (p.material != defaults.phantom.material)
    items.push_back({SetupItemKind::Material, {p.material}});
  if (p.width_cm != defaults.phantom.width_cm || p.length_cm != defaults.phantom.length_cm)
    items.push_back({SetupItemKind::Size, {short_number(p.width_cm), short_number(p.length_cm)}});
  if (p.thickness_cm != defaults.phantom.thickness_cm)
    items.push_back({SetupItemKind::Thickness, {short_number(p.thickness_cm)}});
  if (!p.inserts.empty()) {
    std::string names;
    for (const Insert& insert : p.inserts) names += (names.empty() ? "" : " + ") + insert.material;
    items.push_back({SetupItemKind::Inserts, {names}});
  }
  const BeamSetup& b = setup.beam;
  if (b.focus_to_surface_cm != defaults.beam.focus_to_surface_cm)
    items.push_back({SetupItemKind::Focus, {short_number(b.focus_to_surface_cm)}});
  if (b.field_cm != defaults.beam.field_cm)
    items.push_back(
        {SetupItemKind::Field, {short_number(b.field_cm[0]), short_number(b.field_cm[1])}});
  const DetectorSetup& d = setup.detector;
  if (d.air_gap_cm != defaults.detector.air_gap_cm)
    items.push_back({SetupItemKind::AirGap, {short_number(d.air_gap_cm)}});
  if (setup.grid) items.push_back({SetupItemKind::Grid, {short_number(setup.grid->ratio)}});
  if (d.response == DetectorResponse::PhotonFluence) items.push_back({SetupItemKind::Detector, {}});
  if (d.response == DetectorResponse::Absorbed)
    items.push_back({SetupItemKind::Detector, {d.material, short_number(d.thickness_mm)}});
  return items;
}

std::string describe_setup(const Setup& setup) {
  std::string text;
  for (const SetupItem& item : setup_items(setup)) {
    const std::vector<std::string>& v = item.values;
    std::string part;
    switch (item.kind) {
      case SetupItemKind::Material:
        part = "phantom " + v[0];
        break;
      case SetupItemKind::Size:
        part = "phantom " + v[0] + " × " + v[1] + " cm";
        break;
      case SetupItemKind::Thickness:
        part = "thickness " + v[0] + " cm";
        break;
      case SetupItemKind::Inserts:
        part = "inserts " + v[0];
        break;
      case SetupItemKind::Focus:
        part = "focus to surface " + v[0] + " cm";
        break;
      case SetupItemKind::Field:
        part = "field " + v[0] + " × " + v[1] + " cm";
        break;
      case SetupItemKind::AirGap:
        part = "air gap " + v[0] + " cm";
        break;
      case SetupItemKind::Grid:
        part = "grid " + v[0] + ":1";
        break;
      case SetupItemKind::Detector:
        part = v.empty() ? "detector photon fluence" : "detector " + v[0] + " " + v[1] + " mm";
        break;
    }
    text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

}  // namespace lumora
