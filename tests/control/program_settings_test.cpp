#include "control/program_settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include "test_files.h"

namespace {

QString File(const std::filesystem::path& directory, const char* name) {
  return QString::fromStdString((directory / name).string());
}

TEST(ProgramSettings, EarlierSettingsMoveOverOnceAndNeverOverwrite) {
  const std::filesystem::path directory = lumora::test::ScratchDirectory();
  QSettings earlier(File(directory, "earlier.conf"), QSettings::IniFormat);
  earlier.setValue("engine/mode", "forced");
  earlier.setValue("top", 3);

  QSettings current(File(directory, "current.conf"), QSettings::IniFormat);
  AdoptEarlierSettings(earlier, current);
  EXPECT_EQ(current.value("engine/mode").toString(), "forced");
  EXPECT_EQ(current.value("top").toInt(), 3);
  EXPECT_EQ(QSettings(File(directory, "current.conf"), QSettings::IniFormat).allKeys().size(), 2)
      << "written to the file";

  current.setValue("engine/mode", "parallel");  // the user's later choice
  current.remove("top");
  AdoptEarlierSettings(earlier, current);
  EXPECT_EQ(current.value("engine/mode").toString(), "parallel");
  EXPECT_FALSE(current.contains("top"));

  QSettings none(File(directory, "none.conf"), QSettings::IniFormat);
  QSettings fresh(File(directory, "fresh.conf"), QSettings::IniFormat);
  AdoptEarlierSettings(none, fresh);
  EXPECT_TRUE(fresh.allKeys().isEmpty());
}

TEST(ProgramSettings, TheEarlierNameIsWhereQtKeptSettingsWithoutAnOrganisation) {
  EXPECT_EQ(
      QSettings(QSettings::NativeFormat, QSettings::UserScope, "", APPLICATION_NAME).fileName(),
      QSettings(QSettings::NativeFormat, QSettings::UserScope, EARLIER_ORGANISATION_NAME,
                APPLICATION_NAME)
          .fileName());
}

TEST(ProgramSettings, LanguageComesFromTheOptionThenTheEnvironmentThenTheSavedChoice) {
  const struct {
    QStringList arguments;
    QString environment, saved, language, error;
  } cases[] = {
      {{"Lumisim-1"}, "", "", "ja", ""},  // Japanese whatever the locale
      {{"Lumisim-1"}, "", "en", "en", ""},
      {{"Lumisim-1"}, "", "fr", "ja", ""},  // a stray saved value is ignored
      {{"Lumisim-1"}, "en", "ja", "en", ""},
      {{"Lumisim-1", "--lang", "ja"}, "en", "en", "ja", ""},
      {{"Lumisim-1", "--lang=en"}, "ja", "ja", "en", ""},
      {{"Lumisim-1", "--lang", "de"}, "", "", "", "--lang needs en or ja, not 'de'"},
      {{"Lumisim-1", "--lang"}, "en", "", "", "--lang needs en or ja, not ''"},
      {{"Lumisim-1"}, "EN", "", "", "LUMORA_LANG needs en or ja, not 'EN'"},
      {{"--lang"}, "", "", "ja", ""},  // the program's own name is no option
  };
  for (const auto& c : cases) {
    const LanguageChoice choice = ChooseLanguage(c.arguments, c.environment, c.saved);
    const std::string what =
        (c.arguments.join(' ') + " / " + c.environment + " / " + c.saved).toStdString();
    EXPECT_EQ(choice.language, c.language) << what;
    EXPECT_EQ(choice.error, c.error) << what;
  }
}

}  // namespace
