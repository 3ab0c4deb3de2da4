#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace lumora {

// A uniform grid over an ascending (non-decreasing) table column that tells
// where to start looking for the first row above a value: for each of
// GRID_CELLS equal cells between the column's first and last searched value,
// the first row above the cell's lower edge. A search then steps from there
// (back where rounding put the value below its cell's edge, forward over the
// few rows inside the cell) instead of bisecting the whole column, and finds
// exactly the row a linear search would.
constexpr int GRID_CELLS = 1024;

struct RowGrid {
  double origin = 0;          // value at the lower edge of cell 0
  double cells_per_unit = 0;  // cells per unit of the column's value
  std::array<std::int16_t, GRID_CELLS> start{};
};

// The first row from row `first` on below `end` whose value exceeds `value`,
// or `end` if there is none, by bisection.
template <std::size_t N>
int first_row_above(const std::array<float, N>& column, int first, int end, float value) {
  const auto row = std::upper_bound(column.begin() + first, column.begin() + end, value);
  return static_cast<int>(row - column.begin());
}

// The grid for searches of rows first .. end - 1 of `column`.
template <std::size_t N>
RowGrid make_row_grid(const std::array<float, N>& column, int first, int end) {
  RowGrid g;
  g.origin = column[first];
  const double span = static_cast<double>(column[end - 1]) - g.origin;
  g.cells_per_unit = span > 0 ? GRID_CELLS / span : 0;
  for (int c = 0; c < GRID_CELLS; ++c) {
    const double edge = g.origin + (g.cells_per_unit > 0 ? c / g.cells_per_unit : 0);
    g.start[c] =
        static_cast<std::int16_t>(first_row_above(column, first, end, static_cast<float>(edge)));
  }
  return g;
}

// The same row as first_row_above(column, first, end, value), found from the
// grid (an empty grid, as a table not made by its loader has, starts at `first`).
template <std::size_t N>
int first_row_above(const std::array<float, N>& column, int first, int end, const RowGrid& grid,
                    float value) {
  const double position = (static_cast<double>(value) - grid.origin) * grid.cells_per_unit;
  int cell = 0;
  if (position >= GRID_CELLS) {
    cell = GRID_CELLS - 1;
  } else if (position > 0) {
    cell = static_cast<int>(position);
  }
  int k = std::clamp<int>(grid.start[cell], first, end);
  while (k > first && column[k - 1] > value) --k;
  while (k < end && !(column[k] > value)) ++k;
  return k;
}

}  // namespace lumora
