// The older result format, the spreadsheet hand-off and protocol templates.
#include "app/language_message.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/files/file_io.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"
#include "results/result_file_protocol.h"
#include "results/result_file_save.h"
#include "results/spreadsheet_handoff.h"
#include "results/spreadsheet_maker.h"

#include <QDir>

void TMain_Form::SaveAs_Zuna3_1Click()
{
    save_result_file(*this, Result_Variant::Older);
}

void TMain_Form::SaveAs_submenuClick()
{
    // Nothing to hand over before the shown test has values.
    if (GRID->Cells(3, 1).trimmed().isEmpty())
        return;
    const QString title = StatusBar->Panel_Text(3).isEmpty() ? StatusBar->Panel_Text(0) : StatusBar->Panel_Text(3);
    const QByteArray bytes = spreadsheet_handoff_bytes(title, Protocol_label->text(), Operator_label->text(),
                                                       result_tests_of(Prot, selector_test_names(*TestEnable)));
    // The spreadsheet maker takes the file from the working directory it
    // shares with this program. The file is replaced only once complete, so
    // it never reads a part of it.
    if (!replace_file(Spreadsheet_Handoff_Name, bytes)) {
        ShowMessage("Error result output");
        return;
    }
    const QString folder = QDir::currentPath();
    if (!start_spreadsheet_maker(App_Dir, folder)) {
        const QString where = QDir::toNativeSeparators(folder);
        Show_In_Language({QString("Не удается запустить программу %1.\nФайл %2 записан в папку:\n%3")
                              .arg(Spreadsheet_Maker_Name, Spreadsheet_Handoff_Name, where),
                          "Внимание", MB_OK | MB_ICONWARNING},
                         {QString("The program %1 cannot be started.\nThe file %2 was written to the folder:\n%3")
                              .arg(Spreadsheet_Maker_Name, Spreadsheet_Handoff_Name, where),
                          Dlg_Type::Warning, mbOK});
    }
}

void TMain_Form::NewTemplate_submenuClick()
{
    // Russian whatever the interface language.
    const QString path = Open_File_Dialog({"Открыть шаблон протокола", "Шаблон протокола (*.tmp)", "", ""});
    if (path.isEmpty())
        return;
    // No template format is defined yet: the chosen file is only read, and a
    // file that cannot be read is passed over in silence.
    read_whole_file(path);
}
