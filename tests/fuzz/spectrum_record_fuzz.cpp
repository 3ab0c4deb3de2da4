// P_Spectrum.json reader: any bytes are refused with an error that names the
// file, or give a record of finite numbers that reads back unchanged from
// what is written for it.
#include <cmath>

#include "formats/file_error.h"
#include "formats/spectrum_record.h"
#include "fuzz_support.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::input_file("P_Spectrum.json", data, size);
  SpectrumRecord record;
  try {
    record = read_spectrum_record(file);
  } catch (const FileError& e) {
    fuzz::check_names_file(e.what(), file);
    return 0;
  }
  const TubeSettings& s = record.settings;
  for (double value : {s.tube_voltage_kv, s.target_angle_deg, s.inherent_filter_mm,
                       s.added_aluminium_mm, s.added_copper_mm})
    fuzz::check(std::isfinite(value), "a condition is not finite");
  fuzz::check(record.spectrum_sha256.size() == 64, "digest of another length");
  fuzz::check(parse_spectrum_record(format_spectrum_record(record), "again") == record,
              "the record does not read back as written");
  fuzz::check(!describe_tube_settings(s).empty(), "empty description");
  return 0;
}
