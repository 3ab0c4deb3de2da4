#pragma once

#include <QFont>
#include <functional>

class QPushButton;
class QWidget;

// The Windows fonts of the original windows where installed, otherwise their
// stand-ins from the Noto CJK family that renders Japanese on Linux: the
// proportional gothic faces (Meiryo, HG Maru Gothic, MS P Gothic) fall back to
// Noto Sans CJK JP, Times New Roman to a serif face, MS Gothic to Noto Sans
// Mono CJK JP.
QFont MeiryoFont(double points);
QFont RoundGothicFont(double points);
QFont PGothicFont(double points, bool bold);
QFont TimesFont(double points);
QFont GothicFont(double points);  // monospaced, so that source columns line up

// `font` as it is where it fits, otherwise the largest size below it, in
// steps of a quarter point down to two thirds of it, at which `fits` holds:
// the stand-in faces are wider and taller than the originals, and a text must
// not run into its neighbours at the position the window gives it.
QFont ShrunkToFit(QFont font, const std::function<bool(const QFont&)>& fits);

// The light yellow face of every command button, RGB 255, 255, 192.
void SetButtonFace(QPushButton* button);

// A solid background colour for a label or panel.
void SetBackground(QWidget* widget, const QColor& colour);

// The colour of a label's text.
void SetTextColour(QWidget* widget, const QColor& colour);
