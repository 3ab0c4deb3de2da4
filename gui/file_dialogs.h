#pragma once

#include <QString>

class QWidget;

// Where the windows ask for a file or folder to save into. The program shows
// the desktop's dialogs; tests answer with fixed paths. An empty answer means
// the user cancelled.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                               const QString& filter) = 0;
  virtual QString directory(QWidget* parent, const QString& caption) = 0;
};

class QtFileDialogs : public FileDialogs {
 public:
  QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter) override;
  QString directory(QWidget* parent, const QString& caption) override;
};
