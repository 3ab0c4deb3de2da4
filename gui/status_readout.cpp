#include "status_readout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <cmath>

#include "analysis/cell_region.h"
#include "elided_label.h"
#include "formats/images.h"
#include "image_rendering.h"
#include "picture_box.h"
#include "uncertain_text.h"

namespace {

const char NOTHING_LOADED[] = QT_TRANSLATE_NOOP("StatusReadout", "計算結果は未読み込み");

QString Number(double value, int digits) {
  return std::isfinite(value) ? QString::number(value, 'f', digits) : QString("—");
}

// White (0) to black (the common maximum), as the cells are drawn.
QPixmap GreyRamp() {
  QImage ramp(60, 10, QImage::Format_RGB32);
  for (int x = 0; x < ramp.width(); ++x) {
    const int g = 255 - 255 * x / (ramp.width() - 1);
    for (int y = 0; y < ramp.height(); ++y) ramp.setPixel(x, y, qRgb(g, g, g));
  }
  return QPixmap::fromImage(ramp);
}

}  // namespace

QString DescribeCell(const lumora::ImageTable& images, const lumora::BatchImages& batches,
                     QPointF cm) {
  const int i = lumora::CellAt(cm.x()), j = lumora::CellAt(cm.y());
  if (i == 0 || j == 0) return {};
  const lumora::BatchImages* measured = batches.batches > 0 ? &batches : nullptr;
  const lumora::RegionUncertainty cell = lumora::MeasureRegion(images, measured, {i, i, j, j});
  const lumora::Uncertain spr =
      lumora::MeasureRegion(images, measured, lumora::CellsAround(i, j, 1)).spr;
  using lumora::image_index, lumora::ImageKind;
  return QCoreApplication::translate(
             "StatusReadout",
             "x %1 cm, y %2 cm　セル (%3, %4)　一次線 %5　散乱線 %6　全光子線 %7 keV"
             "　SPR(3×3) %8")
      .arg(Number(cm.x(), 3), Number(cm.y(), 3))
      .arg(i)
      .arg(j)
      .arg(WithError(cell.sumKeV[image_index(ImageKind::Primary)]),
           WithError(cell.sumKeV[image_index(ImageKind::Scattered)]),
           WithError(cell.sumKeV[image_index(ImageKind::All)]))
      .arg(WithError(spr));
}

StatusReadout::StatusReadout(QMainWindow& window, PictureBox& picture1,
                             const lumora::ImageTable& images, const lumora::BatchImages& batches)
    : QObject(&window), images_(images), batches_(batches) {
  readout = new QLabel;
  readout->setObjectName("readout");
  legend = new QWidget;
  legend->setObjectName("legend");
  legendRamp = new QLabel;
  legendRamp->setPixmap(GreyRamp());
  legendText = new QLabel;
  legendText->setObjectName("legendText");
  auto* legendRow = new QHBoxLayout(legend);
  legendRow->setContentsMargins(0, 0, 0, 0);
  legendWhite = new QLabel(tr("白 0"));
  legendRow->addWidget(legendWhite);
  legendRow->addWidget(legendRamp);
  legendRow->addWidget(legendText);
  loaded = new ElidedLabel(tr(NOTHING_LOADED));
  loaded->setObjectName("loaded");
  auto* lines = new QWidget;
  auto* grid = new QGridLayout(lines);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  grid->addWidget(readout, 0, 0, 1, 2);
  grid->addWidget(legend, 1, 0);
  grid->addWidget(loaded, 1, 1, Qt::AlignRight);
  for (QLabel* label : {readout, loaded})
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  grid->setColumnStretch(1, 1);
  window.statusBar()->addWidget(lines, 1);
  readout->setMinimumHeight(readout->fontMetrics().height());
  legend->hide();

  picture1.setMouseTracking(true);
  picture1.installEventFilter(this);
  // The crosshair lines lie over the picture; the mouse goes through them.
  for (QWidget* line : picture1.findChildren<QWidget*>())
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StatusReadout::greyImageDrawn(double imageMax) {
  drawn_ = Drawn::Grey;
  legendRamp->show();
  legendWhite->show();
  legendText->setText(tr("黒 %1 keV/セル　1 cm = %2 ピクセル")
                          .arg(QString::number(imageMax, 'g', 6))
                          .arg(lumora::PICTURE_PIXELS_PER_CM));
  legend->show();
}

void StatusReadout::sprMapDrawn() {
  drawn_ = Drawn::SprMap;
  legendWhite->hide();
  legendRamp->hide();
  legendText->setText(
      tr("SPR（周囲 3 × 3 セル）　1 cm = %1 ピクセル").arg(lumora::PICTURE_PIXELS_PER_CM));
  legend->show();
}

void StatusReadout::pictureCleared() {
  drawn_ = Drawn::Nothing;
  legend->hide();
  readout->clear();
}

void StatusReadout::resultLoaded(const QString& file, const QString& run) {
  const QFileInfo info(file);
  loaded->setText(
      tr("読み込み: %1（%2 作成）　%3")
          .arg(info.fileName(), info.lastModified().toString("yyyy-MM-dd HH:mm:ss"), run));
  // The line may be cut short in a narrow window; the tooltip holds it all.
  loaded->setToolTip(info.absoluteFilePath() + "\n" + run);
}

void StatusReadout::resultWithdrawn() {
  pictureCleared();
  loaded->setText(tr(NOTHING_LOADED));
  loaded->setToolTip({});
}

bool StatusReadout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    const QPointF cm = PictureCm(static_cast<QMouseEvent*>(event)->position().toPoint());
    readout->setText(drawn_ == Drawn::Nothing ? QString() : DescribeCell(images_, batches_, cm));
  }
  if (event->type() == QEvent::Leave) readout->clear();
  if (event->type() == QEvent::MouseButtonPress && drawn_ != Drawn::Nothing) {
    const QPointF cm = PictureCm(static_cast<QMouseEvent*>(event)->position());
    emit pointClicked(cm.x(), cm.y());
  }
  return QObject::eventFilter(watched, event);
}
