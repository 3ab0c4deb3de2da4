#pragma once

#include <QString>

class QCoreApplication;

// Makes the application's texts follow `language` ("ja" or "en"): Qt's own
// dialog texts (buttons, file dialogs) from Qt's translations, and, for
// English, the program's built-in English catalogue; the program's texts are
// written in Japanese, so Japanese needs no catalogue of its own. Returns
// what could not be loaded, empty when everything was.
QString InstallTranslations(QCoreApplication& app, const QString& language);
