#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "formats/run_record_file.h"
#include "image_statistics.h"

namespace lumora {

// The numbers lumiresult reports of one result: the totals and maxima of the
// three images, the statistics of a rectangle (ROI) and the ratios over the
// irradiated field.
struct ResultReport {
  std::optional<double> histories;  // from history.dat, when readable
  CheckedRunRecord record;          // Result.json beside the result
  std::array<ImageSummary, IMAGE_KINDS> images{};
  Rectangle roi;
  RegionStatistics roiStatistics;
  RegionStatistics fieldStatistics;
};

ResultReport AnalyseResult(const ImageTable& images, const Rectangle& roi,
                           std::optional<double> histories);

// The number of histories in a history file (its leading number), or nullopt
// when the file cannot be read or holds no positive finite number.
std::optional<double> ReadHistories(const std::filesystem::path& historyFile);

// One JSON object (keys histories, run_record, images, roi, field); NaN
// becomes null. run_record holds "status" (matches, absent, unreadable,
// no_digest, other_result) and, for a matching record, "mode", "seed",
// "histories" {"nominal", "simulated"} and "spectrum" (the conditions as
// P_Spectrum.json holds them, with "description"; null when unknown).
std::string FormatReportJson(const ResultReport& report);

// The same numbers as readable text, with a line on the run record and one
// naming the spectrum ("100 kV, 12°, 2.5 mmAl").
std::string FormatReportText(const ResultReport& report);

}  // namespace lumora
