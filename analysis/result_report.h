#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "analysis/image_statistics.h"
#include "analysis/uncertainty.h"
#include "formats/result_file.h"
#include "formats/run_record_file.h"

namespace lumora {

// The number of histories of a run, from history.dat beside its result.
struct Histories {
  std::optional<double> count;  // when history.dat holds a positive finite number
  std::string unknownBecause;   // otherwise why not: "no history.dat", what the file holds
};

// The numbers lumiresult reports of one result: the totals and maxima of the
// three images, the statistics of a rectangle (ROI) and the ratios over the
// irradiated field, each with its standard error: from the batch images when
// there are any, otherwise estimated from the cells of the ROI and the field
// (the totals' errors only from batches: the cells of a whole image are far
// from alike).
struct ResultReport {
  Histories histories;
  CheckedRunRecord record;                                    // Result.json beside the result
  BatchImagesMatch batchImages = BatchImagesMatch::NoRecord;  // Loaded: errors from batches
  std::string noBatchesBecause;                               // otherwise why there are none
  int batches = 0;
  std::array<ImageSummary, IMAGE_KINDS> images{};
  std::array<Uncertain, IMAGE_KINDS> totals;  // the images' totals with their errors
  Rectangle roi;
  RegionStatistics roiStatistics;
  RegionStatistics fieldStatistics;
  RegionUncertainty roiErrors;
  RegionUncertainty fieldErrors;
};

// `batches` are the result's batch images as read_batch_images_for found them.
ResultReport AnalyseResult(const ImageTable& images, const Rectangle& roi,
                           const Histories& histories, const CheckedBatchImages& batches = {});

// The number of histories in a history file (its leading number), or why it
// is unknown: the file is missing, or what it holds in place of a positive
// finite number.
Histories ReadHistories(const std::filesystem::path& historyFile);

// One JSON object (keys histories, run_record, stderr, images, roi, field);
// NaN becomes null. Beside each number its standard error under the name with
// "_stderr" (total_keV_stderr, sum_keV_stderr, mean_keV_stderr, spr_stderr,
// scatter_fraction_stderr); "stderr" says where they come from: "source"
// "batches" or "cells" (estimated), the batches' count and, without them, why.
// run_record holds "status" (matches, absent, unreadable, no_digest,
// other_result) and, for a matching record, "mode", "seed", "histories"
// {"nominal", "simulated"}, "spectrum" (the conditions as P_Spectrum.json
// holds them, with "description"; null when unknown) and "setup" (the
// normalised set-up with its "description"; null without).
std::string FormatReportJson(const ResultReport& report);

// The same numbers as readable text, with a line on the run record, one
// naming the spectrum ("100 kV, 12°, 2.5 mmAl"), for a set-up other than the
// default geometry one naming what differs ("Set-up: thickness 30 cm, field
// 10 × 10 cm, air gap 20 cm, grid 10:1"), and one on the errors; values with
// their errors in FormatWithError's rounding, "(approx.)" after an estimated
// one.
std::string FormatReportText(const ResultReport& report);

// Why a result file could not be read, in English as the console tool says it
// (the windows word the same problems in their own language).
std::string DescribeResultFileProblemInEnglish(const ResultFileProblem& problem);

}  // namespace lumora
