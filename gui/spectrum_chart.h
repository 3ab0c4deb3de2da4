#pragma once

#include "spectrum/spectrum_tables.h"

class PictureBox;

// The spectrum chart of the spectrum window, drawn into Picture3 whose
// coordinate system is 6000 units across and 2500 down.
inline constexpr double CHART_WIDTH = 6000;
inline constexpr double CHART_HEIGHT = 2500;

// The empty chart drawn over whatever Picture3 shows: grey grid every 10 keV
// and every 0.1 of relative fluence, the labels and the black frame.
void DrawSpectrumAxes(PictureBox& picture3);

// A spectrum as a red step curve, one 0.5 keV step per bin, then the frame
// again over it.
void PlotSpectrum(PictureBox& picture3, const lumora::BinTable& spectrum);
