#include "image_rendering.h"

#include <gtest/gtest.h>

#include <QColor>

#include "analysis/grey_level.h"

namespace {

// Distinct values from cell to cell, different in each image, so that a
// shifted, transposed or wrong-kind picture shows.
lumora::ImageTable Varied() {
  lumora::ImageTable images;
  for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS)
    for (int j = 1; j <= lumora::IMAGE_SIZE; ++j)
      for (int i = 1; i <= lumora::IMAGE_SIZE; ++i)
        images(kind, i, j) = (i * 37 + j * 101 + static_cast<int>(kind) * 53) % 250;
  return images;
}

TEST(ImageRendering, EachCellIsABlockOfItsGreyAndRowAndColumnZeroStayWhite) {
  const lumora::ImageTable images = Varied();
  for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS) {
    const QImage picture = RenderImage(images, kind, 250);
    ASSERT_EQ(picture.size(), QSize(600, 600));
    int wrong = 0;
    for (int j = 1; j <= lumora::IMAGE_SIZE; ++j)
      for (int i = 1; i <= lumora::IMAGE_SIZE; ++i) {
        const int g = lumora::GreyLevel(images(kind, i, j), 250);
        for (int y = 4 * j - 3; y <= 4 * j && y < 600; ++y)
          for (int x = 4 * i - 3; x <= 4 * i && x < 600; ++x)
            wrong += picture.pixelColor(x, y) != QColor(g, g, g);
      }
    EXPECT_EQ(wrong, 0) << "kind " << static_cast<int>(kind);
    for (int n = 0; n < 600; ++n) {
      EXPECT_EQ(picture.pixelColor(n, 0), QColor(Qt::white)) << n;
      EXPECT_EQ(picture.pixelColor(0, n), QColor(Qt::white)) << n;
    }
  }
}

TEST(ImageRendering, AnEmptyResultIsWhite) {
  const QImage picture = RenderImage(lumora::ImageTable(), lumora::ImageKind::All, 0);
  int white = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 600; ++x) white += picture.pixelColor(x, y) == QColor(Qt::white);
  EXPECT_EQ(white, 600 * 600);
}

}  // namespace
