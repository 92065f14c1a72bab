// Starts the program's application object as the program does and prints
// what the desktop's language could change: a text of Qt's file dialog, a
// number as the C library writes it into files, the windows' direction and
// the decimal separator of the program's numbers.
#include "platform/program/application.h"
#include "platform/text/decimal_separator.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Zuna_Application application(argc, argv);
    char number[16];
    std::snprintf(number, sizeof number, "%g", 0.5);
    QCoreApplication::processEvents();  // the translations' language change
    std::printf("%s|%s|%s|%s\n", QCoreApplication::translate("QFileDialog", "Look in:").toUtf8().constData(), number,
                QApplication::isLeftToRight() ? "LTR" : "RTL", QString(system_decimal_separator()).toUtf8().constData());
    return 0;
}
