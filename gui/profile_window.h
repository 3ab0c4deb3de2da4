#pragma once

#include <QWidget>
#include <string>

#include "analysis/cell_region.h"
#include "formats/batch_images.h"
#include "formats/result_file.h"

class FileDialogs;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
class Warner;

// The profile window 「プロファイル」: horizontal and vertical profiles of the
// primary, scattered and all-photon images through a chosen point, averaged
// over a band of rows or columns, each with a band of ±1 standard error, and a
// table of the statistics of a square ROI around the point with the ratios
// over the central 20 x 20 cm, the means and ratios with their errors. The
// errors come from the batch images (none when their count is 0), otherwise
// they are estimated from the cells and marked so. Saves are confirmed in the
// status bar.
class ProfileWindow : public QWidget {
  Q_OBJECT

 public:
  ProfileWindow(const lumora::ImageTable& images, const lumora::BatchImages& batches,
                FileDialogs& dialogs, Warner& warner, QWidget* parent = nullptr);

  // The point on the 0.2-cm grid of cell corners nearest to (x, y) cm, kept
  // inside the image; the default is the centre (15, 15).
  void setPoint(double xCm, double yCm);
  double pointX() const { return x_; }
  double pointY() const { return y_; }

  // The square ROI around the point.
  lumora::Rectangle roi() const;

  // How the loaded result was made, one line, for the CSV's heading.
  void setRunDescription(const QString& description) { run_ = description; }

  // Recomputes everything from the images (after a new load).
  void refresh();

  QComboBox* widthChoice;  // 1, 3, 5, 11 cells
  QComboBox* roiChoice;    // 1, 2, 4 cm
  QLabel* pointLabel;
  QChartView* rowChart;     // along x through the point
  QChartView* columnChart;  // along y through the point
  QTableWidget* table;
  QPushButton* savePlot;
  QPushButton* saveCsv;
  QStatusBar* statusBar;

 signals:
  void roiChanged();  // the point or the ROI size changed

 private:
  void savePlotAsPng();
  void saveProfilesAsCsv();
  void confirmSave(const QString& file, const std::string& error);
  int bandWidth() const;
  int row() const;     // j of the horizontal profile
  int column() const;  // i of the vertical profile
  void fillTable();
  const lumora::BatchImages* batches() const;  // null without batch images

  const lumora::ImageTable& images_;
  const lumora::BatchImages& batches_;
  FileDialogs& dialogs_;
  Warner& warner_;
  QWidget* charts_;
  double x_ = 15, y_ = 15;
  QString run_;
};
