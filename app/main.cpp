// Program entry: one Zuna per user. A second start brings the running window
// to the front and ends; its command-line argument is not passed on.
#include "app/main_form.h"
#include "platform/application.h"
#include "platform/message_boxes.h"
#include "platform/single_instance.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace {

bool has_display()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    Single_Instance instance;
    if (!instance.Claim()) {
        QCoreApplication second(argc, argv);
        instance.Ask_Running_To_Restore();
        return 0;
    }
    if (!has_display()) {
        std::fprintf(stderr, "Zuna needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set.\n");
        return 1;
    }
    Zuna_Application application(argc, argv);
    try {
        instance.Listen();
        TMain_Form main_form;
        QObject::connect(&instance, &Single_Instance::Restore_Requested, &main_form,
                         &TMain_Form::Restore_Application);
        main_form.show();
        application.exec();
    } catch (const std::exception& error) {
        Show_Exception_Box(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Show_Exception_Box("Unknown error");
    }
    return 0;
}
