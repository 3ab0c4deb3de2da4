#pragma once

#include <string>
#include <vector>

#include "analysis/image_statistics.h"

namespace lumora {

// The shortest decimal text that reads back as exactly `value`; "nan" for NaN.
std::string ShortestNumber(double value);

// One image as CSV: 150 lines (j = 1..150) of 150 values (i = 1..150), the
// values as read, lines ending LF.
std::string FormatImageCsv(const ImageTable& images, ImageKind kind);

// A profile as CSV under the header position_cm,primary_keV,scattered_keV,all_keV,
// and with `errors` three more columns, each point's standard errors
// primary_keV_stderr,scattered_keV_stderr,all_keV_stderr.
std::string FormatProfileCsv(const std::vector<ProfilePoint>& profile, bool errors = false);

// What a file of two profiles says about itself.
struct ProfilePairHeading {
  int row = 0;      // j of the horizontal profile
  int column = 0;   // i of the vertical profile
  int width = 1;    // rows or columns averaged
  std::string run;  // how the result was made, one line
};

// The horizontal and vertical profiles through one point side by side: a
// comment line "# ..." naming the row, the column, the width and the run, then
// the header position_cm,row_primary_keV,...,column_all_keV and the values to
// 6 significant digits.
std::string FormatProfilePairCsv(const ProfilePairHeading& heading,
                                 const std::vector<ProfilePoint>& row,
                                 const std::vector<ProfilePoint>& column);

// The CSV file names of the three images: primary.csv, scattered.csv, all.csv.
const char* ImageCsvName(ImageKind kind);

}  // namespace lumora
