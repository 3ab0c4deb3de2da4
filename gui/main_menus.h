#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "file_dialogs.h"
#include "profile_window.h"

class EngineModeSetting;
class QAction;
class QActionGroup;
class QMainWindow;
class QPushButton;
class PictureBox;
class PictureMarks;
struct Module1;
struct ResultDescription;
class Warner;

// The main window's menu bar around the five steps: saving and exporting the
// loaded result (「ファイル」), the profile window and the SPR map (「解析」),
// the engine mode and the language (「設定」), and help (「ヘルプ」).
class MainMenus : public QObject {
  Q_OBJECT

 public:
  // `exitButton` is the window's Exit button, which the menu's 終了 presses.
  MainMenus(QMainWindow& window, PictureBox& picture1, QPushButton& exitButton, Module1& module,
            Warner& warner);

  // Replaces the desktop's file dialogs (tests answer with fixed paths).
  void setFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }

  EngineModeSetting& engineMode() const { return *engineMode_; }

  // The language the windows are shown in, "ja" or "en": ticked in the
  // language menu and given to the engine in the modes with options.
  void setWindowLanguage(const QString& language);

  // Form1 reports its steps: result `file` was loaded (the result actions
  // become available), the steps were reset (they are unavailable until the
  // next load, and the profile window closes).
  void resultLoaded(const QString& file, const ResultDescription& description);
  void resultWithdrawn();

  // The profile window, while open, takes the point clicked on the picture.
  void pointClicked(double xCm, double yCm);
  ProfileWindow* profileWindow() const { return profile_; }

  PictureMarks* marks;  // the profile window's point and ROI over Picture1

 signals:
  void sprMapDrawn();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createMenus();
  void addLanguageMenu(QMenu& settings);
  void saveImage();
  void exportImageData();
  void openProfileWindow();
  void drawSprMap();
  void showGuide();
  void showAbout();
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
  EngineModeSetting* engineMode_ = nullptr;
  QActionGroup* languages_ = nullptr;
  QString loadedResult_;  // the result file the images were read from
  QPointer<ProfileWindow> profile_;
  // The spectrum's conditions of the loaded result, from a matching run
  // record ("100 kV, 12°, 2.5 mmAl"; empty when unknown), for saved pictures.
  QString spectrumConditions_;
  QString run_;  // how the loaded result was made
};
