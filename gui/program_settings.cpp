#include "program_settings.h"

#include <QSettings>

void AdoptEarlierSettings(const QSettings& earlier, QSettings& current) {
  if (!current.allKeys().isEmpty()) return;
  for (const QString& key : earlier.allKeys()) current.setValue(key, earlier.value(key));
  current.sync();
}
