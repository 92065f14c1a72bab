#include "platform/program/application.h"

#include "platform/widgets/caption_fit.h"
#include "platform/widgets/message_boxes.h"
#include "platform/program/qt_translations.h"

#include <clocale>
#include <exception>

void use_c_numeric_locale()
{
    std::setlocale(LC_NUMERIC, "C");
}

Zuna_Application::Zuna_Application(int& argc, char** argv) : QApplication(argc, argv)
{
    use_c_numeric_locale();
    setApplicationName("Zuna");
    // Both of the program's languages run left to right and its windows are
    // designed so. Set here, the direction stays when Qt's translations for
    // a right-to-left desktop are installed, or any language changes.
    setLayoutDirection(Qt::LeftToRight);
    qt_translations_ = install_qt_translations(QLocale::system());
    keep_captions_fitted(*this);
}

bool Zuna_Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Show_Exception_Box(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Show_Exception_Box("Unknown error");
    }
    return false;
}
