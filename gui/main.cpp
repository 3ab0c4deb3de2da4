#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "control/program_settings.h"
#include "form1.h"
#include "lumora_version.h"
#include "main_menus.h"
#include "module1.h"
#include "shipped_data.h"
#include "translations.h"
#include "warnings.h"
#include "working_directory.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(ORGANISATION_NAME);
  QApplication::setApplicationName(APPLICATION_NAME);
  {
    const QSettings earlier(QSettings::NativeFormat, QSettings::UserScope,
                            EARLIER_ORGANISATION_NAME, APPLICATION_NAME);
    QSettings current;
    AdoptEarlierSettings(earlier, current);
  }
  const LanguageChoice language =
      ChooseLanguage(QApplication::arguments(), qEnvironmentVariable("LUMORA_LANG"),
                     QSettings().value(LANGUAGE_KEY).toString());
  if (!language.error.isEmpty()) {
    std::fprintf(stderr, "Lumisim-1: %s\n", qPrintable(language.error));
    return 2;
  }
  if (const QString missing = InstallTranslations(app, language.language); !missing.isEmpty())
    std::fprintf(stderr, "Lumisim-1: translations not found: %s\n", qPrintable(missing));
  QApplication::setApplicationVersion(LUMORA_VERSION);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // The program ends only through Exit or by closing the main window, never
  // because its visible windows change hands.
  QApplication::setQuitOnLastWindowClosed(false);

  MessageBoxWarner warner;
  // Started where the shipped data are not (from the desktop menu), the
  // program works in the user's own directory, filled from the installed data.
  std::error_code no_current;  // a deleted start directory counts as one without the data
  const lumora::WorkingDirectory work =
      lumora::ChooseWorkingDirectory(std::filesystem::current_path(no_current),
                                     lumora::FindDataDirectory(lumora::ProgramDirectory()),
                                     std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!work.error.empty())
    warner.warn(nullptr, QCoreApplication::translate("Main", "作業ディレクトリを準備できません: %1")
                             .arg(QString::fromStdString(work.error)));
  QDir::setCurrent(QString::fromStdString(work.directory.string()));

  Module1 module;
  Form1 form1(module, warner);
  form1.menus()->setWindowLanguage(language.language);
  if (work.per_user)
    form1.setWindowTitle(form1.windowTitle() + " — " +
                         QString::fromStdString(work.directory.string()));
  form1.show();
  return app.exec();
}
