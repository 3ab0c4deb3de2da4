/*
 * Builds the numbers lumiresult reports for one result and renders them as JSON or readable text.
 * AnalyseResult fills a ResultReport from the images, the ROI, the history count and the checked
 * batch images. It measures every error with MeasureRegion, using the batch images only when they
 * loaded. FormatReportJson and FormatReportText render the same report, showing the run record's
 * fields only when it matches the result. ReadHistories takes the count from history.dat, and
 * DescribeResultFileProblemInEnglish words a failure to read the result file.
 */
#include "analysis/result_report.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "formats/json_values.h"
#include "formats/read_leading_number.h"

namespace lumora {

namespace {

// NaN and infinities read "undefined"; otherwise %.6g gives six significant digits, so 1234567
// becomes "1.23457e+06".
std::string TextNumber(double value) {
  if (!std::isfinite(value)) return "undefined";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Values come from the region's statistics and errors from MeasureRegion over the same cells;
// json_number writes each one.
void AddRatios(JsonObject& j, const RegionStatistics& stats, const RegionUncertainty& errors) {
  j["spr"] = json_number(stats.ratios.spr);
  j["scatter_fraction"] = json_number(stats.ratios.scatterFraction);
  j["spr_stderr"] = json_number(errors.spr.error);
  j["scatter_fraction_stderr"] = json_number(errors.scatterFraction.error);
}

// A value with its error in the one display rounding, marked when estimated.
std::string TextWithError(const Uncertain& u) {
  const std::string text = FormatWithError(u.value, u.error);
  if (text.empty()) return "undefined";
  // The "(approx.)" mark needs a finite positive error, since without one FormatWithError prints
  // the value alone and there is nothing estimated to mark.
  return u.approximate && std::isfinite(u.error) && u.error > 0 ? text + " (approx.)" : text;
}

std::string TextRatios(const RegionUncertainty& errors) {
  return "  scatter-to-primary ratio " + TextWithError(errors.spr) + ", scatter fraction " +
         TextWithError(errors.scatterFraction) + "\n";
}

const char* StatusName(RunRecordMatch match) {
  switch (match) {
    case RunRecordMatch::Matches:
      return "matches";
    case RunRecordMatch::Absent:
      return "absent";
    case RunRecordMatch::Unreadable:
      return "unreadable";
    case RunRecordMatch::NoDigest:
      return "no_digest";
    case RunRecordMatch::OtherResult:
      return "other_result";
  }
  // Reached only for a value outside the listed enumerators, because every case above returns.
  return "unreadable";
}

JsonObject JsonRunRecord(const CheckedRunRecord& record) {
  JsonObject j;
  j["status"] = StatusName(record.match);
  // Only a matching record adds its fields; every other status leaves the object holding just
  // "status".
  if (record.match == RunRecordMatch::Matches) {
    const RunRecordFields& f = record.fields;
    j["mode"] = f.mode;
    j["seed"] = f.seed ? JsonObject(*f.seed) : nullptr;
    j["histories"] = {{"nominal", json_number(f.nominal_histories)},
                      {"simulated", json_number(f.simulated_histories)}};
    // The key is set to null first so that it is present when the spectrum is unknown; the
    // description is then added inside the spectrum object.
    j["spectrum"] = nullptr;
    if (f.spectrum) {
      j["spectrum"] = spectrum_record_json(*f.spectrum);
      j["spectrum"]["description"] = describe_tube_settings(f.spectrum->settings);
    }
    j["setup"] = nullptr;
    if (f.setup) {
      // The set-up is parsed back from its normalised JSON text so that it nests as an object, not
      // as a string.
      j["setup"] = JsonObject::parse(normalised_setup_json(*f.setup));
      j["setup"]["description"] = describe_setup(*f.setup);
    }
  }
  return j;
}

std::string TextRunRecord(const CheckedRunRecord& record) {
  switch (record.match) {
    case RunRecordMatch::Matches:
      break;
    case RunRecordMatch::Absent:
      return "Run record: none (Result.json is written by runs with options)\n";
    case RunRecordMatch::Unreadable:
      return "Run record: Result.json cannot be read (" + record.problem + ")\n";
    case RunRecordMatch::NoDigest:
      return "Run record: Result.json holds no SHA-256 of Result.dat (an older record, "
             "ignored)\n";
    case RunRecordMatch::OtherResult:
      return "Run record: Result.json describes another Result.dat (ignored)\n";
  }
  const RunRecordFields& f = record.fields;
  // Whole values below 10^15 print in full, so 1e8 gives "100000000" where %.6g would give
  // "1e+08"; fractional or larger values fall back to TextNumber.
  auto count = [](double value) {  // histories in full
    return value == std::trunc(value) && std::fabs(value) < 1e15
               ? std::to_string(static_cast<long long>(value))
               : TextNumber(value);
  };
  std::string text = "Run record: mode " + (f.mode.empty() ? "unknown" : f.mode);
  if (f.seed) text += ", seed " + std::to_string(*f.seed);
  if (f.simulated_histories) {
    text += ", " + count(*f.simulated_histories) + " histories simulated";
    // Each energy bin simulates trunc(spectrum x histories) photons.
    if (f.nominal_histories && *f.nominal_histories != *f.simulated_histories)
      text +=
          " of " + count(*f.nominal_histories) + " asked (each energy bin's count is truncated)";
  }
  text += "\nSpectrum: " +
          (f.spectrum ? describe_tube_settings(f.spectrum->settings) : std::string("unknown")) +
          "\n";
  // The set-up line is left out for the default geometry, so an ordinary run shows only the record
  // and spectrum lines.
  if (f.setup && !is_default_setup(*f.setup)) text += "Set-up: " + describe_setup(*f.setup) + "\n";
  return text;
}

}  // namespace

ResultReport AnalyseResult(const ImageTable& images, const Rectangle& roi,
                           const Histories& histories, const CheckedBatchImages& batches) {
  ResultReport report;
  report.histories = histories;
  report.batchImages = batches.match;
  report.noBatchesBecause = batches.reason;
  // Anything other than Loaded leaves batchImages null and batches 0, and MeasureRegion then
  // estimates every error from the cells.
  const bool loaded = batches.match == BatchImagesMatch::Loaded;
  report.batches = loaded ? batches.images.batches : 0;
  const BatchImages* batchImages = loaded ? &batches.images : nullptr;
  // Measured over every cell of the image, only to give the totals their errors.
  const RegionUncertainty whole =
      MeasureRegion(images, batchImages, CellRange{1, IMAGE_SIZE, 1, IMAGE_SIZE});
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    report.images[k] = SummariseImage(images, kind);
    report.totals[k] = whole.sumKeV[k];
    // An estimated total error becomes NaN, so the text prints the total alone and the JSON writes
    // null.
    if (report.totals[k].approximate) report.totals[k].error = NAN;
  }
  report.roi = roi;
  // Statistics come from AnalyseRegion and errors from MeasureRegion, both over the same
  // CellsInRectangle cells, so each value and its error describe one block.
  report.roiStatistics = AnalyseRegion(images, CellsInRectangle(roi));
  report.fieldStatistics = AnalyseRegion(images, CellsInRectangle(FIELD_REGION));
  report.roiErrors = MeasureRegion(images, batchImages, CellsInRectangle(roi));
  report.fieldErrors = MeasureRegion(images, batchImages, CellsInRectangle(FIELD_REGION));
  return report;
}

Histories ReadHistories(const std::filesystem::path& historyFile) {
  constexpr size_t SHOWN = 40;  // characters of the file's text quoted at most
  std::ifstream in(historyFile, std::ios::binary);
  // The error_code overload of exists() reports failure as false instead of throwing, so a file
  // that cannot be checked is reported as missing.
  if (!in) {
    std::error_code error;
    return {std::nullopt, std::filesystem::exists(historyFile, error) ? "history.dat cannot be read"
                                                                      : "no history.dat"};
  }
  std::string line;
  // Only the first line is read; its leading number is the count.
  std::getline(in, line);
  const double histories = ReadLeadingNumber(line);
  // Zero, negative, NaN and infinite values all fall through, so a returned count is always
  // positive and finite.
  if (histories > 0 && std::isfinite(histories)) return {histories, {}};
  // The quoted text is trimmed of spaces, tabs and CR, since getline leaves the \r of a CRLF line;
  // a line with nothing else on it gets its own message.
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {std::nullopt, "history.dat holds no number"};
  std::string text = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
  // A 100-character line is quoted as its first 40 characters followed by "...".
  if (text.size() > SHOWN) text = text.substr(0, SHOWN) + "...";
  return {std::nullopt, "history.dat holds " + text + ", not a positive number"};
}

std::string FormatReportJson(const ResultReport& r) {
  JsonObject j;
  j["histories"] = json_number(r.histories.count);
  j["run_record"] = JsonRunRecord(r.record);
  const bool batched = r.batchImages == BatchImagesMatch::Loaded;
  // With batches, the count is given and the reason is null; without them, the count is null and
  // the reason says why.
  j["stderr"] = {{"source", batched ? "batches" : "cells"},
                 {"batches", batched ? JsonObject(r.batches) : nullptr},
                 {"reason", batched ? nullptr : JsonObject(r.noBatchesBecause)}};
  j["images"] = JsonObject::object();
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const ImageSummary& image = r.images[image_index(kind)];
    j["images"][image_name(kind)] = {
        {"total_keV", json_number(image.totalKeV)},
        {"max_keV", json_number(image.maxKeV)},
        {"total_keV_stderr", json_number(r.totals[image_index(kind)].error)}};
  }
  JsonObject roi = {{"x_cm", json_number(r.roi.x)},
                    {"y_cm", json_number(r.roi.y)},
                    {"width_cm", json_number(r.roi.width)},
                    {"height_cm", json_number(r.roi.height)},
                    {"cells", r.roiStatistics.cells}};
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    // The mean and SD come from AnalyseRegion, while sum_keV and the errors come from
    // MeasureRegion.
    roi[image_name(kind)] = {{"mean_keV", json_number(r.roiStatistics.meanKeV[k])},
                             {"sd_keV", json_number(r.roiStatistics.sdKeV[k])},
                             {"mean_keV_stderr", json_number(r.roiErrors.meanKeV[k].error)},
                             {"sum_keV", json_number(r.roiErrors.sumKeV[k].value)},
                             {"sum_keV_stderr", json_number(r.roiErrors.sumKeV[k].error)}};
  }
  AddRatios(roi, r.roiStatistics, r.roiErrors);
  j["roi"] = roi;
  JsonObject field = {{"cells", r.fieldStatistics.cells}};
  AddRatios(field, r.fieldStatistics, r.fieldErrors);
  j["field"] = field;
  return json_text(j);
}

std::string FormatReportText(const ResultReport& r) {
  std::ostringstream out;
  // An unknown count prints its reason in parentheses, for example "unknown (no history.dat)".
  out << "Histories: "
      << (r.histories.count ? TextNumber(*r.histories.count)
                            : "unknown (" + r.histories.unknownBecause + ")")
      << "\n"
      << TextRunRecord(r.record) << "Standard errors: "
      << (r.batchImages == BatchImagesMatch::Loaded
              ? "from " + std::to_string(r.batches) + " batches of histories"
              : "approx., from the spread of the cells in each region (no batch images: " +
                    r.noBatchesBecause + ")")
      << "\n\nImage        total (keV)                 max (keV per cell)\n";
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    char line[160];
    // The columns are fixed widths: the name left-aligned in 12 characters, then the total with
    // its error in 27, then the maximum.
    std::snprintf(line, sizeof line, "%-12s %-27s %s\n", image_name(kind),
                  TextWithError(r.totals[k]).c_str(), TextNumber(r.images[k].maxKeV).c_str());
    out << line;
  }
  out << "\nROI centred at (" << TextNumber(r.roi.x) << ", " << TextNumber(r.roi.y) << ") cm, "
      << TextNumber(r.roi.width) << " x " << TextNumber(r.roi.height) << " cm, "
      << r.roiStatistics.cells << " cells (keV per cell)\n";
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    out << "  " << image_name(kind) << ": mean " << TextWithError(r.roiErrors.meanKeV[k])
        << ", sample SD " << TextNumber(r.roiStatistics.sdKeV[k]) << "\n";
  }
  // The ROI's ratios come first, then the field's, each line built from that region's
  // RegionUncertainty.
  out << TextRatios(r.roiErrors) << "\nField 20 x 20 cm at the centre, " << r.fieldStatistics.cells
      << " cells\n"
      << TextRatios(r.fieldErrors);
  return out.str();
}

std::string DescribeResultFileProblemInEnglish(const ResultFileProblem& problem) {
  using Kind = ResultFileProblem::Kind;
  switch (problem.kind) {
    case Kind::Missing:
      return problem.file + " was not found: run the simulation first";
    case Kind::CannotOpen:
      return "cannot open " + problem.file;
    case Kind::TooFewItems:
      // RESULT_ITEMS is the number needed and item_number the number found; with an item_number of
      // 10, the text ends "only 10 found)".
      return problem.file + " holds too few numbers (" + std::to_string(RESULT_ITEMS) +
             " needed, only " + std::to_string(problem.item_number) + " found)";
    case Kind::NotANumber:
      return "item " + std::to_string(problem.item_number) + " of " + problem.file + ", \"" +
             problem.item + "\", is not a number";
    case Kind::Unreadable:
      // Unreadable falls through to the generic "cannot read" message after the switch.
      break;
  }
  return "cannot read " + problem.file;
}

}  // namespace lumora
