// The main window's Save and Open of result files.
#include "app/language_message.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/files/file_io.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"
#include "results/result_file.h"
#include "results/result_file_dialogs.h"
#include "results/result_file_protocol.h"
#include "results/result_file_save.h"

#include <QFileInfo>
#include <QSignalBlocker>

#include <array>
#include <utility>
#include <variant>

namespace {

const char* const Cannot_Open = "Файл не удается открыть!";

} // namespace

void TMain_Form::Save_submenuClick()
{
    save_result_file(*this, Result_Variant::Current);
}

void TMain_Form::Open_submenuClick()
{
    if (Open_FileName.isEmpty()
        && !Settle_Unsaved_Results("Вы не сохранили проведенные измерения. Сохранить существующий протокол?"))
        return;
    Grid_Click_Flags = {};

    // Taken once, found or not: a name left behind would let every later
    // Open skip the question about unsaved results.
    QString path = std::exchange(Open_FileName, QString());
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        path = Open_File_Dialog(open_result_request(Language != 0));
        if (path.isEmpty()) {
            GRID->viewport()->update();
            return;
        }
    }
    const auto bytes = read_whole_file(path);
    if (!bytes) {
        ShowMessage(Cannot_Open);
        return;
    }
    // The widths stay as they are while the file is read: each is asked once.
    std::array<int, Result_Columns> widths{};
    for (int c = 0; c < Result_Columns; ++c)
        widths[size_t(c)] = GRID->ColWidths(c);
    const auto read = read_result_file(*bytes, [this, &widths](QString& column_text, QStringView field, int column) {
        GRID->Append_Centred_In_Width(column_text, field, widths[size_t(column)]);
    });
    const Result_File* file = std::get_if<Result_File>(&read);
    if (!file) {
        // A damaged file is refused as one that cannot be read.
        if (std::get<Unread_Result_File>(read) == Unread_Result_File::Damaged)
            ShowMessage(Cannot_Open);
        else
            Show_In_Language(
                {"Выбранный файл не является файлом базы данных результатов!", "Внимание", MB_OK | MB_ICONERROR},
                {"The selected file is not a file database result!", Dlg_Type::Error, mbOK});
        return;
    }

    Prot = protocol_of(*file);
    Protocol_label->setText(file->protocol_number);
    Protocol_Info = file->protocol_info;
    Operator_label->setText(file->operator_name);
    {
        // Filled quietly: each change of the selection would reload the grid.
        const QSignalBlocker quiet(TestEnable);
        TestEnable->clear();
        for (const Result_Test& test : file->tests)
            TestEnable->addItem(test.name);
        TestEnable->setVisible(true);
        TestEnable->setCurrentIndex(0);
    }
    GRID->Set_Current(1, 1);
    TestEnable->setFocus();
    // Leaving the selector reloads the grid; where the focus cannot move
    // (the window is not active) the grid is reloaded here.
    const bool leaving_reloads = TestEnable->hasFocus();
    GRID->setFocus();
    if (!leaving_reloads)
        TestEnableExit();

    StatusBar->Set_Panel_Text(3, QFileInfo(path).fileName() + "__ " + file->date);
    From_File = 1;
    Protocol_Created = 0;
    Meas_Complete = 0;
}
