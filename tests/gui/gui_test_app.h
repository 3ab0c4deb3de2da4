#pragma once

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

// The application object of a GUI test, on the offscreen platform so that the
// tests need no display; created once, on first use. Settings go to a
// temporary directory of the test, never to the user's own.
inline QApplication& GuiTestApp() {
  static int argc = 1;
  static char name[] = "gui_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QTemporaryDir settings;
    setenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit().constData(), 1);
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, settings.path());
    return new QApplication(argc, argv);
  }();
  return *app;
}
