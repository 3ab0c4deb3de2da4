#include "profile_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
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
#include "warnings.h"

namespace {

constexpr int WIDTHS[] = {1, 3, 5, 11};
constexpr double ROI_SIZES[] = {1, 2, 4};
const char* const SERIES_NAMES[] = {QT_TRANSLATE_NOOP("ProfileWindow", "一次線"),
                                    QT_TRANSLATE_NOOP("ProfileWindow", "散乱線"),
                                    QT_TRANSLATE_NOOP("ProfileWindow", "全光子線")};
const QColor SERIES_COLOURS[] = {QColor(0, 90, 200), QColor(220, 80, 0), QColor(40, 40, 40)};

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

void Plot(QChartView* view, const std::vector<lumora::ProfilePoint>& profile) {
  double top = 0;
  const QList<QAbstractSeries*> series = view->chart()->series();
  for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS) {
    const int k = lumora::image_index(kind);
    QList<QPointF> points;
    for (const lumora::ProfilePoint& p : profile) {
      points << QPointF(p.positionCm, p.keV[k]);
      top = std::max(top, p.keV[k]);
    }
    static_cast<QLineSeries*>(series[k])->replace(points);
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
}

QString Number(double value, int digits) {
  return std::isfinite(value) ? QString::number(value, 'f', digits) : QString("—");
}

}  // namespace

ProfileWindow::ProfileWindow(const lumora::ImageTable& images, FileDialogs& dialogs, Warner& warner,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), images_(images), dialogs_(dialogs), warner_(warner) {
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

lumora::Rectangle ProfileWindow::roi() const {
  const double size = roiChoice->currentData().toDouble();
  return {x_, y_, size, size};
}

void ProfileWindow::refresh() {
  pointLabel->setText(
      tr("点 (%1, %2) cm — 画像をクリックして点を選択").arg(x_, 0, 'f', 1).arg(y_, 0, 'f', 1));
  Plot(rowChart, lumora::Profile(images_, lumora::ProfileAxis::Row, row(), bandWidth()));
  Plot(columnChart, lumora::Profile(images_, lumora::ProfileAxis::Column, column(), bandWidth()));
  rowChart->chart()->setTitle(
      tr("水平プロファイル（行 j = %1、幅 %2 セル）").arg(row()).arg(bandWidth()));
  columnChart->chart()->setTitle(
      tr("垂直プロファイル（列 i = %1、幅 %2 セル）").arg(column()).arg(bandWidth()));
  fillTable();
  emit roiChanged();
}

void ProfileWindow::fillTable() {
  const lumora::RegionStatistics s =
      lumora::AnalyseRegion(images_, lumora::CellsInRectangle(roi()));
  const QString values[] = {Number(s.meanKeV[0], 1), Number(s.sdKeV[0], 1),
                            Number(s.meanKeV[1], 1), Number(s.sdKeV[1], 1),
                            Number(s.meanKeV[2], 1), Number(s.sdKeV[2], 1),
                            Number(s.ratios.spr, 4), Number(s.ratios.scatterFraction, 4),
                            QString::number(s.cells)};
  for (int row = 0; row < table->rowCount(); ++row) table->item(row, 0)->setText(values[row]);
  const lumora::RegionStatistics field =
      lumora::AnalyseRegion(images_, lumora::CellsInRectangle(lumora::FIELD_REGION));
  findChild<QLabel*>("fieldLabel")
      ->setText(tr("中央 20 × 20 cm: SPR %1、散乱線含有率 %2")
                    .arg(Number(field.ratios.spr, 4), Number(field.ratios.scatterFraction, 4)));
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
