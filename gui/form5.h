#pragma once

#include <QWidget>

#include "file_dialogs.h"
#include "picture_box.h"
#include "spectrum/beam_quality.h"
#include "spectrum/tube_settings.h"

class QAction;
class QLineEdit;
class QPushButton;
class QStatusBar;
struct Module1;
class Warner;

// Form5: exposure conditions in, Tucker spectrum plotted in the
// chart Picture3, and the hand-back to the main window through OK (writes
// P_Spectrum.dat), Cancel or the window frame (both delete it). The specified
// controls sit in a client area of their original size between a menu bar
// (CSV and PNG export, the beam-quality dialog) and a status bar that shows
// the beam quality of the last computed spectrum until やり直し clears the chart.
class Form5 : public QWidget {
  Q_OBJECT

 public:
  // Creating the window is its Load: default texts and an empty white chart.
  Form5(Module1& module, Warner& warner);

  QLineEdit* Text1;       // tube voltage, kV
  QLineEdit* Text2;       // inherent filtration, mm Al equivalent
  QLineEdit* Text3;       // added aluminium, mm
  QLineEdit* Text4;       // added copper, mm
  QLineEdit* Text5;       // target angle, degree
  QPushButton* Command1;  // スペクトル計算
  QPushButton* Command2;  // キャンセル
  QPushButton* Command3;  // やり直し
  QPushButton* Command4;  // OK
  PictureBox* Picture3;   // spectrum chart
  QWidget* ClientArea;    // holds the controls above at their original positions
  QStatusBar* StatusBar;  // beam quality of the last computed spectrum

  // Replaces the save dialog, for tests; the dialogs must outlive the window.
  void setFileDialogs(FileDialogs& dialogs) { dialogs_ = &dialogs; }

  // The opening by the main window: the axes drawn over the chart, OK
  // disabled, the window shown.
  void open();

 signals:
  void accepted();            // OK wrote P_Spectrum.dat
  void cancelled();           // Cancel deleted it
  void closedThroughFrame();  // the frame closed the window and deleted it

 protected:
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void computeAndPlot();  // Command1
  void clearChart();      // Command3
  void acceptSpectrum();  // Command4
  void cancel();          // Command2
  void exportCsv();       // ファイル > スペクトルを書き出す (CSV)...
  void savePng();         // ファイル > グラフを保存 (PNG)...
  void showQuality();     // 表示 > 線質の詳細...

 private:
  void createControls();
  void createBars();
  QLineEdit* field(lumora::TubeField field) const;
  void showBeamQuality();  // after a computation: figures into the status bar
  QString chooseFile(const QString& caption, const QString& name, const QString& filter);

  Module1& module_;
  Warner& warner_;
  QtFileDialogs desktopDialogs_;
  FileDialogs* dialogs_ = &desktopDialogs_;
  QAction* exportCsvAction_ = nullptr;
  QAction* qualityAction_ = nullptr;
  bool haveQuality_ = false;  // quality_ belongs to the spectrum in Module1
  lumora::BeamQuality quality_;
};
