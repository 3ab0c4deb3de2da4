#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "image_statistics.h"

namespace lumora {

// The numbers lumiresult reports of one result: the totals and maxima of the
// three images, the statistics of a rectangle (ROI) and the ratios over the
// irradiated field.
struct ResultReport {
  std::optional<double> histories;  // from history.dat, when readable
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

// One JSON object (keys histories, images, roi, field); NaN becomes null.
std::string FormatReportJson(const ResultReport& report);

// The same numbers as readable text.
std::string FormatReportText(const ResultReport& report);

}  // namespace lumora
