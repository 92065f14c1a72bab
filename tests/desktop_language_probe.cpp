// Starts the program's application object as the program does and prints
// what the desktop's language could change: a text of Qt's file dialog and
// a number as the C library writes it into files.
#include "platform/application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Zuna_Application application(argc, argv);
    char number[16];
    std::snprintf(number, sizeof number, "%g", 0.5);
    std::printf("%s|%s\n", QCoreApplication::translate("QFileDialog", "Look in:").toUtf8().constData(), number);
    return 0;
}
