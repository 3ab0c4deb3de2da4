#include "file_dialogs.h"

#include <QFileDialog>

QString QtFileDialogs::saveFileName(QWidget* parent, const QString& caption,
                                    const QString& suggested, const QString& filter) {
  return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString QtFileDialogs::directory(QWidget* parent, const QString& caption) {
  return QFileDialog::getExistingDirectory(parent, caption);
}
