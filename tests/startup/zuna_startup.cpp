// Zuna's start-up as its main() does it, ended at the first paint of the main
// window. "--prepare" writes a settings file of the window's defaults into
// the program's folder and ends, so that the timed runs start without the
// box about a missing settings file.
#include "first_paint.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/set_ini.h"
#include "app/settings_state.h"
#include "platform/program/application.h"
#include "platform/files/file_io.h"
#include "platform/program/program_folder.h"
#include "platform/program/single_instance.h"

#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    // A key of its own: a Zuna running beside the benchmark must not matter.
    Single_Instance instance(Single_Instance::default_key() + "-startup-" + QString::number(getpid()));
    instance.Claim();
    Zuna_Application application(argc, argv);
    // The program's files in its own folder, as Zuna keeps them, whatever the working folder.
    const auto folder = program_folder();
    if (!folder)
        return 1;
    App_Dir = *folder;
    instance.Listen();
    TMain_Form main_form;
    if (argc > 1 && std::string(argv[1]) == "--prepare")
        return replace_file(Set_Ini_Path, set_ini_bytes(current_settings(main_form))) ? 0 : 1;
    First_Paint end(&main_form);
    main_form.show();
    return application.exec();
}
