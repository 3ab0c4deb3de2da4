/*
 * Loads Qt's own translator for `language` from Qt's installed translations and, for English only,
 * the program's built-in catalogue; each one that loads is installed and is a child of `app`, so
 * it is deleted with the application.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The catalogue built into the program from translations/lumisim_en.ts.
const char PROGRAM_CATALOGUE[] = ":/translations/lumisim_en.qm";

}  // namespace

QString InstallTranslations(QCoreApplication& app, const QString& language) {
  QString missing;
  auto* qt = new QTranslator(&app);
  if (qt->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    missing = "qtbase_" + language;
  if (language == "en") {
    auto* program = new QTranslator(&app);
    if (program->load(PROGRAM_CATALOGUE))
      QCoreApplication::installTranslator(program);
    else
      missing += (missing.isEmpty() ? "" : ", ") + QString(PROGRAM_CATALOGUE);
  }
  return missing;
}
