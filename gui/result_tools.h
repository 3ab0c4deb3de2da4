#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "file_dialogs.h"
#include "profile_window.h"

class QAction;
class QActionGroup;
class QLabel;
class QMainWindow;
class PictureBox;
class PictureMarks;
class QPushButton;
struct Module1;
class Warner;

// The main window's menu bar and status bar around the five steps: saving and
// exporting the loaded result, the profile window and the SPR map, the engine
// mode, help, and the readout of the picture under the mouse.
class ResultTools : public QObject {
  Q_OBJECT

 public:
  enum class Drawn { Nothing, Grey, SprMap };

  // `exitButton` is the window's Exit button, which the menu's 終了 presses.
  ResultTools(QMainWindow& window, PictureBox& picture1, QPushButton& exitButton, Module1& module,
              Warner& warner);

  // Replaces the desktop's file dialogs (tests answer with fixed paths).
  void setFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }

  // The options the engine is started with in the chosen mode: none in the
  // standard mode, the reproducible parallel mode over all cores otherwise, with
  // the forced-detection estimator in the forced mode; those two also with
  // --lang en when the windows are in English (setEnglishEngine).
  QStringList engineArguments() const;
  void setEnglishEngine(bool english) { englishEngine_ = english; }

  // Form1 reports its steps: a result was loaded from `file` (the result
  // actions become available), the grey image was drawn, the picture cleared,
  // the steps reset (the result actions are unavailable until the next load).
  void resultLoaded(const QString& file);
  void greyImageDrawn();
  void pictureCleared();
  void resultWithdrawn();

  ProfileWindow* profileWindow() const { return profile_; }
  Drawn drawn() const { return drawn_; }

  QLabel* readout;  // the picture under the mouse
  QWidget* legend;  // grey scale and picture scale while an image is drawn
  QLabel* legendWhite;
  QLabel* legendRamp;
  QLabel* legendText;
  QLabel* loaded;       // which result was loaded, when written, how made
  PictureMarks* marks;  // the profile window's point and ROI over Picture1

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createMenus();
  void saveImage();
  void exportImageData();
  void openProfileWindow();
  void drawSprMap();
  void showGuide();
  void showAbout();
  void showReadout(QPoint pixel);
  void setResultActionsEnabled(bool enabled);
  bool refusedOverLoadedResult(const QString& file);

  QMainWindow& window_;
  PictureBox& picture1_;
  QPushButton& exitButton_;
  Module1& module_;
  Warner& warner_;
  QtFileDialogs desktopDialogs_;
  FileDialogs* dialogs_ = &desktopDialogs_;
  QList<QAction*> resultActions_;
  QAction* parallelMode_ = nullptr;
  QAction* forcedMode_ = nullptr;
  bool englishEngine_ = false;
  QString loadedResult_;  // the result file the images were read from
  QPointer<ProfileWindow> profile_;
  Drawn drawn_ = Drawn::Nothing;
  // The spectrum's conditions of the loaded result, from a matching run
  // record ("100 kV, 12°, 2.5 mmAl"; empty when unknown), for saved pictures.
  QString spectrumConditions_;
  QString run_;  // how the loaded result was made
};
