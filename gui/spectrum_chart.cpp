#include "spectrum_chart.h"

#include <QColor>

#include "fonts.h"
#include "picture_box.h"

namespace {

// The chart maps a photon energy E (keV) to x = 1000 + 30 E and a relative
// fluence phi to y = 2100 - 2000 phi; the frame spans 0..150 keV and 0..1.
constexpr double FRAME_LEFT = 1000, FRAME_RIGHT = 5500;
constexpr double FRAME_TOP = 100, FRAME_BOTTOM = 2100;
constexpr double UNITS_PER_BIN = 15;  // 0.5 keV
constexpr double UNITS_PER_FLUENCE = 2000;
constexpr double FRAME_GAP = 40;  // clear space between a word left of the frame and the frame

const QColor GRID_GREY(128, 128, 128);
const QColor CURVE_RED(255, 0, 0);

void DrawFrame(PictureBox& picture3) {
  picture3.setDrawWidth(2);
  picture3.rectangle({FRAME_LEFT, FRAME_TOP}, {FRAME_RIGHT, FRAME_BOTTOM}, Qt::black);
}

}  // namespace

void DrawSpectrumAxes(PictureBox& picture3) {
  picture3.setDrawWidth(1);
  for (double x = 1300; x <= 5200; x += 300)
    picture3.line({x, FRAME_TOP}, {x, FRAME_BOTTOM}, GRID_GREY);
  for (double y = 300; y <= 1900; y += 200)
    picture3.line({FRAME_LEFT, y}, {FRAME_RIGHT, y}, GRID_GREY);

  const QFont font = PGothicFont(15.75, true);
  const struct {
    const char* text;
    double x, y;
  } labels[] = {{"0", 1000, 2120},
                {"50", 2450, 2120},
                {"100", 3900, 2120},
                {"150", 5400, 2120},
                {"Photon energy (E) in keV", 3000, 2250},
                {"Relative", 200, 300},
                {"Photon", 230, 500},
                {"Fluence", 230, 700},
                {"φ(E)", 250, 900}};
  // The words of the vertical axis stand left of the frame: where the face is wider than the
  // original, they are set smaller until each ends before it.
  const QFont words = ShrunkToFit(font, [&](const QFont& f) {
    for (const auto& label : labels) {
      const double right = label.x + picture3.textWidth(QString::fromUtf8(label.text), f);
      if (label.x < FRAME_LEFT && right > FRAME_LEFT - FRAME_GAP) return false;
    }
    return true;
  });
  for (const auto& label : labels) {
    picture3.print({label.x, label.y}, QString::fromUtf8(label.text),
                   label.x < FRAME_LEFT ? words : font, Qt::black);
  }

  DrawFrame(picture3);
}

void PlotSpectrum(PictureBox& picture3, const lumora::BinTable& spectrum) {
  picture3.setDrawWidth(2);
  picture3.pset({FRAME_LEFT, FRAME_BOTTOM}, Qt::black);
  for (int i = 2; i <= lumora::SPECTRUM_BINS; ++i) {
    // Drawing coordinates are single precision, as the chart's own.
    const float y = static_cast<float>(FRAME_BOTTOM - UNITS_PER_FLUENCE * spectrum[i]);
    picture3.lineTo({992.5f + UNITS_PER_BIN * i, y}, CURVE_RED);
    picture3.lineTo({1007.5f + UNITS_PER_BIN * i, y}, CURVE_RED);
  }
  DrawFrame(picture3);
}
