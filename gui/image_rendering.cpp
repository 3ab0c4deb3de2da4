#include "image_rendering.h"

#include <cmath>

#include "analysis/grey_level.h"

QPointF PictureCm(QPointF position) {
  return {(std::floor(position.x()) - 0.5) / lumora::PICTURE_PIXELS_PER_CM,
          (std::floor(position.y()) - 0.5) / lumora::PICTURE_PIXELS_PER_CM};
}

QImage RenderImage(const lumora::ImageTable& images, lumora::ImageKind kind, double imageMax) {
  QImage picture(IMAGE_PIXELS, IMAGE_PIXELS, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 1; y < IMAGE_PIXELS; ++y) {
    const int j = PixelCell(y);
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 1; x < IMAGE_PIXELS; ++x) {
      const int g = lumora::GreyLevel(images(kind, PixelCell(x), j), imageMax);
      row[x] = qRgb(g, g, g);
    }
  }
  return picture;
}
