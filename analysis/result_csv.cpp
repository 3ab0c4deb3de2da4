/*
 * Formats images and profiles as CSV text, writing every number through to_chars so the output
 * does not depend on the locale. Images and single profiles use the shortest text that reads back
 * exactly. The two-profile file rounds to six significant digits and starts with a comment
 * heading. AppendValues adds one comma-led field per image kind after a row's position, in
 * image_index order.
 */
#include "analysis/result_csv.h"

#include <charconv>
#include <cmath>

namespace lumora {

namespace {

// `value` as to_chars writes it with the given format and precision, if any,
// independent of the locale; "nan" for NaN.
template <typename... Format>
std::string Chars(double value, Format... format) {
  // NaN is handled before to_chars, so its text is always "nan", whatever its sign bit.
  if (std::isnan(value)) return "nan";
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, format...);
  // 32 characters exceed the longest shortest form of a double and any six-digit form, so the
  // empty text is reached only when to_chars reports an error.
  return std::string(text, ec == std::errc() ? end : text);
}

std::string SixDigits(double value) {
  return Chars(value, std::chars_format::general, 6);
}

void AppendValues(std::string& text, const std::array<double, IMAGE_KINDS>& values,
                  std::string (*number)(double) = ShortestNumber) {
  for (double value : values) text += ',' + number(value);
}

}  // namespace

std::string ShortestNumber(double value) {
  return Chars(value);
}

std::string FormatImageCsv(const ImageTable& images, ImageKind kind) {
  std::string text;
  // The reserve allows about 8 characters per cell; longer numbers only make the string grow.
  text.reserve(IMAGE_CELLS * 8);
  for (int j = 1; j <= IMAGE_SIZE; ++j) {
    for (int i = 1; i <= IMAGE_SIZE; ++i) {
      // A comma goes before every value but the first of a row, so no line ends in a comma.
      if (i > 1) text += ',';
      text += ShortestNumber(images(kind, i, j));
    }
    text += '\n';
  }
  return text;
}

std::string FormatProfileCsv(const std::vector<ProfilePoint>& profile, bool errors) {
  std::string text = "position_cm,primary_keV,scattered_keV,all_keV";
  text += errors ? ",primary_keV_stderr,scattered_keV_stderr,all_keV_stderr\n" : "\n";
  for (const ProfilePoint& point : profile) {
    text += ShortestNumber(point.positionCm);
    AppendValues(text, point.keV);
    if (errors) AppendValues(text, point.keVError);
    text += '\n';
  }
  return text;
}

// Semicolons part the heading's items, so that a spreadsheet that does not
// skip the comment keeps it in one cell.
std::string FormatProfilePairCsv(const ProfilePairHeading& heading,
                                 const std::vector<ProfilePoint>& row,
                                 const std::vector<ProfilePoint>& column) {
  std::string text = "# 水平プロファイル 行 j = " + std::to_string(heading.row) +
                     "; 垂直プロファイル 列 i = " + std::to_string(heading.column) + "; 平均幅 " +
                     std::to_string(heading.width) + " セル; " + heading.run +
                     "\n"
                     "position_cm,row_primary_keV,row_scattered_keV,row_all_keV,"
                     "column_primary_keV,column_scattered_keV,column_all_keV\n";
  // Rows stop at the shorter of the two profiles, and only the horizontal profile's positions are
  // written, so the two profiles are paired by index.
  for (size_t k = 0; k < row.size() && k < column.size(); ++k) {
    text += SixDigits(row[k].positionCm);
    AppendValues(text, row[k].keV, SixDigits);
    AppendValues(text, column[k].keV, SixDigits);
    text += '\n';
  }
  return text;
}

const char* ImageCsvName(ImageKind kind) {
  static const char* const NAMES[] = {"primary.csv", "scattered.csv", "all.csv"};
  // image_index(kind) picks the name, so the array must follow the image_index order: primary,
  // scattered, all.
  return NAMES[image_index(kind)];
}

}  // namespace lumora
