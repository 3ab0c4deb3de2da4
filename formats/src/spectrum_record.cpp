#include "formats/spectrum_record.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "formats/file_error.h"
#include "formats/json_values.h"
#include "formats/scientific.h"
#include "formats/sha256_file.h"
#include "formats/whole_file.h"

namespace lumora {

namespace {

using Json = nlohmann::json;

// Each number's key beside its field, in the order they are written.
const std::array<std::pair<const char*, double TubeSettings::*>, 5> SETTING_KEYS = {{
    {"tube_voltage_kv", &TubeSettings::tube_voltage_kv},
    {"target_angle_deg", &TubeSettings::target_angle_deg},
    {"inherent_filter_mm_al", &TubeSettings::inherent_filter_mm},
    {"added_aluminium_mm", &TubeSettings::added_aluminium_mm},
    {"added_copper_mm", &TubeSettings::added_copper_mm},
}};

const std::array<std::pair<const char*, double BeamQuality::*>, 7> QUALITY_KEYS = {{
    {"mean_energy_kev", &BeamQuality::mean_energy_kev},
    {"hvl1_mm_al", &BeamQuality::hvl1_mm_al},
    {"hvl2_mm_al", &BeamQuality::hvl2_mm_al},
    {"homogeneity", &BeamQuality::homogeneity},
    {"hvl1_mm_cu", &BeamQuality::hvl1_mm_cu},
    {"effective_energy_kev", &BeamQuality::effective_energy_kev},
    {"kerma_per_fluence_pgy_cm2", &BeamQuality::kerma_per_fluence_pgy_cm2},
}};

// The finite number under `key` of `object`; throws naming the key.
double number_at(const Json& object, const char* key, const std::string& where) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number() || !std::isfinite(found->get<double>()))
    throw FileError(where + "\"" + key + "\" is not a finite number");
  return found->get<double>();
}

}  // namespace

JsonObject spectrum_record_json(const SpectrumRecord& record) {
  JsonObject j;
  j["p_spectrum_sha256"] = record.spectrum_sha256;
  for (const auto& [key, field] : SETTING_KEYS) j[key] = record.settings.*field;
  JsonObject quality = nullptr;
  if (record.quality)
    for (const auto& [key, field] : QUALITY_KEYS) quality[key] = *record.quality.*field;
  j["beam_quality"] = quality;
  return j;
}

std::string format_spectrum_record(const SpectrumRecord& record, bool indent) {
  return spectrum_record_json(record).dump(indent ? 2 : -1);
}

SpectrumRecord parse_spectrum_record(std::string_view json, const std::string& file) {
  const std::string where = "reading " + file + ": ";
  const Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded()) throw FileError(where + "not JSON text");
  if (!j.is_object()) throw FileError(where + "not a JSON object");
  SpectrumRecord record;
  const auto digest = j.find("p_spectrum_sha256");
  if (digest == j.end() || !digest->is_string() || !is_sha256_digest(digest->get<std::string>()))
    throw FileError(where + "\"p_spectrum_sha256\" is not 64 lower-case hexadecimal digits");
  record.spectrum_sha256 = digest->get<std::string>();
  for (const auto& [key, field] : SETTING_KEYS) record.settings.*field = number_at(j, key, where);
  const auto quality = j.find("beam_quality");
  if (quality == j.end()) throw FileError(where + "\"beam_quality\" is missing");
  if (quality->is_object()) {
    record.quality.emplace();
    for (const auto& [key, field] : QUALITY_KEYS)
      *record.quality.*field = number_at(*quality, key, where + "beam_quality: ");
  } else if (!quality->is_null()) {
    throw FileError(where + "\"beam_quality\" is neither an object nor null");
  }
  return record;
}

SpectrumRecord read_spectrum_record(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileError("opening " + file.string() + ": cannot open the file");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw FileError("reading " + file.string() + ": the read failed");
  return parse_spectrum_record(text, file.string());
}

std::string write_spectrum_record(const std::filesystem::path& file,
                                  const std::filesystem::path& spectrum_file,
                                  const TubeSettings& settings,
                                  const std::optional<BeamQuality>& quality) {
  SpectrumRecord record{"", settings, quality};
  try {
    record.spectrum_sha256 = sha256_of_file(spectrum_file);
  } catch (const FileError& e) {
    return e.what();
  }
  return replace_file_whole(file, format_spectrum_record(record, true) + "\n");
}

std::string describe_tube_settings(const TubeSettings& s) {
  std::string description = short_number(s.tube_voltage_kv) + " kV, " +
                            short_number(s.target_angle_deg) + "°, " +
                            short_number(s.inherent_filter_mm + s.added_aluminium_mm) + " mmAl";
  if (s.added_copper_mm != 0) description += ", " + short_number(s.added_copper_mm) + " mmCu";
  return description;
}

}  // namespace lumora
