#include "app/program_entry.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/files/file_io.h"
#include "platform/program/application.h"
#include "platform/widgets/message_boxes.h"
#include "platform/program/program_folder.h"
#include "platform/program/single_instance.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace {

bool has_display()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Before the settings are read the language is not known: both are shown.
void report_unnamed_folder()
{
    Application_MessageBox(
        "Не удается определить папку программы: ее имя содержит знаки, недопустимые в именах файлов "
        "этой системы.\r\nПереименуйте папку и запустите программу снова.\r\n\r\n"
        "The program's folder cannot be determined: its name holds characters that are not valid in this "
        "system's file names.\r\nRename the folder and start the program again.",
        "Zuna", MB_OK | MB_ICONERROR);
}

} // namespace

int run_zuna(int argc, char** argv)
{
    // Under a file-size limit (some lab shells and job managers set one) a
    // save that reaches it must fail and be reported, not end the program.
    let_writes_past_file_size_limit_fail();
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
    // Never the root or the working folder in its place: the settings and
    // protocol numbers would be read from, and written to, the wrong one.
    const auto folder = program_folder();
    if (!folder) {
        report_unnamed_folder();
        return 1;
    }
    App_Dir = *folder;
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
