#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "analysis/image_statistics.h"
#include "formats/run_record_file.h"

namespace lumora {

// The number of histories of a run, from history.dat beside its result.
struct Histories {
  std::optional<double> count;  // when history.dat holds a positive finite number
  std::string unknownBecause;   // otherwise why not: "no history.dat", what the file holds
};

// The numbers lumiresult reports of one result: the totals and maxima of the
// three images, the statistics of a rectangle (ROI) and the ratios over the
// irradiated field.
struct ResultReport {
  Histories histories;
  CheckedRunRecord record;  // Result.json beside the result
  std::array<ImageSummary, IMAGE_KINDS> images{};
  Rectangle roi;
  RegionStatistics roiStatistics;
  RegionStatistics fieldStatistics;
};

ResultReport AnalyseResult(const ImageTable& images, const Rectangle& roi,
                           const Histories& histories);

// The number of histories in a history file (its leading number), or why it
// is unknown: the file is missing, or what it holds in place of a positive
// finite number.
Histories ReadHistories(const std::filesystem::path& historyFile);

// One JSON object (keys histories, run_record, images, roi, field); NaN
// becomes null. run_record holds "status" (matches, absent, unreadable,
// no_digest, other_result) and, for a matching record, "mode", "seed",
// "histories" {"nominal", "simulated"}, "spectrum" (the conditions as
// P_Spectrum.json holds them, with "description"; null when unknown) and
// "setup" (the normalised set-up with its "description"; null without).
std::string FormatReportJson(const ResultReport& report);

// The same numbers as readable text, with a line on the run record, one
// naming the spectrum ("100 kV, 12°, 2.5 mmAl") and, for a set-up other than
// the default geometry, one naming what differs ("Set-up: thickness 30 cm,
// field 10 × 10 cm, air gap 20 cm, grid 10:1").
std::string FormatReportText(const ResultReport& report);

}  // namespace lumora
