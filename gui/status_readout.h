#pragma once

#include <QObject>
#include <QPointF>

#include "formats/batch_images.h"
#include "formats/result_file.h"

class QLabel;
class QMainWindow;
class QWidget;
class PictureBox;

// The readout of the cell at picture position `cm` (x, y in cm): its cell, the
// three images' values there and the SPR over the 3 x 3 cells around it, each
// with its error from `batches` (the values' only then: none without batch
// images, a count of 0; the SPR's then estimated from the 9 cells); empty
// outside the cells.
QString DescribeCell(const lumora::ImageTable& images, const lumora::BatchImages& batches,
                     QPointF cm);

// The main window's status bar, in two lines so that neither is cut short and
// the window keeps its width: the cell under the mouse above; the legend of
// the drawn picture and which result was loaded below. It watches Picture1
// for the mouse.
class StatusReadout : public QObject {
  Q_OBJECT

 public:
  enum class Drawn { Nothing, Grey, SprMap };

  StatusReadout(QMainWindow& window, PictureBox& picture1, const lumora::ImageTable& images,
                const lumora::BatchImages& batches);

  // Form1 and the menus report the picture: the grey image was drawn on the
  // common scale `imageMax`, the SPR map was drawn, the picture was cleared.
  void greyImageDrawn(double imageMax);
  void sprMapDrawn();
  void pictureCleared();
  Drawn drawn() const { return drawn_; }

  // Result `file` (as named to the user) was loaded; `run` tells how it was made.
  void resultLoaded(const QString& file, const QString& run);
  // The steps were reset: nothing is loaded nor drawn.
  void resultWithdrawn();

  QLabel* readout;  // the cell under the mouse
  QWidget* legend;  // grey scale or SPR, and the picture's scale, while an image is drawn
  QLabel* legendWhite;
  QLabel* legendRamp;
  QLabel* legendText;
  QLabel* loaded;  // which result was loaded, when written, how made

 signals:
  // A click on the drawn picture at (x, y) cm.
  void pointClicked(double xCm, double yCm);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const lumora::ImageTable& images_;
  const lumora::BatchImages& batches_;
  Drawn drawn_ = Drawn::Nothing;
};
