/*
 * Shows warnings and Yes/No questions as modal Qt message boxes titled with the application name;
 * any answer other than Yes, including closing the box, counts as No.
 */
#include "warnings.h"

#include <QCoreApplication>
#include <QMessageBox>

void MessageBoxWarner::warn(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QCoreApplication::applicationName(), text, QMessageBox::Ok);
}

bool MessageBoxWarner::ask(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, QCoreApplication::applicationName(), question,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}
