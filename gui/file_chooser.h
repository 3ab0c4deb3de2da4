#pragma once

#include <QString>

class QWidget;

// Where the windows ask for the name of a file to save. The program shows the
// modal save dialog; tests answer with a name of their own (or none).
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The chosen file, or an empty string when the user cancelled.
  virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                               const QString& filter) = 0;
};

// The desktop's modal save dialog, which asks before replacing a file.
class DialogFileChooser : public FileChooser {
 public:
  QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                       const QString& filter) override;
};
