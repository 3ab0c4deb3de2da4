// Screenshots of the two windows of Lumisim-1 as the X server shows them.
// Usage: window_screenshots <working directory with Mus2018.dat> <output directory> [en]
// With "en" the windows are in English and only form1_en.png and form5_en.png are taken.
// Run it under a virtual X display (tools/window_screenshots.sh does): it shows
// the main window, then opens Form5 and computes a spectrum from
// the default conditions, and grabs each window from the screen into
// form1.png and form5.png. When the working directory holds a Result.dat, it
// also loads it, opens the profile window (profile.png) and draws the SPR map
// (spr_map.png), and prints the profile window's table.
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTableWidget>
#include <QThread>
#include <cstdio>

#include "control/program_settings.h"
#include "form1.h"
#include "main_menus.h"
#include "module1.h"
#include "translations.h"
#include "warnings.h"

namespace {

// Lets the X server map and paint the windows.
void Settle() {
  QDeadlineTimer deadline(800);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
}

bool Grab(QWidget* window, const QString& file) {
  const QRect frame = window->frameGeometry();
  const QPixmap shot =
      window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  return shot.save(file);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool english = argc == 4 && QString(argv[3]) == "en";
  if (argc != 3 && !english) {
    std::fprintf(stderr, "usage: %s <working directory> <output directory> [en]\n", argv[0]);
    return 2;
  }
  if (english && !InstallTranslations(app, "en").isEmpty()) return 1;
  QApplication::setOrganizationName(ORGANISATION_NAME);
  QApplication::setApplicationName(APPLICATION_NAME);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  const QDir output(QDir(argv[2]).absolutePath());
  if (!QDir::setCurrent(argv[1])) {
    std::fprintf(stderr, "cannot enter %s\n", argv[1]);
    return 1;
  }

  Module1 module;
  MessageBoxWarner warner;
  Form1 form1(module, warner);
  form1.menus()->setWindowLanguage(english ? "en" : "ja");
  form1.move(0, 0);
  form1.show();
  Settle();
  const QString suffix = english ? "_en.png" : ".png";
  if (!Grab(&form1, output.filePath("form1" + suffix))) return 1;

  form1.findChild<QPushButton*>("Command4")->click();
  Form5* form5 = form1.spectrumWindow();
  if (!form5) return 1;
  form5->move(0, 0);
  form5->findChild<QPushButton*>("Command1")->click();
  Settle();
  if (!Grab(form5, output.filePath("form5" + suffix))) return 1;
  form5->close();
  if (english || !QFile::exists("Result.dat")) return 0;

  form1.findChild<QPushButton*>("Command7")->setEnabled(true);
  form1.findChild<QPushButton*>("Command7")->click();
  form1.findChild<QPushButton*>("Command3")->click();
  QMenu* analysis = form1.findChild<QMenu*>("analysisMenu");
  analysis->actions().at(0)->trigger();  // プロファイル...
  ProfileWindow* profile = form1.menus()->profileWindow();
  if (!profile) return 1;
  profile->move(0, 0);
  Settle();
  if (!Grab(profile, output.filePath("profile.png"))) return 1;
  for (int row = 0; row < profile->table->rowCount(); ++row)
    std::printf("%s: %s\n", qPrintable(profile->table->verticalHeaderItem(row)->text()),
                qPrintable(profile->table->item(row, 0)->text()));
  std::printf("%s\n", qPrintable(profile->findChild<QLabel*>("fieldLabel")->text()));
  profile->close();
  analysis->actions().at(1)->trigger();  // 散乱線／一次線 比の画像
  Settle();
  if (!Grab(&form1, output.filePath("spr_map.png"))) return 1;
  return 0;
}
