#include "result_report.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "read_leading_number.h"
#include "result_csv.h"

namespace lumora {

namespace {

std::string JsonNumber(double value) {
  return std::isfinite(value) ? ShortestNumber(value) : "null";
}

std::string TextNumber(double value) {
  if (!std::isfinite(value)) return "undefined";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string JsonRatios(const RegionStatistics& stats) {
  return "\"spr\": " + JsonNumber(stats.ratios.spr) +
         ", \"scatter_fraction\": " + JsonNumber(stats.ratios.scatterFraction);
}

}  // namespace

ResultReport AnalyseResult(const ImageTable& images, const Rectangle& roi,
                           std::optional<double> histories) {
  ResultReport report;
  report.histories = histories;
  for (const ImageKind kind : ALL_IMAGE_KINDS)
    report.images[image_index(kind)] = SummariseImage(images, kind);
  report.roi = roi;
  report.roiStatistics = AnalyseRegion(images, CellsInRectangle(roi));
  report.fieldStatistics = AnalyseRegion(images, CellsInRectangle(FIELD_REGION));
  return report;
}

std::optional<double> ReadHistories(const std::filesystem::path& historyFile) {
  std::ifstream in(historyFile, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  const double histories = ReadLeadingNumber(line);
  if (!(histories > 0) || !std::isfinite(histories)) return std::nullopt;
  return histories;
}

std::string FormatReportJson(const ResultReport& r) {
  std::ostringstream out;
  out << "{\n  \"histories\": " << (r.histories ? JsonNumber(*r.histories) : "null") << ",\n";
  out << "  \"images\": {\n";
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    out << "    \"" << ImageKindName(kind)
        << "\": {\"total_keV\": " << JsonNumber(r.images[k].totalKeV)
        << ", \"max_keV\": " << JsonNumber(r.images[k].maxKeV) << "}"
        << (k + 1 < IMAGE_KINDS ? ",\n" : "\n");
  }
  out << "  },\n  \"roi\": {\n";
  out << "    \"x_cm\": " << JsonNumber(r.roi.x) << ", \"y_cm\": " << JsonNumber(r.roi.y)
      << ", \"width_cm\": " << JsonNumber(r.roi.width)
      << ", \"height_cm\": " << JsonNumber(r.roi.height) << ", \"cells\": " << r.roiStatistics.cells
      << ",\n";
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    out << "    \"" << ImageKindName(kind)
        << "\": {\"mean_keV\": " << JsonNumber(r.roiStatistics.meanKeV[k])
        << ", \"sd_keV\": " << JsonNumber(r.roiStatistics.sdKeV[k]) << "},\n";
  }
  out << "    " << JsonRatios(r.roiStatistics) << "\n  },\n";
  out << "  \"field\": {\"cells\": " << r.fieldStatistics.cells << ", "
      << JsonRatios(r.fieldStatistics) << "}\n}\n";
  return out.str();
}

std::string FormatReportText(const ResultReport& r) {
  std::ostringstream out;
  out << "Histories: " << (r.histories ? TextNumber(*r.histories) : "unknown (no history.dat)")
      << "\n\nImage        total (keV)     max (keV per cell)\n";
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    char line[128];
    std::snprintf(line, sizeof line, "%-12s %-15s %s\n", ImageKindName(kind),
                  TextNumber(r.images[k].totalKeV).c_str(), TextNumber(r.images[k].maxKeV).c_str());
    out << line;
  }
  out << "\nROI centred at (" << TextNumber(r.roi.x) << ", " << TextNumber(r.roi.y) << ") cm, "
      << TextNumber(r.roi.width) << " x " << TextNumber(r.roi.height) << " cm, "
      << r.roiStatistics.cells << " cells (keV per cell)\n";
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    out << "  " << ImageKindName(kind) << ": mean " << TextNumber(r.roiStatistics.meanKeV[k])
        << ", sample SD " << TextNumber(r.roiStatistics.sdKeV[k]) << "\n";
  }
  out << "  scatter-to-primary ratio " << TextNumber(r.roiStatistics.ratios.spr)
      << ", scatter fraction " << TextNumber(r.roiStatistics.ratios.scatterFraction) << "\n";
  out << "\nField 20 x 20 cm at the centre, " << r.fieldStatistics.cells << " cells\n"
      << "  scatter-to-primary ratio " << TextNumber(r.fieldStatistics.ratios.spr)
      << ", scatter fraction " << TextNumber(r.fieldStatistics.ratios.scatterFraction) << "\n";
  return out.str();
}

}  // namespace lumora
