#pragma once

#include <QDialog>
#include <QString>

#include "spectrum/beam_quality.h"
#include "spectrum/tube_settings.h"

// The status line of the spectrum window after a computation: mean energy in
// keV to one decimal, the two half-value layers in mm Al and the homogeneity
// coefficient to two, separated by ideographic spaces.
QString QualityStatusLine(const lumora::BeamQuality& quality);

// The exposure conditions as one line of text ("70 kV, 20°, ...").
QString ConditionsText(const lumora::TubeSettings& settings);

// A small modal dialog with every figure of the beam quality and the
// exposure conditions of the spectrum they belong to.
class BeamQualityDialog : public QDialog {
  Q_OBJECT

 public:
  BeamQualityDialog(const lumora::TubeSettings& settings, const lumora::BeamQuality& quality,
                    QWidget* parent);
};
