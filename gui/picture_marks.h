#pragma once

#include <QWidget>

#include "analysis/cell_region.h"

// Laid over the main picture while the profile window is open: the outline of
// the ROI and a ring around the chosen point, its centre. Each mark is a light
// line on a dark one, so that it shows on white, grey and coloured pictures;
// the mouse goes through to the picture.
class PictureMarks : public QWidget {
 public:
  // Covers the whole of `picture`, whose pixel p spans (p - 1) / 20 to p / 20 cm.
  explicit PictureMarks(QWidget* picture);

  void mark(const lumora::Rectangle& roi);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  lumora::Rectangle roi_;
};
