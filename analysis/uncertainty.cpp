#include "analysis/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "analysis/image_statistics.h"

namespace lumora {

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// The region's values of one image, one per cell (j outer, i inner, the order
// in which the region's sums are taken everywhere).
std::vector<double> CellValues(const ImageTable& images, ImageKind kind, const CellRange& cells) {
  std::vector<double> values;
  for (int j = cells.jFirst; j <= cells.jLast; ++j)
    for (int i = cells.iFirst; i <= cells.iLast; ++i) values.push_back(images(kind, i, j));
  return values;
}

// The region's sum of one image kind in each batch.
std::vector<double> BatchSums(const BatchImages& batches, int kind, const CellRange& cells) {
  std::vector<double> sums(batches.batches, 0.0);
  for (int b = 0; b < batches.batches; ++b)
    for (int j = cells.jFirst; j <= cells.jLast; ++j)
      for (int i = cells.iFirst; i <= cells.iLast; ++i)
        sums[b] += batches.at(b, kind, i - 1, j - 1);
  return sums;
}

// The standard error of the total of n independent samples x_1..x_n (batch
// sums, or cells): the total is n times their mean, whose standard error is
// s / sqrt(n) with s their sample standard deviation, so sqrt(n) s.
double TotalError(const std::vector<double>& x) {
  const double n = static_cast<double>(x.size());
  if (x.size() < 2) return NOT_A_NUMBER;
  const double mean = std::accumulate(x.begin(), x.end(), 0.0) / n;
  double squares = 0;
  for (const double v : x) squares += (v - mean) * (v - mean);
  return std::sqrt(n * squares / (n - 1));
}

// The standard error of the ratio R = sum(y) / sum(x) of paired samples by
// the delta method (the ratio estimator's variance, W. G. Cochran, Sampling
// Techniques, 3rd ed., Wiley 1977, chapter 6): to first order R's error is
// that of mean(y - R x) divided by mean(x), so
//   SE(R) = sqrt(n / (n - 1) * sum((y_i - R x_i)^2)) / sum(x).
// The batches' correlation of numerator and denominator is kept in it.
double RatioError(const std::vector<double>& y, const std::vector<double>& x) {
  const double n = static_cast<double>(x.size());
  const double sumX = std::accumulate(x.begin(), x.end(), 0.0);
  if (x.size() < 2 || sumX == 0) return NOT_A_NUMBER;
  const double ratio = std::accumulate(y.begin(), y.end(), 0.0) / sumX;
  double squares = 0;
  for (std::size_t s = 0; s < x.size(); ++s)
    squares += (y[s] - ratio * x[s]) * (y[s] - ratio * x[s]);
  return std::sqrt(n / (n - 1) * squares) / sumX;
}

// The text of `value` rounded to `decimals` places, without a sign on a zero.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  const std::string s = text;
  return s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos ? s.substr(1) : s;
}

}  // namespace

RegionUncertainty MeasureRegion(const ImageTable& images, const BatchImages* batches,
                                const CellRange& cells) {
  RegionUncertainty r;
  r.cells = cells.cells();
  std::array<std::vector<double>, IMAGE_KINDS> samples;  // batch sums, or else cells
  std::array<bool, IMAGE_KINDS> fromBatches{};
  std::array<double, IMAGE_KINDS> sums{};
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = image_index(kind);
    std::vector<double> values = CellValues(images, kind, cells);
    sums[k] = std::accumulate(values.begin(), values.end(), 0.0);
    const int batchKind = batches ? batches->kind_index(image_name(kind)) : -1;
    fromBatches[k] = batchKind >= 0;
    samples[k] = fromBatches[k] ? BatchSums(*batches, batchKind, cells) : std::move(values);
    const double error = TotalError(samples[k]);
    r.sumKeV[k] = {sums[k], error, !fromBatches[k]};
    r.meanKeV[k] = r.cells > 0 ? Uncertain{sums[k] / r.cells, error / r.cells, !fromBatches[k]}
                               : Uncertain{NOT_A_NUMBER, NOT_A_NUMBER, !fromBatches[k]};
  }
  const int p = image_index(ImageKind::Primary), s = image_index(ImageKind::Scattered);
  const ScatterRatios ratios = RatiosOf(sums[p], sums[s]);
  // Both ratios from the same samples: batches when both images have them.
  const bool batched = fromBatches[p] && fromBatches[s];
  auto samplesOf = [&](ImageKind kind) {
    return batched ? samples[image_index(kind)] : CellValues(images, kind, cells);
  };
  const std::vector<double> primary = samplesOf(ImageKind::Primary);
  const std::vector<double> scattered = samplesOf(ImageKind::Scattered);
  std::vector<double> both(primary.size());
  for (std::size_t i = 0; i < both.size(); ++i) both[i] = primary[i] + scattered[i];
  r.spr = {ratios.spr, RatioError(scattered, primary), !batched};
  r.scatterFraction = {ratios.scatterFraction, RatioError(scattered, both), !batched};
  return r;
}

std::string FormatWithError(double value, double error) {
  if (!std::isfinite(value)) return {};
  if (!std::isfinite(error) || error <= 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
  }
  // The error's two significant digits "d.de±XX" (a carry such as 0.0996 to
  // 0.10 included); its second digit stands at 10^place.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.1e", error);
  const int exponent = std::atoi(digits + 4);
  const int place = exponent - 1;
  if (place >= -7 && place <= 0) return Fixed(value, -place) + " ± " + Fixed(error, -place);
  if (place >= 1 && place <= 5) {
    const double unit = std::pow(10.0, place);
    const std::string zeros(place, '0');
    const std::string whole = Fixed(std::round(value / unit), 0);
    return (whole == "0" ? whole : whole + zeros) + " ± " + std::string{digits[0], digits[2]} +
           zeros;
  }
  // One power of ten for both: the value's, or the error's when larger.
  const int power =
      value != 0 ? std::max(exponent, static_cast<int>(std::floor(std::log10(std::fabs(value)))))
                 : exponent;
  const double scale = std::pow(10.0, power);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%+03d", power);
  return "(" + Fixed(value / scale, power - place) + " ± " + Fixed(error / scale, power - place) +
         ")" + tail;
}

// The error as FormatWithError writes it beside a value of 0, whose power of
// ten, in the widest form, is the error's own.
std::string FormatError(double error) {
  if (!std::isfinite(error) || error <= 0) return {};
  const std::string text = FormatWithError(0, error);
  const std::string between = " ± ";
  std::string alone = text.substr(text.find(between) + between.size());
  if (const std::size_t close = alone.find(')'); close != std::string::npos) alone.erase(close, 1);
  return alone;
}

}  // namespace lumora
