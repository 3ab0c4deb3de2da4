#include "image_rendering.h"

#include "analysis/grey_level.h"

QImage RenderImage(const lumora::ImageTable& images, lumora::ImageKind kind, double imageMax) {
  QImage picture(IMAGE_PIXELS, IMAGE_PIXELS, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 1; y < IMAGE_PIXELS; ++y) {
    const int j = (y + 3) / 4;
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 1; x < IMAGE_PIXELS; ++x) {
      const int g = lumora::GreyLevel(images(kind, (x + 3) / 4, j), imageMax);
      row[x] = qRgb(g, g, g);
    }
  }
  return picture;
}
