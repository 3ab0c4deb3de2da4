#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// Lumisim-1 keeps its settings (the engine mode) under these names, in
// ~/.config/Lumora/Lumisim-1.conf on Linux.
inline constexpr char ORGANISATION_NAME[] = "Lumora";
inline constexpr char APPLICATION_NAME[] = "Lumisim-1";

// Earlier versions named no organisation, so Qt kept their settings under its
// stand-in name.
inline constexpr char EARLIER_ORGANISATION_NAME[] = "Unknown Organization";

// Copies every key of `earlier` into `current` while `current` holds none, so
// the settings move over once and a later choice is never overwritten.
void AdoptEarlierSettings(const QSettings& earlier, QSettings& current);

// The language of the windows is kept under this key: "ja" or "en".
inline constexpr char LANGUAGE_KEY[] = "interface/language";

// The language the windows show (and, when `error` is not empty, why the
// program cannot start): `--lang en|ja` (or `--lang=en|ja`) among the
// program's arguments, else the LUMORA_LANG environment variable, else the
// saved choice, else Japanese whatever the system locale, so that the windows
// read as written unless the user asks otherwise. A saved value that is
// neither language is ignored.
struct LanguageChoice {
  QString language;
  QString error;
};
LanguageChoice ChooseLanguage(const QStringList& arguments, const QString& environment,
                              const QString& saved);
