#include "file_chooser.h"

#include <QFileDialog>

QString DialogFileChooser::saveFileName(QWidget* parent, const QString& caption,
                                        const QString& suggestion, const QString& filter) {
  return QFileDialog::getSaveFileName(parent, caption, suggestion, filter);
}
