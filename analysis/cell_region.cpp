/*
 * Converts between exit-plane positions in cm and cell indices 1..IMAGE_SIZE, turns a Rectangle
 * into the CellRange of cells whose centres it holds, and parses "X,Y,W,H" text into a Rectangle.
 * CellsInRectangle moves each pair of edges onto the 0.1-cm grid and lets IndicesBetween choose
 * the first and last cell on each axis. ParseRectangle reads each field with ParseDecimal. No
 * state is shared between calls.
 */
#include "analysis/cell_region.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "formats/result_file.h"

namespace lumora {

namespace {

constexpr double GRID_CM = 0.1;  // cell centres lie at odd multiples of this
constexpr double GRID_LINES_PER_CM = 10;
constexpr double GRID_SLACK = 1e-6;  // in grid units

// Drops one leading '+', which from_chars refuses. The whole text must parse, so empty text,
// spaces, trailing characters, "inf" and "nan" all give nullopt.
std::optional<double> ParseDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value))
    return std::nullopt;
  return value;
}

// The cells whose centre 2k - 1 (grid units) lies in low..high (grid units).
void IndicesBetween(double low, double high, int& first, int& last) {
  // Example: edges at 14 and 16 cm are 140 and 160 grid units; ceil(70.5 - 1e-6) = 71 and
  // floor(80.5 + 1e-6) = 80, giving cells 71..80. The slack keeps an edge computed as 140.99999999
  // on cell 71's centre.
  const double firstIndex = std::ceil((low + 1) / 2 - GRID_SLACK);
  const double lastIndex = std::floor((high + 1) / 2 + GRID_SLACK);
  // Clamping in double before the cast keeps huge edges from overflowing int. A rectangle wholly
  // off one side gives first = IMAGE_SIZE + 1 or last = 0, which is an empty range.
  first = static_cast<int>(std::clamp(firstIndex, 1.0, IMAGE_SIZE + 1.0));
  last = static_cast<int>(std::clamp(lastIndex, 0.0, double(IMAGE_SIZE)));
}

}  // namespace

// Divided once, so that the centre is the double nearest to its decimal value.
double CellCentreCm(int index) {
  return (2 * index - 1) / GRID_LINES_PER_CM;
}

int CellAt(double positionCm) {
  // Written as a negated test so that NaN also returns 0.
  if (!(positionCm >= 0 && positionCm < IMAGE_SIZE / CELLS_PER_CM)) return 0;
  // Multiplying by CELLS_PER_CM is exact where dividing by 0.2 is not.
  return std::min(IMAGE_SIZE, static_cast<int>(std::floor(positionCm * CELLS_PER_CM)) + 1);
}

CellRange CellsInRectangle(const Rectangle& r) {
  CellRange range;
  IndicesBetween((r.x - r.width / 2) / GRID_CM, (r.x + r.width / 2) / GRID_CM, range.iFirst,
                 range.iLast);
  IndicesBetween((r.y - r.height / 2) / GRID_CM, (r.y + r.height / 2) / GRID_CM, range.jFirst,
                 range.jLast);
  return range;
}

CellRange CellsAround(int i, int j, int radius) {
  return {std::max(1, i - radius), std::min(IMAGE_SIZE, i + radius), std::max(1, j - radius),
          std::min(IMAGE_SIZE, j + radius)};
}

std::optional<Rectangle> ParseRectangle(std::string_view text, std::string& error) {
  double values[4];
  for (int k = 0; k < 4; ++k) {
    const size_t comma = k < 3 ? text.find(',') : std::string_view::npos;
    if (k < 3 && comma == std::string_view::npos) {
      error = "expected four numbers X,Y,W,H in cm";
      return std::nullopt;
    }
    const std::string_view field = text.substr(0, comma);
    const std::optional<double> value = ParseDecimal(field);
    if (!value) {
      error = "'" + std::string(field) + "' is not a number (expected X,Y,W,H in cm)";
      return std::nullopt;
    }
    values[k] = *value;
    if (k < 3) text.remove_prefix(comma + 1);
  }
  if (values[2] < 0 || values[3] < 0) {
    error = "the width and height must not be negative";
    return std::nullopt;
  }
  return Rectangle{values[0], values[1], values[2], values[3]};
}

}  // namespace lumora
