#include "spr_picture.h"

#include <QFont>

#include "analysis/picture_maps.h"
#include "image_rendering.h"
#include "picture_box.h"
#include "uncertain_text.h"

namespace {

QColor ToColour(lumora::Rgb c) {
  return QColor(c.r, c.g, c.b);
}

// The bar spans pixels 100..500 at x 556..566, its numbers to the right, the
// over-range swatch above it: the beam, 20 cm wide at the entrance, leaves the
// phantom about 25 cm wide, so the right margin beyond x = 550 (27.5 cm) lies
// outside it. The crosshair crosses y = 300: with four ticks (y = 100, 233,
// 367, 500) no number lies under it. The typical error stands in two lines below the bar.
constexpr int BAR_LEFT = 556, BAR_RIGHT = 566, BAR_TOP = 100, BAR_BOTTOM = 500;
constexpr int ERROR_TOP = BAR_BOTTOM + 8, ERROR_LINE = 12;
constexpr int BAR_TICKS = 4;
constexpr int SWATCH_TOP = BAR_TOP - 14, SWATCH_BOTTOM = BAR_TOP - 4;

}  // namespace

void DrawSprMap(const lumora::ImageTable& images, const lumora::BatchImages& batches,
                PictureBox& picture1) {
  const std::vector<double> map = lumora::LocalSprMap(images);
  const double top = lumora::SprScaleTop(map);
  for (int j = 1; j <= lumora::IMAGE_SIZE; ++j)
    for (int i = 1; i <= lumora::IMAGE_SIZE; ++i)
      picture1.fill(QPointF(CellFirstPixel(i), CellFirstPixel(j)),
                    QPointF(CellFirstPixel(i + 1) - 1, CellFirstPixel(j + 1) - 1),
                    ToColour(lumora::SprColour(map[(j - 1) * lumora::IMAGE_SIZE + (i - 1)], top)));

  const QStringList error =
      ErrorAlone(lumora::TypicalLocalSpr(images, map, batches.batches > 0 ? &batches : nullptr))
          .split('\n', Qt::SkipEmptyParts);
  picture1.fill({BAR_LEFT - 4, SWATCH_TOP - 24},
                {599, std::max<double>(BAR_BOTTOM + 12, ERROR_TOP + ERROR_LINE * error.size() + 4)},
                Qt::white);
  picture1.fill({BAR_LEFT, SWATCH_TOP}, {BAR_RIGHT, SWATCH_BOTTOM},
                ToColour(lumora::SPR_OVER_RANGE_COLOUR));
  for (int y = BAR_TOP; y <= BAR_BOTTOM; ++y) {
    const double spr = top * (BAR_BOTTOM - y) / (BAR_BOTTOM - BAR_TOP);
    picture1.fill({BAR_LEFT, double(y)}, {BAR_RIGHT, double(y)},
                  ToColour(lumora::SprColour(spr, top)));
  }
  picture1.setDrawWidth(1);
  picture1.rectangle({BAR_LEFT, BAR_TOP}, {BAR_RIGHT, BAR_BOTTOM}, Qt::black);
  picture1.rectangle({BAR_LEFT, SWATCH_TOP}, {BAR_RIGHT, SWATCH_BOTTOM}, Qt::black);
  QFont font;
  font.setPixelSize(10);
  picture1.print({BAR_LEFT - 2, SWATCH_TOP - 20}, "SPR", font, Qt::black);
  for (int k = 0; k < BAR_TICKS; ++k) {
    const double y = BAR_BOTTOM - k * double(BAR_BOTTOM - BAR_TOP) / (BAR_TICKS - 1);
    picture1.line({BAR_RIGHT, y}, {BAR_RIGHT + 3, y}, Qt::black);
    picture1.print({BAR_RIGHT + 4, y - 7}, QString::number(top * k / (BAR_TICKS - 1), 'f', 2), font,
                   Qt::black);
  }
  for (int line = 0; line < error.size(); ++line)
    picture1.print({BAR_LEFT - 4, double(ERROR_TOP + ERROR_LINE * line)}, error[line], font,
                   Qt::black);
}
