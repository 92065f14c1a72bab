// The main window's start-up work when it is first shown, and its close.
#include "app/language_message.h"
#include "app/log_file.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/protocol_dat.h"
#include "app/set_ini.h"
#include "app/settings_state.h"
#include "platform/text/decimal_separator.h"
#include "platform/files/file_io.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"
#include "run/search_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>

void TMain_Form::FormShow()
{
    StatusBar->Set_Panel_Text(4, StatusBar->Panel_Text(4) + "  " ZUNA_FILE_VERSION ")");

    const File_Read protocol_dat = read_file(Protocol_Dat_Path);
    Protocol_Dat_Unread = protocol_dat.unreadable();
    Protocol_Dat_Lines = read_protocol_dat(protocol_dat.bytes.value_or(QByteArray()));

    const File_Read set_ini = read_file(Set_Ini_Path);
    Set_Ini_Unread = set_ini.unreadable();
    const auto settings = set_ini.bytes ? read_set_ini(*set_ini.bytes, current_settings(*this)) : std::nullopt;
    if (!settings) {
        ShowMessage(" Error input");
        return;
    }
    apply_settings(*settings, *this);

    Adapt_Limits_To_Decimal_Separator();
    Apply_Application_Font();
    Set_Language();
    Settings_Saved = current_settings(*this);

    GRID->setFocus();
    set_background(Fam_label, Result_Colors[Color_Specific]);
    set_background(Hex_label, Result_Colors[Color_Internal_Control]);

    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    Log_File = open_log_file(App_Dir, QDateTime::currentDateTime());

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1 && (arguments[1].contains(".zun") || arguments[1].contains(".ZUN"))) {
        const QFileInfo file(arguments[1]);
        Open_FileName = file.exists() ? file.absoluteFilePath() : arguments[1];
        Open_submenuClick();
    }
}

// Limit texts are kept in the system's decimal separator.
void TMain_Form::Adapt_Limits_To_Decimal_Separator()
{
    Decimal_Point = system_decimal_separator() == u'.' ? 1 : 0;
    const QChar from = Decimal_Point ? u',' : u'.';
    const QChar to = Decimal_Point ? u'.' : u',';
    for (QStringList* list : {&Lim, &Lim_Def})
        *list = list_from_text(list_text(*list).replace(from, to));
}

// The application font from its list: name, size in points, colour (not
// used here) and style. A list that is short or has no whole-number size
// keeps the design font.
void TMain_Form::Apply_Application_Font()
{
    if (Font_Application.size() < 4)
        return;
    bool is_number = false;
    const int size = Font_Application[1].trimmed().toInt(&is_number);
    if (!is_number || size <= 0)
        return;
    QFont font(Font_Application[0]);
    font.setPointSize(size);
    font.setBold(Font_Application[3] == "fsBold");
    setFont(font);
}

void TMain_Form::closeEvent(QCloseEvent* event)
{
    Close_Action action = caHide;
    FormClose(action);
    if (action == caNone)
        event->ignore();
    else
        event->accept();
}

void TMain_Form::FormClose(Close_Action& action)
{
    if (!Settle_Unsaved_Results()) {
        action = caNone;
        return;
    }

    if (settings_differ(current_settings(*this), Settings_Saved)) {
        const int answer = Show_In_Language(
            {"В ходе работы Вы поменяли существующие настройки!\r\nСохранить эти изменения?",
             "Изменение настроек", MB_YESNOCANCEL | MB_ICONWARNING},
            {"Settings are changed! Save changes?", Dlg_Type::Warning, mbYes | mbNo | mbCancel});
        if (answer == IDCANCEL) {
            action = caNone;
            return;
        }
        // A settings file that cannot be written is reported; the close goes
        // on, so the protocol numbers of this run are not lost with it.
        if (answer == IDYES)
            Write_Set_Ini();
    }
    action = caFree;

    if (Protocol_Dat_Changed)
        Write_Protocol_Dat();
    Close_Search_Window();
    if (Log_File) {
        std::fclose(Log_File);
        Log_File = nullptr;
    }
}

bool TMain_Form::Write_Set_Ini()
{
    if (!Set_Ini_Unread && replace_file(Set_Ini_Path, set_ini_bytes(current_settings(*this))))
        return true;
    ShowMessage("Error output");
    return false;
}

// Silent when it fails: the numbers are only a proposal for the next protocol.
void TMain_Form::Write_Protocol_Dat()
{
    if (!Protocol_Dat_Unread)
        replace_file(Protocol_Dat_Path, protocol_dat_bytes(Protocol_Dat_Lines, Operator));
}
