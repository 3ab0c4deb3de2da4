#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// Cell (i, j), i, j = 1..150, of the exit-plane images has its centre at
// x = 0.2 (i - 0.5) cm, y = 0.2 (j - 0.5) cm.
double CellCentreCm(int index);

// The cell whose 0.2-cm square holds the position (cm), or 0 outside 0..30 cm.
int CellAt(double positionCm);

// A block of cells i = iFirst..iLast, j = jFirst..jLast; empty when a last
// index lies below its first.
struct CellRange {
  int iFirst = 1, iLast = 0, jFirst = 1, jLast = 0;

  int cells() const { return empty() ? 0 : (iLast - iFirst + 1) * (jLast - jFirst + 1); }
  bool empty() const { return iLast < iFirst || jLast < jFirst; }
};

// A rectangle of the exit plane, centred at (x, y), in cm.
struct Rectangle {
  double x = 15, y = 15, width = 2, height = 2;
};

// The region checked by default: 2 x 2 cm at the centre (cells 71..80).
inline constexpr Rectangle CENTRE_ROI{15, 15, 2, 2};
// The irradiated field, 20 x 20 cm at the centre.
inline constexpr Rectangle FIELD_REGION{15, 15, 20, 20};

// The cells whose centres lie inside the rectangle, its edges included. The
// decision is taken on the 0.1-cm grid on which every cell centre lies (at an
// odd multiple of 0.1 cm); an edge within 1e-6 of a grid line counts as on it,
// so that 15 - 2/2 = 14 holds cell 71's centre 14.1 but not 70's 13.9, and
// decimal input such as 1.1 cm is not lost to binary rounding.
CellRange CellsInRectangle(const Rectangle& rectangle);

// The cells i - r..i + r, j - r..j + r around a cell, cut at the image edge.
CellRange CellsAround(int i, int j, int radius);

// Reads "X,Y,W,H" (cm; four finite decimal numbers, width and height not
// negative). Returns nullopt and sets `error` to the reason otherwise.
std::optional<Rectangle> ParseRectangle(std::string_view text, std::string& error);

}  // namespace lumora
