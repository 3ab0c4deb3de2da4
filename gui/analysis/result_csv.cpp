#include "result_csv.h"

#include <charconv>
#include <cmath>

namespace lumora {

std::string ShortestNumber(double value) {
  if (std::isnan(value)) return "nan";
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, ec == std::errc() ? end : text);
}

std::string FormatImageCsv(const ImageTable& images, ImageKind kind) {
  std::string text;
  text.reserve(IMAGE_CELLS * 8);
  for (int j = 1; j <= IMAGE_SIZE; ++j) {
    for (int i = 1; i <= IMAGE_SIZE; ++i) {
      if (i > 1) text += ',';
      text += ShortestNumber(images(kind, i, j));
    }
    text += '\n';
  }
  return text;
}

namespace {

void AppendValues(std::string& text, const ProfilePoint& point) {
  for (double value : point.keV) text += ',' + ShortestNumber(value);
}

}  // namespace

std::string FormatProfileCsv(const std::vector<ProfilePoint>& profile) {
  std::string text = "position_cm,primary_keV,scattered_keV,all_keV\n";
  for (const ProfilePoint& point : profile) {
    text += ShortestNumber(point.positionCm);
    AppendValues(text, point);
    text += '\n';
  }
  return text;
}

std::string FormatProfilePairCsv(const std::vector<ProfilePoint>& row,
                                 const std::vector<ProfilePoint>& column) {
  std::string text =
      "position_cm,row_primary_keV,row_scattered_keV,row_all_keV,"
      "column_primary_keV,column_scattered_keV,column_all_keV\n";
  for (size_t k = 0; k < row.size() && k < column.size(); ++k) {
    text += ShortestNumber(row[k].positionCm);
    AppendValues(text, row[k]);
    AppendValues(text, column[k]);
    text += '\n';
  }
  return text;
}

const char* ImageCsvName(ImageKind kind) {
  static const char* const NAMES[] = {"primary.csv", "scattered.csv", "all.csv"};
  return NAMES[image_index(kind)];
}

}  // namespace lumora
