#pragma once

#include <QString>

class QWidget;

// Where the windows send the conditions the user must correct and the
// questions the user must answer. The program shows each as a modal box;
// tests record the texts and answer for the user instead.
class Warner {
 public:
  virtual ~Warner() = default;
  virtual void warn(QWidget* parent, const QString& text) = 0;
  // True when the user answers Yes.
  virtual bool ask(QWidget* parent, const QString& question) = 0;
};

// Modal boxes with the program's default title (the application name): a
// warning with the exclamation icon and a single OK button, a question with
// Yes and No, No being the default.
class MessageBoxWarner : public Warner {
 public:
  void warn(QWidget* parent, const QString& text) override;
  bool ask(QWidget* parent, const QString& question) override;
};
