/*
 * Saves the measured protocol from the main window. It refuses to run until a protocol exists and
 * is measured, then asks for an unused file name. It writes the file read-only from the status
 * bar, labels and test selector. Afterwards it updates the status bar and the global flags
 * Res_Saved and Protocol_Dat_Changed.
 */
#include "results/result_file_save.h"

#include "app/language_message.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/files/file_io.h"
#include "platform/widgets/status_bar.h"
#include "results/result_file_dialogs.h"
#include "results/result_file_protocol.h"
#include "results/saved_protocol_number.h"

#include <QFileInfo>

void save_result_file(TMain_Form& form, Result_Variant variant)
{
    if (!Protocol_Created || !Meas_Complete) {
        Show_In_Language({"Вы не провели измерения протокола!", "Внимание", MB_OK | MB_ICONWARNING},
                         {"Current protocol measurements are not completed!", Dlg_Type::Warning, mbOK});
        return;
    }
    const bool english = Language != 0;
    const File_Dialog_Request request =
        save_result_request(english, form.Protocol_label->text(),
                            operator_result_folder(form.Operator, form.Dir, form.Operator_label->text(), App_Dir),
                            QDateTime::currentDateTime());
    QString path;
    // The dialog is asked again until it returns a name that does not exist yet; cancelling gives
    // an empty path, and the save ends without writing.
    for (;;) {
        path = Save_File_Dialog(request);
        if (path.isEmpty())
            return;
        if (!QFileInfo::exists(path))
            break;
        Show_In_Language({"Файл с таким именем уже существует!", "Внимание", MB_OK | MB_ICONWARNING},
                         {"File with such name already exists!", Dlg_Type::Warning, mbOK});
    }

    // Only the tests listed in the selector are written, and at most Max_Tests of them.
    const Result_File file{form.StatusBar->Panel_Text(0), form.Protocol_label->text(), Protocol_Info,
                           form.Operator_label->text(),
                           result_tests_of(Prot, selector_test_names(*form.TestEnable))};
    // A saved result is never replaced, and is kept from being changed.
    if (!write_new_file(path, result_file_bytes(file, english, variant), New_File_Access::Read_Only)) {
        ShowMessage("Файл не удается создать!");
        return;
    }

    // Panel 3 shows the saved file's name, then two underscores, then panel 0's text.
    form.StatusBar->Set_Panel_Text(3, QFileInfo(path).fileName() + "__" + form.StatusBar->Panel_Text(0));
    // An older file that lost channel words must not silence the question
    // about unsaved results at close: the full results would be lost.
    if (variant == Result_Variant::Current || older_variant_keeps_results(file.tests))
        Res_Saved = 1;
    // Protocol_Dat_Changed is raised only when the list had the operator's entry or an empty one
    // to fill.
    if (record_protocol_number(Protocol_Dat_Lines, form.Operator_label->text(), form.Protocol_label->text()))
        Protocol_Dat_Changed = 1;
}
