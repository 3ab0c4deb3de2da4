#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "attenuation_fixture.h"
#include "engine_launch.h"
#include "form1.h"
#include "form5.h"
#include "gui_test_app.h"
#include "module1.h"
#include "test_files.h"
#include "warnings.h"

// Records the warnings and questions instead of showing a modal box, so no
// test blocks; every question gets `answer`.
class RecordingWarner : public Warner {
 public:
  void warn(QWidget*, const QString& text) override { texts << text; }
  bool ask(QWidget*, const QString& question) override {
    questions << question;
    return answer;
  }
  QStringList texts;
  QStringList questions;
  bool answer = true;
};

using lumora::test::ReadText;
using lumora::test::WriteText;

inline bool Exists(const char* name) {
  return std::filesystem::exists(name);
}

// An executable shell script.
inline void WriteScript(const QString& file, const QString& body) {
  QFile script(file);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(("#!/bin/sh\n" + body).toUtf8());
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner);
}

// What the planned terminal shows: its command after "-e" run without a
// terminal, Enter answered by the end of input.
inline QString RunWithoutTerminal(const EngineLaunch& launch) {
  QStringList command = launch.arguments.mid(launch.arguments.indexOf("-e") + 1);
  QProcess shell;
  shell.setProcessEnvironment(launch.environment);
  shell.setWorkingDirectory(launch.workingDirectory);
  shell.start(command.takeFirst(), command);
  shell.closeWriteChannel();
  EXPECT_TRUE(shell.waitForFinished(10000));
  return QString::fromUtf8(shell.readAllStandardOutput());
}

inline int CountColour(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  return count;
}

// Each test runs in a fresh temporary working directory holding the
// attenuation table, with the main window created as at program start.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GuiTestApp();
    ASSERT_TRUE(dir_.isValid());
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    WriteText("Mus2018.dat", lumora::test::FixtureFileText());
    QSettings().clear();  // every test starts with the program's defaults
    form1 = std::make_unique<Form1>(module, warner);
    form1->show();
  }

  void TearDown() override {
    if (terminalReplaced_) qputenv("TERMINAL", savedTerminal_);
    form1.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(previous_);
  }

  template <typename T = QPushButton>
  T* on1(const char* name) {
    T* control = form1->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  template <typename T = QPushButton>
  T* on5(const char* name) {
    Form5* form5 = form1->spectrumWindow();
    EXPECT_NE(form5, nullptr);
    T* control = form5 ? form5->findChild<T*>(name) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Step ①, then "スペクトル計算" with the texts as they are, then OK.
  void AcceptSpectrum() {
    on1("Command4")->click();
    ASSERT_NE(form1->spectrumWindow(), nullptr);
    on5("Command1")->click();
    ASSERT_TRUE(on5("Command4")->isEnabled()) << warner.texts.join('|').toStdString();
    on5("Command4")->click();
  }

  // Steps ① to ③ done, with a stand-in terminal that starts nothing, so that
  // ④ is reachable as after starting the engine.
  void ReachLoadStep() {
    AcceptSpectrum();
    on1("Command1")->click();
    WriteScript(path("Lumicore-1"), "");
    WriteScript(path("stand-in-terminal"), "");
    if (!terminalReplaced_) savedTerminal_ = qgetenv("TERMINAL");
    terminalReplaced_ = true;
    qputenv("TERMINAL", path("stand-in-terminal").toUtf8());
    on1("Command2")->click();
    ASSERT_TRUE(on1("Command7")->isEnabled()) << warner.texts.join('|').toStdString();
  }

  QString path(const char* name) const { return QDir(dir_.path()).filePath(name); }

  Module1 module;
  RecordingWarner warner;
  std::unique_ptr<Form1> form1;

 private:
  QTemporaryDir dir_;
  QString previous_;
  QByteArray savedTerminal_;
  bool terminalReplaced_ = false;
};
