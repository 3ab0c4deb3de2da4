#include "picture_marks.h"

#include <QPainter>

#include "formats/images.h"

namespace {

const QColor DARK(0, 0, 0);
const QColor LIGHT(255, 220, 0);

// The picture's x or y coordinate of a position in cm: the boundary between
// the pixels on either side.
double Pixel(double cm) {
  return cm * lumora::PICTURE_PIXELS_PER_CM + 1;
}

}  // namespace

PictureMarks::PictureMarks(QWidget* picture) : QWidget(picture) {
  setObjectName("PictureMarks");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(picture->rect());
}

void PictureMarks::mark(const lumora::Rectangle& roi) {
  roi_ = roi;
  update();
}

// The outline runs on the outermost pixels of the ROI's cells.
void PictureMarks::paintEvent(QPaintEvent*) {
  const QRectF outline(
      QPointF(Pixel(roi_.x - roi_.width / 2) + 0.5, Pixel(roi_.y - roi_.height / 2) + 0.5),
      QPointF(Pixel(roi_.x + roi_.width / 2) - 0.5, Pixel(roi_.y + roi_.height / 2) - 0.5));
  const QPointF point(Pixel(roi_.x), Pixel(roi_.y));
  QPainter painter(this);
  painter.setBrush(Qt::NoBrush);
  for (const auto& [colour, width] : {std::pair{DARK, 3}, {LIGHT, 1}}) {
    painter.setPen(QPen(colour, width));
    painter.drawRect(outline);
    painter.drawEllipse(point, 5, 5);
  }
}
