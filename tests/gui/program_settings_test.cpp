#include "program_settings.h"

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

}  // namespace
