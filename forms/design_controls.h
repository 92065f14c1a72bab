#pragma once
// What the windows' designs have in common: their fonts, captions, buttons
// and the frame of a fixed-size dialog.
#include <QFont>
#include <QRect>
#include <QString>

class QDialog;
class QLabel;
class QObject;
class QPushButton;
class QTimer;
class QWidget;

// "Times New Roman" (or what the system draws for it) with a character height
// of 11 pixels, the main design font.
QFont design_font(bool bold);
// "Arial" at the same height, the font of the set-up dialogs.
QFont arial_font(bool bold);

// Paints a widget's background in a colour given as 0x00BBGGRR.
void set_background(QWidget* widget, unsigned color);

// A caption sized to its text at the given place.
QLabel* design_label(QWidget* parent, const QString& caption, int left, int top);

// A push button that Enter does not press unless it is made the default.
QPushButton* design_button(QWidget* parent, const QString& caption, QRect geometry);

// A stopped timer that never fires early (Qt's default timers may fire up to
// 5 % before their time): for every timer that paces the instrument or
// measures a wait.
QTimer* precise_timer(QObject* parent, int interval_ms);

// A dialog of a fixed size with a title bar and a close box.
void setup_fixed_dialog(QDialog* form, const QString& title, QSize size, const QFont& font);
