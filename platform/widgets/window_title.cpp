#include "platform/widgets/window_title.h"

#include <QWidget>

void set_window_title(QWidget* window, const QString& title)
{
    // A single blank shows nothing and keeps the program's name out.
    window->setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
}
