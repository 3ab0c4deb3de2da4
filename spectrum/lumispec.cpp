// lumispec: computes the X-ray spectrum of the spectrum window from the command line and
// writes it in the layout of P_Spectrum.dat, or reports the quality of the beam, for teachers'
// scripts and for tests.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "formats/json_values.h"
#include "formats/number_items.h"
#include "formats/spectrum_file.h"
#include "formats/standard_output.h"
#include "formats/whole_file.h"
#include "shipped_data.h"
#include "spectrum/attenuation_table.h"
#include "spectrum/beam_quality.h"
#include "spectrum/tucker_model.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_UNREADABLE = 1;  // the table cannot be read or the output cannot be written
// Returned by BadInput, which serves every refusal of the arguments and also a spectrum that the
// Tucker model refuses.
constexpr int EXIT_BAD_INPUT = 2;

// Printed to standard output by --help, which exits 0 before any value is checked.
constexpr const char* USAGE =
    "Usage: lumispec --kv KV --angle DEG --inherent MM [--al MM] [--cu MM]\n"
    "                [--table FILE] [-o FILE] [--json | --report]\n"
    "\n"
    "Computes the relative photon fluence of a tungsten-target X-ray tube with a\n"
    "constant-potential generator by Tucker's semi-empirical formula, in 300 bins of\n"
    "0.5 keV, and writes it in the layout of P_Spectrum.dat (300 lines, CR LF).\n"
    "\n"
    "Options:\n"
    "  --kv KV         tube voltage in kV, 30 to 150 (required)\n"
    "  --angle DEG     target angle in degrees, at least 1 and below 90 (required)\n"
    "  --inherent MM   inherent filtration in mm aluminium equivalent, at least 1 (required)\n"
    "  --al MM         added aluminium filter in mm, not negative (default 0)\n"
    "  --cu MM         added copper filter in mm, not negative (default 0)\n"
    "  --table FILE    attenuation table to read (default Mus2018.dat in the current\n"
    "                  directory, else the one installed with lumispec)\n"
    "  -o FILE         write the spectrum to FILE, replacing it whole (default: standard output,\n"
    "                  unless --json or --report is given); a replaced file keeps its\n"
    "                  permissions, a symbolic link is followed, a FIFO or character device\n"
    "                  is written directly; a directory, a read-only file and the table\n"
    "                  read are refused\n"
    "  --json          print the beam quality as one JSON object: mean_energy_keV (photon-\n"
    "                  fluence weighted), hvl1_mm_al, hvl2_mm_al (first and second half-value\n"
    "                  layers in aluminium), homogeneity (HVL1/HVL2), hvl1_mm_cu (first\n"
    "                  half-value layer in copper), effective_energy_keV (where aluminium's\n"
    "                  attenuation equals ln 2 / HVL1), kerma_per_fluence_pGy_cm2 (air kerma\n"
    "                  per photon fluence); narrow beam, air kerma, from the table's field 5\n"
    "  --report        print the same figures as readable text\n"
    "  --help          show this text and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the table cannot be read or holds a negative\n"
    "coefficient (or gives no beam quality) or the output cannot be written, 2 on bad\n"
    "input (unknown option, missing or non-numeric value, value out of range, -o naming\n"
    "the table read).\n";

// `value` rounded to `digits` digits as to_chars writes it in `format` (the accuracy the
// figure has), as a JSON number.
lumora::JsonObject Rounded(double value, std::chars_format format, int digits) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, format, digits);
  // Reading the printed digits back gives the double nearest to the rounded text, so the JSON
  // number carries the rounded value; e.g. 2.718281 at 4 fixed digits becomes 2.7183.
  std::from_chars(text, written.ptr, value);
  return lumora::json_number(value);
}

// The beam quality as one JSON object, half-value layers to their 1e-4 mm accuracy.
std::string QualityJson(const lumora::BeamQuality& q) {
  constexpr auto FIXED = std::chars_format::fixed;
  // Energies are kept to 0.001 keV, layers and homogeneity to 0.0001, and the kerma factor to 6
  // significant digits, because the general format counts significant digits, not digits after the
  // point.
  return lumora::json_text({{"mean_energy_keV", Rounded(q.mean_energy_kev, FIXED, 3)},
                            {"hvl1_mm_al", Rounded(q.hvl1_mm_al, FIXED, 4)},
                            {"hvl2_mm_al", Rounded(q.hvl2_mm_al, FIXED, 4)},
                            {"homogeneity", Rounded(q.homogeneity, FIXED, 4)},
                            {"hvl1_mm_cu", Rounded(q.hvl1_mm_cu, FIXED, 4)},
                            {"effective_energy_keV", Rounded(q.effective_energy_kev, FIXED, 3)},
                            {"kerma_per_fluence_pGy_cm2",
                             Rounded(q.kerma_per_fluence_pgy_cm2, std::chars_format::general, 6)}});
}

std::string QualityReport(const lumora::TubeSettings& s, const lumora::BeamQuality& q) {
  char text[1024];
  // The text rounds more coarsely than the JSON: aluminium layers to 0.01 mm, the copper layer to
  // 0.001 mm, and energies to 0.1 keV.
  std::snprintf(text, sizeof text,
                "Beam quality of %g kV, target angle %g degrees, inherent filtration %g mm Al,\n"
                "added filters %g mm Al and %g mm Cu (narrow beam, air kerma):\n"
                "  mean energy (photon fluence)     %8.1f keV\n"
                "  first half-value layer           %8.2f mm Al\n"
                "  second half-value layer          %8.2f mm Al\n"
                "  homogeneity coefficient          %8.2f\n"
                "  first half-value layer           %8.3f mm Cu\n"
                "  effective energy                 %8.1f keV\n"
                "  air kerma per photon fluence     %8.3f pGy cm2\n",
                s.tube_voltage_kv, s.target_angle_deg, s.inherent_filter_mm, s.added_aluminium_mm,
                s.added_copper_mm, q.mean_energy_kev, q.hvl1_mm_al, q.hvl2_mm_al, q.homogeneity,
                q.hvl1_mm_cu, q.effective_energy_kev, q.kerma_per_fluence_pgy_cm2);
  return text;
}

int BadInput(const std::string& message) {
  // Every refusal goes to standard error prefixed with the program name and followed by a pointer
  // to --help, then gives exit status 2.
  std::cerr << "lumispec: " << message << "\nTry 'lumispec --help' for the options.\n";
  return EXIT_BAD_INPUT;
}

// The option whose value a refusal concerns, as the start of its message.
std::string OptionOf(lumora::TubeField field) {
  // TubeField::None adds no prefix, so a refusal that is not tied to one option is shown by its
  // reason alone.
  switch (field) {
    case lumora::TubeField::TubeVoltage:
      return "--kv: ";
    case lumora::TubeField::TargetAngle:
      return "--angle: ";
    case lumora::TubeField::InherentFilter:
      return "--inherent: ";
    case lumora::TubeField::AddedAluminium:
      return "--al: ";
    case lumora::TubeField::AddedCopper:
      return "--cu: ";
    case lumora::TubeField::None:
      break;
  }
  return {};
}

// The option an argument list ran out before, from CLI11's message: "NAME: N required ...".
std::string OptionWithoutValue(const CLI::ArgumentMismatch& e) {
  // E.g. the message "--kv: 1 required ..." yields "--kv"; a message without a colon is returned
  // whole, since find gives npos and substr then takes everything.
  const std::string message = e.what();
  return message.substr(0, message.find(':'));
}

int Run(int argc, char** argv) {
  // Each numeric option is written straight into its settings field through this map; options that
  // are not given keep TubeSettings' defaults.
  lumora::TubeSettings settings;
  const std::map<std::string, double*> numeric = {{"--kv", &settings.tube_voltage_kv},
                                                  {"--angle", &settings.target_angle_deg},
                                                  {"--inherent", &settings.inherent_filter_mm},
                                                  {"--al", &settings.added_aluminium_mm},
                                                  {"--cu", &settings.added_copper_mm}};
  std::string table_file;
  std::string output_file;

  // CLI11 splits the arguments; each value is checked below in the order given, as
  // CLI11's own conversions and messages would differ from ours.
  CLI::App app;
  // Only --help asks for help (there is no -h), and allow_extras collects unknown arguments into
  // remaining() instead of throwing, so they are reported in the program's own words.
  app.set_help_flag("--help");
  app.allow_extras();
  // These options have no target variable and keep every value given, so repeated values are all
  // checked below and the last one read stays in effect.
  for (const auto& [name, field] : numeric)
    app.add_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // For --table and -o only the last value given is kept.
  const CLI::Option* table =
      app.add_option("--table", table_file)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  const CLI::Option* output =
      app.add_option("-o", output_file)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  CLI::Option* json = app.add_flag("--json");
  CLI::Option* report = app.add_flag("--report");
  // Giving both flags makes parse throw ExcludesError, which becomes exit status 2.
  json->excludes(report);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << USAGE;
    return EXIT_OK;
  } catch (const CLI::ExcludesError&) {
    return BadInput("--json and --report cannot be combined");
  } catch (const CLI::ArgumentMismatch& e) {
    return BadInput("option " + OptionWithoutValue(e) + " needs a value");
  }
  // Only the first leftover argument is named, e.g. unknown option '--foo'.
  if (!app.remaining().empty()) return BadInput("unknown option '" + app.remaining().front() + "'");

  std::map<const CLI::Option*, std::size_t> taken;  // values read so far of each option
  // parse_order lists an option once for each value, in command-line order, so the counter picks
  // its next result; with --kv 80 --kv x the second value is refused even though the first is
  // fine.
  for (const CLI::Option* option : app.parse_order()) {
    const auto field = numeric.find(option->get_name());
    if (field == numeric.end()) continue;
    // The whole text must be one decimal number, such as 100, 2.5, -1 or 1e1.
    const std::string& value = option->results()[taken[option]++];
    if (lumora::parse_number(value, *field->second) != lumora::NumberText::Number)
      return BadInput("the value '" + value + "' of " + field->first + " is not a number");
  }

  // Presence is checked after the values, so a bad value is reported before a missing option.
  for (const char* required : {"--kv", "--angle", "--inherent"}) {
    if (app.count(required) == 0)
      return BadInput(std::string("option ") + required + " is required");
  }
  // Without --table the file is looked up as Mus2018.dat in the current directory, then in the
  // program's data directory, else as the bare name, so a missing table is reported by the loader.
  if (table->count() == 0)
    table_file = lumora::LocateShippedFile("Mus2018.dat", {}, lumora::ProgramDirectory()).string();
  // Only an explicit empty --table can reach this check, because the located default always holds
  // at least the file name.
  if (table_file.empty()) return BadInput("the value of --table is empty");
  if (output->count() > 0 && output_file.empty()) return BadInput("the value of -o is empty");
  // Writing the spectrum happens after the table is loaded, and this refusal keeps it from
  // overwriting the attenuation table.
  if (lumora::same_file(output_file, table_file))
    return BadInput("-o: " + output_file + " is the same file as the table read (" + table_file +
                    ")");

  // The spectrum window's check of the settings, naming the option to correct.
  if (const lumora::TubeSettingsRefusal r = lumora::CheckTubeSettings(settings);
      r.reason != lumora::SpectrumRefusal::None) {
    // E.g. an out-of-range voltage gives "--kv: " followed by the description of the reason.
    return BadInput(OptionOf(r.field) + lumora::DescribeRefusal(r.reason));
  }

  lumora::AttenuationTable mu;
  // A failed load leaves `mu` untouched and exits with status 1, printing the loader's message,
  // which already names the file and record.
  if (std::string error = lumora::LoadAttenuationTable(table_file, mu); !error.empty()) {
    std::cerr << "lumispec: " << error << "\n";
    return EXIT_UNREADABLE;
  }

  lumora::SpectrumTables tables;
  // A refusal by the model itself, after the settings passed their check, still counts as bad
  // input (status 2) and names no option.
  if (lumora::SpectrumRefusal r = lumora::ComputeTuckerSpectrum(settings, mu, tables);
      r != lumora::SpectrumRefusal::None) {
    return BadInput(lumora::DescribeRefusal(r));
  }

  lumora::BeamQuality quality;
  // The beam quality is computed only when it will be printed, so a table too weak for it does not
  // stop plain spectrum output.
  if (json->count() > 0 || report->count() > 0) {
    if (std::string problem = lumora::ComputeBeamQuality(tables.Spectrum, mu, quality);
        !problem.empty()) {
      std::cerr << "lumispec: the beam quality cannot be computed from '" << table_file
                << "': " << problem << "\n";
      return EXIT_UNREADABLE;
    }
  }

  // The file is written before anything goes to standard output, so a failed write exits with
  // status 1 and nothing printed.
  if (!output_file.empty()) {
    if (std::string error = lumora::write_spectrum_file(output_file, tables.Spectrum);
        !error.empty()) {
      std::cerr << "lumispec: " << error << "\n";
      return EXIT_UNREADABLE;
    }
  }
  std::string text;
  // With -o and neither flag nothing is printed; with -o and a flag, the file gets the spectrum
  // and standard output gets the quality.
  if (json->count() > 0) {
    text = QualityJson(quality);
  } else if (report->count() > 0) {
    text = QualityReport(settings, quality);
  } else if (output_file.empty()) {
    text = lumora::format_spectrum_file(tables.Spectrum);
  }
  std::cout << text;
  return EXIT_OK;
}

}  // namespace

int main(int argc, char** argv) {
  return lumora::finish_standard_output("lumispec", Run(argc, argv));
}
