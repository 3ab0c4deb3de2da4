#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// The exposure conditions of the X-ray tube that the spectrum model takes.
struct TubeSettings {
  double tube_voltage_kv = 100.0;   // T0, also the electrons' initial energy in keV
  double target_angle_deg = 12.0;   // theta
  double inherent_filter_mm = 2.5;  // aluminium equivalent
  double added_aluminium_mm = 0.0;
  double added_copper_mm = 0.0;

  bool operator==(const TubeSettings&) const = default;
};

// The figures that characterise the quality of an X-ray beam, all for a narrow beam and
// computed from its relative photon fluence per 0.5 keV bin.
struct BeamQuality {
  double mean_energy_kev = 0;            // photon-fluence weighted
  double hvl1_mm_al = 0;                 // first half-value layer in aluminium
  double hvl2_mm_al = 0;                 // second half-value layer: from K(0)/2 to K(0)/4
  double homogeneity = 0;                // HVL1 / HVL2
  double hvl1_mm_cu = 0;                 // first half-value layer in copper
  double effective_energy_kev = 0;       // where aluminium's mu equals ln 2 / HVL1
  double kerma_per_fluence_pgy_cm2 = 0;  // air kerma per photon fluence

  bool operator==(const BeamQuality&) const = default;
};

inline constexpr char SPECTRUM_RECORD_NAME[] = "P_Spectrum.json";

// P_Spectrum.json, written beside P_Spectrum.dat when the spectrum window
// accepts a spectrum: the conditions it was computed for and its beam quality,
// tied to that P_Spectrum.dat by its SHA-256, so that a record left beside
// another spectrum is recognised. The engine copies it into Result.json.
struct SpectrumRecord {
  std::string spectrum_sha256;  // of P_Spectrum.dat, 64 lower-case hexadecimal digits
  TubeSettings settings;
  std::optional<BeamQuality> quality;  // absent when it could not be computed

  bool operator==(const SpectrumRecord&) const = default;
};

// The record as one JSON object: "p_spectrum_sha256", the five conditions
// "tube_voltage_kv", "target_angle_deg", "inherent_filter_mm_al",
// "added_aluminium_mm", "added_copper_mm", and "beam_quality" (an object of
// the seven figures, or null). Indented over several lines when `indent`,
// else on one line; no line break at the end.
std::string format_spectrum_record(const SpectrumRecord& record, bool indent = false);

// The record in a JSON text. Throws FileError "reading <file>: <problem>" when
// the text is not such an object: every key above present, the digest 64
// hexadecimal digits, every number finite. Other keys are ignored.
SpectrumRecord parse_spectrum_record(std::string_view json, const std::string& file);

// Reads the record file; throws FileError naming it.
SpectrumRecord read_spectrum_record(const std::filesystem::path& file);

// Writes the record of `spectrum_file` (its digest taken from the file as it is
// now) to `file`, whole. Returns an empty string on success, otherwise a
// message naming the file.
std::string write_spectrum_record(const std::filesystem::path& file,
                                  const std::filesystem::path& spectrum_file,
                                  const TubeSettings& settings,
                                  const std::optional<BeamQuality>& quality);

// The conditions in a few words: "100 kV, 12°, 2.5 mmAl" — tube voltage,
// target angle, the inherent and added aluminium together, and ", 0.1 mmCu"
// when there is copper. Numbers to four significant digits, in UTF-8.
std::string describe_tube_settings(const TubeSettings& settings);

}  // namespace lumora
