#include "control/program_settings.h"

#include <QSettings>

void AdoptEarlierSettings(const QSettings& earlier, QSettings& current) {
  if (!current.allKeys().isEmpty()) return;
  for (const QString& key : earlier.allKeys()) current.setValue(key, earlier.value(key));
  current.sync();
}

namespace {

bool IsLanguage(const QString& value) {
  return value == "ja" || value == "en";
}

}  // namespace

LanguageChoice ChooseLanguage(const QStringList& arguments, const QString& environment,
                              const QString& saved) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    QString value;
    if (arguments[i] == "--lang")
      value = i + 1 < arguments.size() ? arguments[i + 1] : QString();
    else if (arguments[i].startsWith("--lang="))
      value = arguments[i].mid(7);
    else
      continue;
    if (IsLanguage(value)) return {value, {}};
    return {{}, QString("--lang needs en or ja, not '%1'").arg(value)};
  }
  if (!environment.isEmpty()) {
    if (IsLanguage(environment)) return {environment, {}};
    return {{}, QString("LUMORA_LANG needs en or ja, not '%1'").arg(environment)};
  }
  return {IsLanguage(saved) ? saved : "ja", {}};
}
