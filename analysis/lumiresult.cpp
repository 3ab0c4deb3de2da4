// lumiresult: the numbers of an engine result from the command line: image
// totals, ROI statistics, the scatter-to-primary ratio, profiles, CSV and PNG
// export, for teachers' reports and scripts.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/cell_region.h"
#include "analysis/image_statistics.h"
#include "analysis/picture_maps.h"
#include "analysis/png_file.h"
#include "analysis/result_csv.h"
#include "analysis/result_report.h"
#include "formats/file_error.h"
#include "formats/result_file.h"
#include "formats/standard_output.h"
#include "formats/whole_file.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;  // the result cannot be read or an output cannot be written
constexpr int EXIT_BAD_OPTIONS = 2;
// Caps the PNG at 150 × 16 = 2400 pixels per side.
constexpr int MAX_ZOOM = 16;

constexpr const char* USAGE =
    "Usage: lumiresult [--json] [--roi X,Y,W,H] [--profile row|column N [--width K]]\n"
    "                  [--csv-dir DIR] [--png FILE [--kind primary|scattered|all]\n"
    "                  [--scale common|own] [--zoom Z]] [RESULT]\n"
    "\n"
    "Reads the engine's result (default Result.dat in the current directory) and reports\n"
    "the totals and maxima of the primary, scattered and all-photon images, the mean and\n"
    "sample standard deviation of each in a rectangle (ROI), the scatter-to-primary ratio\n"
    "(SPR) and scatter fraction there and over the 20 x 20 cm field. Cell (i, j), i, j =\n"
    "1..150, has its centre at x = 0.2 (i - 0.5) cm, y = 0.2 (j - 0.5) cm; a rectangle holds\n"
    "the cells whose centres lie inside it, edges included. The number of histories comes\n"
    "from history.dat beside RESULT. The run record Result.json beside RESULT adds the mode,\n"
    "seed, histories simulated, the spectrum's conditions and a set-up other than the default\n"
    "geometry when it names RESULT's SHA-256; a record of another result is ignored, and the\n"
    "report says so.\n"
    "Each figure comes with its standard error (\"3.27 ± 0.12\": two digits of the error, the\n"
    "value to the same place): from the independent batches of histories in the\n"
    "Result.batches.npy that the record names with its SHA-256 (runs with options), otherwise\n"
    "estimated from the spread of the cells in the region and marked approx.\n"
    "\n"
    "Options:\n"
    "  --json              print one JSON object instead of text\n"
    "  --roi X,Y,W,H       ROI centred at X,Y cm, W x H cm (default 15,15,2,2)\n"
    "  --profile row N     print the profile along row j = N (column: along i = N) as CSV\n"
    "                      position_cm,primary_keV,scattered_keV,all_keV instead of the report;\n"
    "                      with batch images also primary_keV_stderr,scattered_keV_stderr,\n"
    "                      all_keV_stderr, each point's standard error\n"
    "  --width K           average the profile over K rows or columns centred on N (K odd,\n"
    "                      1 to 149, default 1); at the image edge only existing ones count\n"
    "  --csv-dir DIR       write primary.csv, scattered.csv, all.csv (150 lines of 150 values)\n"
    "                      into DIR, created if need be\n"
    "  --png FILE          write one image as PNG, one pixel per cell, in the window's greys;\n"
    "                      its Description names the spectrum when the run record does\n"
    "                      (FILE may be a FIFO or /dev/stdout)\n"
    "  --kind K            image for --png: primary, scattered or all (default all)\n"
    "  --scale S           common: black is the maximum of all three images (default);\n"
    "                      own: the maximum of the image itself\n"
    "  --zoom Z            Z x Z pixels per cell, 1 to 16 (default 1)\n"
    "  --help              show this text and exit\n"
    "\n"
    "With --csv-dir or --png and none of --json, --roi, --profile, one line per file\n"
    "written is printed in place of the report.\n"
    "\n"
    "Output files are written whole: each goes to a temporary file beside it, renamed\n"
    "over it only when every output was written, so a failure keeps all earlier files.\n"
    "A replaced file keeps its permissions; a symbolic link is followed to its file;\n"
    "a FIFO or character device is written directly. A directory, a read-only file and\n"
    "a file the run reads (the result, its Result.json and Result.batches.npy, history.dat)\n"
    "are refused.\n"
    "\n"
    "Exit status: 0 on success, 1 when the result cannot be read or an output cannot be\n"
    "written, 2 on bad options (also an ROI that holds no cell, or an output that is\n"
    "an input). Nothing is written when an error is found.\n";

// Used for every error found before the result is read, including an output that is an input. The
// hint line points to --help.
int BadOptions(const std::string& message) {
  std::cerr << "lumiresult: " << message << "\nTry 'lumiresult --help' for the options.\n";
  return EXIT_BAD_OPTIONS;
}

int Failed(const std::string& message) {
  std::cerr << "lumiresult: " << message << "\n";
  return EXIT_FAILED;
}

// The bounds are inclusive. A '+' sign, spaces, trailing characters or a value too large for int
// all give nullopt, because from_chars fails or stops early.
std::optional<int> ParseInteger(std::string_view text, int low, int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low ||
      value > high)
    return std::nullopt;
  return value;
}

// The defaults are what Run uses when an option is absent: the centre ROI, the all-photon image,
// the common scale and zoom 1.
struct Options {
  bool json = false;
  // Kept apart from roi because an explicit --roi 15,15,2,2 equals the default yet must still make
  // ReportWanted true.
  bool roiGiven = false;
  lumora::Rectangle roi = lumora::CENTRE_ROI;
  std::optional<lumora::ProfileAxis> profileAxis;
  int profileLine = 0, profileWidth = 1;
  std::string csvDir, pngFile;
  lumora::ImageKind pngKind = lumora::ImageKind::All;
  bool ownScale = false;
  int zoom = 1;
  // A bare name, so HistoryFile and Inputs look beside it in the current directory.
  std::string result = "Result.dat";
};

// Whether a command-line word is written as an option rather than a file name.
bool LooksLikeOption(const std::string& word) {
  // A lone "-" counts as a file name, so it reaches the result or the extras check as a name.
  return !word.empty() && word[0] == '-' && word != "-";
}

// The value `value` of `option`, checked and stored; returns an error message, empty when
// it is sound. --profile's two values come one at a time: `previous` is the axis.
std::string TakeValue(const std::string& option, const std::string& value,
                      const std::string& previous, bool second, Options& o) {
  std::string error;
  if (option == "--roi") {
    const std::optional<lumora::Rectangle> roi = lumora::ParseRectangle(value, error);
    if (!roi) return "--roi: " + error;
    // An ROI that holds no cell is a bad option (exit 2), not a failed run, and it is caught
    // before any file is read.
    if (lumora::CellsInRectangle(*roi).empty())
      return "--roi: the rectangle " + value + " holds no cell (no cell centre lies inside it)";
    o.roi = *roi;
    o.roiGiven = true;
  } else if (option == "--profile" && !second) {
    if (value != "row" && value != "column")
      return "--profile takes row or column, not '" + value + "'";
    o.profileAxis = value == "row" ? lumora::ProfileAxis::Row : lumora::ProfileAxis::Column;
  } else if (option == "--profile") {
    const std::optional<int> line = ParseInteger(value, 1, lumora::IMAGE_SIZE);
    if (!line) return "--profile " + previous + " needs a number 1 to 150, not '" + value + "'";
    o.profileLine = *line;
  } else if (option == "--width") {
    // The upper bound IMAGE_SIZE - 1 together with the odd test allows 1, 3, ..., 149.
    const std::optional<int> width = ParseInteger(value, 1, lumora::IMAGE_SIZE - 1);
    if (!width || *width % 2 == 0)
      return "--width needs an odd number 1 to 149, not '" + value + "'";
    o.profileWidth = *width;
  } else if (option == "--csv-dir") {
    if (value.empty()) return "the value of --csv-dir is empty";
    o.csvDir = value;
  } else if (option == "--png") {
    if (value.empty()) return "the value of --png is empty";
    o.pngFile = value;
  } else if (option == "--kind") {
    // Compares the word with each kind's image_name, so the accepted words are exactly those
    // names.
    const auto named = std::ranges::find_if(lumora::ALL_IMAGE_KINDS, [&](lumora::ImageKind kind) {
      return value == lumora::image_name(kind);
    });
    if (named == std::ranges::end(lumora::ALL_IMAGE_KINDS))
      return "--kind takes primary, scattered or all, not '" + value + "'";
    o.pngKind = *named;
  } else if (option == "--scale") {
    if (value != "common" && value != "own")
      return "--scale takes common or own, not '" + value + "'";
    o.ownScale = value == "own";
  } else if (option == "--zoom") {
    const std::optional<int> zoom = ParseInteger(value, 1, MAX_ZOOM);
    if (!zoom) return "--zoom needs a whole number 1 to 16, not '" + value + "'";
    o.zoom = *zoom;
  }
  return {};
}

// Reads the options; returns an error message, empty when they are sound. CLI11 splits
// the arguments; each value is checked in the order given, as CLI11's own conversions
// and messages would differ from ours.
std::string ParseOptions(int argc, char** argv, Options& o, bool& help) {
  CLI::App app;
  app.set_help_flag("--help");
  // Unknown options and surplus words go to remaining() instead of throwing, so the checks below
  // can word the messages.
  app.allow_extras();
  // Repeated options keep all their values. The walk below checks each value, and the last one
  // given wins.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  const CLI::Option* json = app.add_flag("--json");
  // --profile takes its axis and its line as two values per use.
  const CLI::Option* profile = app.add_option("--profile")->type_size(2);
  const CLI::Option* width = app.add_option("--width");
  const CLI::Option* png = app.add_option("--png");
  const CLI::Option* pngOnly[] = {app.add_option("--kind"), app.add_option("--scale"),
                                  app.add_option("--zoom")};
  for (const char* option : {"--roi", "--csv-dir"}) app.add_option(option);
  const CLI::Option* result = app.add_option("RESULT");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    help = true;
    return {};
  } catch (const CLI::ArgumentMismatch& e) {
    // CLI11 names the option that ran out of arguments before a colon.
    const std::string message = e.what();
    // If the message has no colon, find gives npos and the whole message is kept.
    return "option " + message.substr(0, message.find(':')) + " needs a value";
  }
  if (!app.remaining().empty()) {
    // Only the first leftover word is reported. A word not shaped like an option is taken as a
    // second result file.
    const std::string extra = app.remaining().front();
    return LooksLikeOption(extra) ? "unknown option '" + extra + "'"
                                  : "more than one result file given ('" + extra + "')";
  }
  if (result->count() > 0) {
    o.result = result->results().front();
    // A value shaped like an option that landed in RESULT is reported as unknown rather than read
    // as a file.
    if (LooksLikeOption(o.result)) return "unknown option '" + o.result + "'";
  }

  std::map<const CLI::Option*, std::size_t> taken;  // values read so far of each option
  // Walks the values in command-line order, so the first bad value is the one reported. k counts
  // the values of this option read so far. For --profile, even k is the axis and odd k is the
  // line, with results()[k - 1] as its axis. Example: --profile row 5 --profile column 7 gives k =
  // 0..3 as row, 5, column, 7.
  for (const CLI::Option* option : app.parse_order()) {
    if (option == result || option == json) continue;
    const std::size_t k = taken[option]++;
    const bool second = option == profile && k % 2 == 1;
    const std::string error = TakeValue(option->get_name(), option->results()[k],
                                        second ? option->results()[k - 1] : "", second, o);
    if (!error.empty()) return error;
  }
  // --json has no value, so only its presence counts.
  o.json = json->count() > 0;
  // These pairings are checked after every value has been taken, so their order on the command
  // line does not matter.
  if (width->count() > 0 && !o.profileAxis) return "--width belongs to --profile";
  if (png->count() == 0 &&
      std::ranges::any_of(pngOnly, [](auto* option) { return option->count() > 0; }))
    return "--kind, --scale and --zoom belong to --png";
  if (o.json && o.profileAxis) return "--json and --profile cannot be combined";
  return {};
}

// Whether the report (or the profile) is printed: unless only files were asked for.
bool ReportWanted(const Options& o) {
  // Example: --png alone gives false, and only "wrote" lines are printed; --png together with
  // --roi gives true.
  return o.json || o.roiGiven || o.profileAxis || (o.csvDir.empty() && o.pngFile.empty());
}

// The files read and written by the run, each with the option that names it.
struct NamedFile {
  std::string option;
  std::filesystem::path file;
};

std::filesystem::path HistoryFile(const Options& o) {
  // With a bare result name, parent_path is empty, which gives history.dat in the current
  // directory.
  return std::filesystem::path(o.result).parent_path() / "history.dat";
}

std::vector<NamedFile> Inputs(const Options& o) {
  const std::filesystem::path dir = std::filesystem::path(o.result).parent_path();
  // The batch images are listed even when Run will not read them, so no output may replace them.
  std::vector<NamedFile> inputs = {{"result", o.result},
                                   {"run record", dir / lumora::RUN_RECORD_NAME},
                                   {"batch images", dir / lumora::BATCH_IMAGES_FILE}};
  // history.dat is read only for the report itself, not for a profile or a files-only run, so only
  // then is it guarded.
  if (ReportWanted(o) && !o.profileAxis) inputs.push_back({"history file", HistoryFile(o)});
  return inputs;
}

// The order is the three CSV files in ALL_IMAGE_KINDS order, then the PNG. Run builds its texts in
// the same order and pairs the two by index.
std::vector<NamedFile> Outputs(const Options& o) {
  std::vector<NamedFile> outputs;
  if (!o.csvDir.empty())
    for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS)
      outputs.push_back(
          {"--csv-dir", std::filesystem::path(o.csvDir) / lumora::ImageCsvName(kind)});
  if (!o.pngFile.empty()) outputs.push_back({"--png", o.pngFile});
  return outputs;
}

// An output that is one of the inputs would destroy what the run reads.
std::string OutputOverInput(const Options& o) {
  // Checks every output against every input and reports the first clash found.
  for (const NamedFile& out : Outputs(o))
    for (const NamedFile& in : Inputs(o))
      if (lumora::same_file(out.file, in.file))
        return out.option + ": " + out.file.string() + " is the same file as the " + in.option +
               " read (" + in.file.string() + ")";
  return {};
}

int Run(int argc, char** argv) {
  Options o;
  bool help = false;
  if (const std::string error = ParseOptions(argc, argv, o, help); !error.empty())
    return BadOptions(error);
  if (help) {
    // --help prints the usage to standard output and exits 0 before any file is checked.
    std::cout << USAGE;
    return EXIT_OK;
  }
  // Checked before the result is read, so a clash ends the run with exit 2 and nothing written.
  if (const std::string error = OutputOverInput(o); !error.empty()) return BadOptions(error);

  lumora::ImageTable images;
  double commonMax = 0;
  try {
    // commonMax, filled here, becomes the black level of a common-scale PNG.
    lumora::read_result_file(o.result, images, commonMax);
  } catch (const lumora::ResultFileError& e) {
    return Failed(lumora::DescribeResultFileProblemInEnglish(e.problem));
  }

  // Read in every run, because a matching record can name the PNG's spectrum as well as feed the
  // report.
  const lumora::CheckedRunRecord record = lumora::read_run_record_for(o.result);
  lumora::CheckedBatchImages batches;
  // Batch images feed only the report and the profile, so a run that only writes files does not
  // read them.
  if (ReportWanted(o)) batches = lumora::read_batch_images_for(o.result, record);
  const bool batched = batches.match == lumora::BatchImagesMatch::Loaded;
  // Every output is made in memory first, so a failure leaves no file behind.
  std::string report;
  if (o.profileAxis) {
    // The profile replaces the report. Its standard errors come from batches only when those
    // loaded, and otherwise from the band's cells.
    report = lumora::FormatProfileCsv(
        lumora::Profile(images, *o.profileAxis, o.profileLine, o.profileWidth,
                        batched ? &batches.images : nullptr),
        batched);
  } else if (ReportWanted(o)) {
    lumora::ResultReport r =
        lumora::AnalyseResult(images, o.roi, lumora::ReadHistories(HistoryFile(o)), batches);
    r.record = record;
    report = o.json ? lumora::FormatReportJson(r) : lumora::FormatReportText(r);
  }
  const std::vector<NamedFile> outputs = Outputs(o);
  std::vector<std::string> texts;
  if (!o.csvDir.empty())
    for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS)
      texts.push_back(lumora::FormatImageCsv(images, kind));
  if (!o.pngFile.empty()) {
    // With own, black is this image's own maximum; with common, it is the maximum shared by the
    // three images.
    const double top = o.ownScale ? lumora::ImageMaximum(images, o.pngKind) : commonMax;
    QImage png = lumora::ToQImage(lumora::RenderGrey(images, o.pngKind, top, o.zoom));
    // The picture names the spectrum it was simulated with, where that is known.
    if (record.match == lumora::RunRecordMatch::Matches && record.fields.spectrum)
      png.setText(
          "Description",
          QString::fromStdString(lumora::describe_tube_settings(record.fields.spectrum->settings)));
    texts.push_back(lumora::PngBytes(png));
    // Empty bytes mean PNG encoding failed. The run stops before any file is touched.
    if (texts.back().empty())
      return Failed("cannot encode the picture for " + o.pngFile + " as PNG");
  }
  std::vector<lumora::FileText> files;
  // outputs and texts line up by index because both follow the order of Outputs.
  for (size_t k = 0; k < outputs.size(); ++k) files.push_back({outputs[k].file, texts[k]});

  if (!o.csvDir.empty()) {
    std::error_code error;
    // An existing directory is not an error. The directory is made only after every text is ready.
    std::filesystem::create_directories(o.csvDir, error);
    if (error) return Failed("cannot create the directory " + o.csvDir + ": " + error.message());
  }
  // The files are replaced together, or the run fails with exit 1. The report is printed only
  // after this succeeds, so a write failure prints no report.
  if (const std::string error = lumora::replace_files_whole(files); !error.empty())
    return Failed(error);
  if (ReportWanted(o)) {
    std::cout << report;
  } else {
    // A file that is standard output itself gets no line after its bytes.
    for (const NamedFile& out : outputs)
      if (!lumora::same_file(out.file, "/dev/stdout"))
        std::cout << "wrote " << out.file.string() << "\n";
  }
  return EXIT_OK;
}

}  // namespace

int main(int argc, char** argv) {
  // Run's status is handed to finish_standard_output together with the program name, and its
  // result becomes main's return value.
  return lumora::finish_standard_output("lumiresult", Run(argc, argv));
}
