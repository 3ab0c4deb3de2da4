#include "profile_window.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "analysis/image_statistics.h"
#include "analysis/png_file.h"
#include "analysis/result_csv.h"
#include "file_dialogs.h"
#include "formats/whole_file.h"
#include "uncertain_text.h"
#include "warnings.h"

namespace {

constexpr int WIDTHS[] = {1, 3, 5, 11};
constexpr double ROI_SIZES[] = {1, 2, 4};
const char* const SERIES_NAMES[] = {QT_TRANSLATE_NOOP("ProfileWindow", "一次線"),
                                    QT_TRANSLATE_NOOP("ProfileWindow", "散乱線"),
                                    QT_TRANSLATE_NOOP("ProfileWindow", "全光子線")};
const QColor SERIES_COLOURS[] = {QColor(0, 90, 200), QColor(220, 80, 0), QColor(40, 40, 40)};

// Opacity of the ±1 standard error bands under the curves.
constexpr int BAND_ALPHA = 60;

// The chart's series: the three curves, then their error bands in the same order.
QChartView* NewChart(const QString& title, const QString& axisTitle, QWidget* parent) {
  auto* chart = new QChart;
  chart->setTitle(title);
  for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS) {
    auto* series = new QLineSeries;
    series->setName(
        QCoreApplication::translate("ProfileWindow", SERIES_NAMES[lumora::image_index(kind)]));
    series->setColor(SERIES_COLOURS[lumora::image_index(kind)]);
    chart->addSeries(series);
  }
  for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS) {
    // The area does not own its boundary lines: they are made its children.
    auto* band = new QAreaSeries;
    band->setUpperSeries(new QLineSeries(band));
    band->setLowerSeries(new QLineSeries(band));
    QColor fill = SERIES_COLOURS[lumora::image_index(kind)];
    fill.setAlpha(BAND_ALPHA);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    chart->addSeries(band);
    chart->legend()->markers(band).first()->setVisible(false);
  }
  auto* x = new QValueAxis;
  x->setTitleText(axisTitle);
  x->setRange(0, 30);
  x->setTickCount(7);
  x->setLabelFormat("%.0f");
  auto* y = new QValueAxis;
  y->setTitleText(QCoreApplication::translate("ProfileWindow", "keV / セル"));
  y->setLabelFormat("%.0f");
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* series : chart->series()) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(520, 300);
  return view;
}

// The curves and their bands of ±1 standard error (empty where it is unknown);
// returns whether any band is shown.
bool Plot(QChartView* view, const std::vector<lumora::ProfilePoint>& profile) {
  double top = 0;
  bool banded = false;
  const QList<QAbstractSeries*> series = view->chart()->series();
  for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS) {
    const int k = lumora::image_index(kind);
    QList<QPointF> points, upper, lower;
    for (const lumora::ProfilePoint& p : profile) {
      points << QPointF(p.positionCm, p.keV[k]);
      top = std::max(top, p.keV[k]);
      if (!std::isfinite(p.keVError[k])) continue;
      upper << QPointF(p.positionCm, p.keV[k] + p.keVError[k]);
      lower << QPointF(p.positionCm, p.keV[k] - p.keVError[k]);
      top = std::max(top, p.keV[k] + p.keVError[k]);
      banded = banded || p.keVError[k] > 0;
    }
    static_cast<QLineSeries*>(series[k])->replace(points);
    auto* band = static_cast<QAreaSeries*>(series[lumora::IMAGE_KINDS + k]);
    band->upperSeries()->replace(upper);
    band->lowerSeries()->replace(lower);
  }
  // Ticks at round numbers: the axis grows to a multiple of 1, 2 or 5 times a
  // power of ten above the highest point, in as many decimals as that step needs.
  auto* y = static_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).first());
  y->setTickCount(5);
  y->setRange(0, top > 0 ? top : 1);
  y->applyNiceNumbers();
  const double step = (y->max() - y->min()) / (y->tickCount() - 1);
  const int decimals = -static_cast<int>(std::floor(std::log10(step) + 1e-9));
  y->setLabelFormat(QString("%.%1f").arg(std::max(0, decimals)));
  return banded;
}

QString Number(double value, int digits) {
  return std::isfinite(value) ? QString::number(value, 'f', digits) : QString("—");
}

}  // namespace

ProfileWindow::ProfileWindow(const lumora::ImageTable& images, const lumora::BatchImages& batches,
                             FileDialogs& dialogs, Warner& warner, QWidget* parent)
    : QWidget(parent, Qt::Window),
      images_(images),
      batches_(batches),
      dialogs_(dialogs),
      warner_(warner) {
  setObjectName("ProfileWindow");
  setWindowTitle(tr("プロファイル"));

  widthChoice = new QComboBox;
  widthChoice->setObjectName("widthChoice");
  for (int width : WIDTHS) widthChoice->addItem(tr("%1 セル").arg(width), width);
  roiChoice = new QComboBox;
  roiChoice->setObjectName("roiChoice");
  for (double size : ROI_SIZES) roiChoice->addItem(tr("%1 cm 角").arg(size), size);
  roiChoice->setCurrentIndex(1);
  pointLabel = new QLabel;
  pointLabel->setObjectName("pointLabel");
  savePlot = new QPushButton(tr("グラフを PNG で保存..."));
  savePlot->setObjectName("savePlot");
  saveCsv = new QPushButton(tr("プロファイルを CSV で保存..."));
  saveCsv->setObjectName("saveCsv");
  statusBar = new QStatusBar;
  statusBar->setObjectName("statusBar");
  statusBar->setSizeGripEnabled(false);

  charts_ = new QWidget;
  rowChart = NewChart(tr("水平プロファイル"), "x (cm)", charts_);
  columnChart = NewChart(tr("垂直プロファイル"), "y (cm)", charts_);
  auto* chartColumn = new QVBoxLayout(charts_);
  chartColumn->setContentsMargins(0, 0, 0, 0);
  chartColumn->addWidget(rowChart);
  chartColumn->addWidget(columnChart);

  table = new QTableWidget(9, 1);
  table->setObjectName("table");
  table->setHorizontalHeaderLabels({tr("値")});
  table->setVerticalHeaderLabels({tr("一次線 平均 (keV)"), tr("一次線 SD (keV)"),
                                  tr("散乱線 平均 (keV)"), tr("散乱線 SD (keV)"),
                                  tr("全光子線 平均 (keV)"), tr("全光子線 SD (keV)"),
                                  tr("散乱線／一次線 比 (SPR)"), tr("散乱線含有率"), tr("セル数")});
  table->horizontalHeader()->setStretchLastSection(true);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setMinimumWidth(330);
  for (int row = 0; row < table->rowCount(); ++row) table->setItem(row, 0, new QTableWidgetItem);
  auto* fieldTable = new QLabel;
  fieldTable->setObjectName("fieldLabel");

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel(tr("平均幅:")));
  controls->addWidget(widthChoice);
  controls->addSpacing(16);
  controls->addWidget(new QLabel("ROI:"));
  controls->addWidget(roiChoice);
  controls->addSpacing(16);
  controls->addWidget(pointLabel, 1);
  controls->addWidget(savePlot);
  controls->addWidget(saveCsv);

  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(tr("点の周りの正方形 ROI")));
  side->addWidget(table, 1);
  side->addWidget(fieldTable);
  auto* body = new QHBoxLayout;
  body->addWidget(charts_, 1);
  body->addLayout(side);
  auto* all = new QVBoxLayout(this);
  all->addLayout(controls);
  all->addLayout(body, 1);
  all->addWidget(statusBar);
  resize(1000, 700);

  connect(widthChoice, &QComboBox::currentIndexChanged, this, &ProfileWindow::refresh);
  connect(roiChoice, &QComboBox::currentIndexChanged, this, &ProfileWindow::refresh);
  connect(savePlot, &QPushButton::clicked, this, &ProfileWindow::savePlotAsPng);
  connect(saveCsv, &QPushButton::clicked, this, &ProfileWindow::saveProfilesAsCsv);
  refresh();
}

void ProfileWindow::setPoint(double xCm, double yCm) {
  auto snap = [](double cm) { return std::clamp(std::round(cm * 5) / 5, 0.0, 30.0); };
  x_ = snap(xCm);
  y_ = snap(yCm);
  refresh();
}

int ProfileWindow::bandWidth() const {
  return widthChoice->currentData().toInt();
}

int ProfileWindow::row() const {
  return std::clamp(lumora::CellAt(y_), 1, lumora::IMAGE_SIZE);
}

int ProfileWindow::column() const {
  return std::clamp(lumora::CellAt(x_), 1, lumora::IMAGE_SIZE);
}

const lumora::BatchImages* ProfileWindow::batches() const {
  return batches_.batches > 0 ? &batches_ : nullptr;
}

lumora::Rectangle ProfileWindow::roi() const {
  const double size = roiChoice->currentData().toDouble();
  return {x_, y_, size, size};
}

void ProfileWindow::refresh() {
  pointLabel->setText(
      tr("点 (%1, %2) cm — 画像をクリックして点を選択").arg(x_, 0, 'f', 1).arg(y_, 0, 'f', 1));
  // The bands' note follows the title: batch errors, or estimates from the band's cells.
  const QString bands = batches() ? tr("　帯は ±1σ") : tr("　帯は ±1σ（概算）");
  const bool rowBanded = Plot(
      rowChart, lumora::Profile(images_, lumora::ProfileAxis::Row, row(), bandWidth(), batches()));
  const bool columnBanded = Plot(columnChart, lumora::Profile(images_, lumora::ProfileAxis::Column,
                                                              column(), bandWidth(), batches()));
  rowChart->chart()->setTitle(
      tr("水平プロファイル（行 j = %1、幅 %2 セル）").arg(row()).arg(bandWidth()) +
      (rowBanded ? bands : QString()));
  columnChart->chart()->setTitle(
      tr("垂直プロファイル（列 i = %1、幅 %2 セル）").arg(column()).arg(bandWidth()) +
      (columnBanded ? bands : QString()));
  fillTable();
  emit roiChanged();
}

void ProfileWindow::fillTable() {
  const lumora::CellRange cells = lumora::CellsInRectangle(roi());
  const lumora::RegionStatistics s = lumora::AnalyseRegion(images_, cells);
  const lumora::RegionUncertainty e = lumora::MeasureRegion(images_, batches(), cells);
  const QString values[] = {
      WithError(e.meanKeV[0]), Number(s.sdKeV[0], 1),        WithError(e.meanKeV[1]),
      Number(s.sdKeV[1], 1),   WithError(e.meanKeV[2]),      Number(s.sdKeV[2], 1),
      WithError(e.spr),        WithError(e.scatterFraction), QString::number(s.cells)};
  for (int row = 0; row < table->rowCount(); ++row) table->item(row, 0)->setText(values[row]);
  const lumora::RegionUncertainty field =
      lumora::MeasureRegion(images_, batches(), lumora::CellsInRectangle(lumora::FIELD_REGION));
  findChild<QLabel*>("fieldLabel")
      ->setText(tr("中央 20 × 20 cm: SPR %1、散乱線含有率 %2")
                    .arg(WithError(field.spr), WithError(field.scatterFraction)));
}

void ProfileWindow::savePlotAsPng() {
  const QString file =
      dialogs_.saveFileName(this, tr("グラフを PNG で保存"), "profile.png", "PNG (*.png)");
  if (file.isEmpty()) return;
  confirmSave(file, lumora::WritePngFile(file.toStdString(), charts_->grab().toImage()));
}

// One file of both profiles, which share the cell positions.
void ProfileWindow::saveProfilesAsCsv() {
  const QString file =
      dialogs_.saveFileName(this, tr("プロファイルを CSV で保存"), "profile.csv", "CSV (*.csv)");
  if (file.isEmpty()) return;
  const std::string text = lumora::FormatProfilePairCsv(
      {row(), column(), bandWidth(), run_.toStdString()},
      lumora::Profile(images_, lumora::ProfileAxis::Row, row(), bandWidth()),
      lumora::Profile(images_, lumora::ProfileAxis::Column, column(), bandWidth()));
  confirmSave(file, lumora::replace_file_whole(file.toStdString(), text));
}

void ProfileWindow::confirmSave(const QString& file, const std::string& error) {
  if (!error.empty()) {
    warner_.warn(this, tr("保存できませんでした\n") + QString::fromStdString(error));
    return;
  }
  statusBar->showMessage(tr("保存しました: %1").arg(file), 5000);
}
