#pragma once
// A window's title as the title bar shows it.
#include <QString>

class QWidget;

// Sets the title; an empty one leaves the title bar empty, where Qt would
// show the program's name in its place.
void set_window_title(QWidget* window, const QString& title);
