// The detection's reply handler: every reply the worker receives is
// interpreted here, in the user-interface thread, while the worker waits.
#include "app/language_message.h"
#include "app/main_globals.h"
#include "forms/animation_box.h"
#include "forms/design_controls.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/string_grid.h"
#include "run/instrument_protocol.h"
#include "run/measure_form.h"

#include <QScrollBar>

namespace {

// Colours hold red in the low byte, so 0x0000FF is red.
constexpr TColor clRed = 0x0000FF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;

void start(QTimer* timer)
{
    if (!timer->isActive())  // a running timer keeps its beat
        timer->start();
}

// Built anew for every reading, so changed calibration globals apply from the next step.
Channel_Gains gains()
{
    return {Coef_fam, Coef_hex, Offset_Fam, Offset_Hex};
}

} // namespace

// Dispatches on the first letter of the command that was sent, not of the reply; an empty command
// or an unknown letter does nothing. Last_Reply_K is cleared first, so only a K reply leaves it
// set.
void TMeasure_Form::Comm_Answer(bool no_answer, const QString& command, const QString& reply)
{
    Run.Last_Reply_K = false;
    if (no_answer) {
        Answer_Time_Out(command);
        return;
    }
    switch (command.isEmpty() ? 0 : command[0].unicode()) {
    case 'M': Answer_Measurement(reply); break;
    case 'K': Answer_Key(reply); break;
    case 'C': Answer_Cover(reply); break;
    case 'T': Answer_Tubes(); break;
    case 'W': Answer_Progress(); break;
    case 'V': Answer_Identity(reply); break;
    case 'v': Answer_Parameters(reply); break;
    case 'B': Answer_Reference(reply); break;
    case 'S': Answer_Move(command, reply); break;
    case 'U': Answer_Cover_Signal(); break;
    case 'F': Answer_End_Of_Load(); break;
    case 'E': Answer_End_Of_Cycle(); break;
    case 'L': Answer_Last(); break;
    case 'P': Answer_Protocol(); break;
    default: break;
    }
}

// A refusal closes the dialog as rejected; going on clears No_Answer, and for a lost M the step is
// still counted.
void TMeasure_Form::Answer_Time_Out(const QString& command)
{
    Paint_Box->Show_Frame(Detection_Frame_Fault);
    const QString letter = command.left(1);
    const int answer = Show_In_Language(
        {"Прибор не отвечает на команду!(" + letter + ") \r\nПродолжить измерения?", "Ошибка связи",
         MB_YESNO | MB_ICONERROR},
        {"The Device does not answer the command! (" + letter + ") \r\nContinue the detection?", Dlg_Type::Error,
         mbYes | mbNo});
    if (answer != IDYES) {
        done(QDialog::Rejected);
        return;
    }
    Paint_Box->Show_Frame(Detection_Frame_Rest);
    if (letter == u"M")
        Skip_Measurement();
    Signals.No_Answer = false;  // the worker goes on with its next command
}

void TMeasure_Form::Answer_Measurement(const QString& reply)
{
    // At step 1 of a load the values are reset and the N flag is cleared; any empty tube found in
    // this load sets it again.
    if (Run.Begin_Step())
        Signals.Send_N_Command = false;
    const QString version = Signals.Meas_Device_Version.get();
    // The eight raw numbers become one value per channel, each with the load position it was read
    // at.
    const Measured_Step step = measured_step(read_measurement(reply), Run.Step_Num, version, gains(), Run.Device.dark);
    for (int k = 0; k < step.channels; ++k) {
        const int position = step.position[size_t(k)];
        const int64_t value = step.value[size_t(k)];
        // Values is indexed by position within the load, not by table row.
        Run.Values[size_t(k)][size_t(position)] = double(value);
        const int row = Run.Row_At(position);
        if (row == 0)
            continue;  // the load has no tube there
        const int64_t background = k == 0 ? Fon_fam : Fon_hex;
        // A tube counts as empty only when its reading is at or below the background and the test
        // uses that channel; channels 1 to 3 all compare against the HEX background.
        const bool empty = value <= background && Channel_In_Use(k, row);
        Run.Set_Empty(row, k, empty);
        if (empty)
            Signals.Send_N_Command = true;
        // Channel k is shown in table column 3 + k.
        Table->Set_Cell(3 + k, row, Center_In_Table(QString::number(value), 3 + k));
    }
    Count_Step();
}

// The operator went on past an unanswered "M": the step passes as if an
// empty reading had come, so that later readings still land on their tubes;
// its cells stay empty.
void TMeasure_Form::Skip_Measurement()
{
    if (Run.Begin_Step())
        Signals.Send_N_Command = false;
    Count_Step();
}

// Percentages are taken before End_Step moves Step_Num on, and All_Measured is read after it, so
// the last step is included.
void TMeasure_Form::Count_Step()
{
    Table->viewport()->update();
    const Run_Percentages percent = Run.Percentages();
    Progress_cycle->setValue(percent.cycle);
    Progress_protocol->setValue(percent.protocol);
    // The W command carries the protocol percentage as its first parameter and the load percentage
    // as its second.
    Signals.Cmd_W_Param2.set(QString::number(percent.load));
    Signals.Cmd_W_Param1.set(QString::number(percent.protocol));
    Run.End_Step();
    Refill_Chart(is_four_channel(Signals.Meas_Device_Version.get()) ? 4 : 2, Load_Tubes);
    Signals.All_Measured = Run.All_Measured();
}

// A pending Ok press is consumed and counts as one key press. Otherwise a reply containing '1' is
// a press, and it finishes the run only once every tube is measured.
void TMeasure_Form::Answer_Key(const QString& reply)
{
    Run.Last_Reply_K = true;
    if (Signals.Ok_Pressed.exchange(false)) {
        Signals.Key_Pressed = true;
        return;
    }
    const bool pressed = reply.contains(u'1');
    Signals.Key_Pressed = pressed;
    if (pressed && Signals.All_Measured)
        Ok_ButtonClick();
}

void TMeasure_Form::Answer_Cover(const QString& reply)
{
    Signals.Cover_Open = reply.contains(u'1');
    // The warning appears only while the worker waits for the key; answering Yes clears Cover_Open
    // so that the run goes on.
    if (!Signals.Wait_Key || !Signals.Cover_Open)
        return;
    const bool russian = Language == 0;
    const int answer = Application_MessageBox(
        russian ? "Внимание! Необходимо закрыть крышку прибора!\r\nВ противном случае, возможны недостоверные "
                  "результаты...\r\nПродолжить выполнение детекции?"
                : "Attention! Necessary to close cover of the instrument!\r\nPossible invalid results... Continue?",
        russian ? "Внимание!" : "Attention!", MB_YESNO | MB_ICONWARNING);
    if (answer == IDYES)
        Signals.Cover_Open = false;  // the run goes on with the cover open
}

void TMeasure_Form::Answer_Tubes()
{
    Ok_Button->setEnabled(true);
    Ok_Button->setFocus();
    Cancel_Button->setEnabled(true);
    // The scroll bar counts from 0 and table rows from 1, so the load's first row ends up on top.
    const int top = load_top_row(Run.Total_Tubes(), Run.Load_Index, Visible_Rows());
    Table->verticalScrollBar()->setValue(top - 1);
}

void TMeasure_Form::Answer_Progress()
{
    // While the worker is busy, the attention blink stops, the wait timer runs and all three
    // buttons are disabled until a later reply enables them.
    Timer_att->stop();
    Attention->hide();
    start(Timer_Wait);
    Set_Message("Ждите...", "Wait...", clBlack);
    Set_Panel_Color(clSilver);
    Back_Button->setEnabled(false);
    Ok_Button->setEnabled(false);
    Cancel_Button->setEnabled(false);
}

void TMeasure_Form::Answer_Identity(const QString& reply)
{
    // For an unknown model the rest of this handler still runs, so the load prompt is set even
    // though the dialog is closing.
    const auto model = model_in_reply(reply);
    if (!model) {
        Show_In_Language({"Требуйте обновленной версии программы", "Версия прибора", MB_OK | MB_ICONERROR},
                         {"Require updated versions of the program", Dlg_Type::Error, mbOK});
        done(QDialog::Rejected);  // takes effect when this handler has returned
    } else {
        Positioning_Mode = model->positioning_mode;
        if (!model->version.isEmpty())
            Signals.Meas_Device_Version.set(model->version);
        // The serial is taken from this reply only for versions 3.2 and 3.3, and only when the
        // reply holds one.
        if (model->version == u"3.2" || model->version == u"3.3") {
            const QString serial = serial_in_identity_reply(reply);
            if (!serial.isEmpty())
                Protocol_Info = serial;
        }
    }

    const Load_Rows rows = load_rows(Run.Load_Index, Run.Total_Tubes());
    Show_Load_Prompt(rows.first, rows.last);
    Run.Detection_Finished = false;
    if (Run.Load_Index != 0)
        Back_Button->setEnabled(true);
    Progress_cycle->setValue(0);
}

void TMeasure_Form::Answer_Parameters(const QString& reply)
{
    const Parameters_Form form = parameters_form(Signals.Meas_Device_Version.get());
    // Versions without a parameters form leave Run.Device and Protocol_Info unchanged.
    if (form == Parameters_Form::None)
        return;
    read_parameters(reply, form, Run.Device);
    Protocol_Info = Run.Device.serial;
}

void TMeasure_Form::Answer_Reference(const QString& reply)
{
    // A status of 1 after the echoed B means the reference switch was found.
    if (read_number(without_echo(reply, u'B'), 0) == 1) {
        Signals.Repeat_Positioning = false;
        return;
    }
    const int answer = Show_In_Language(
        {"Не обнаружен концевик! Необходимо повторить позиционирование.", "Ошибка в приборе", MB_YESNO | MB_ICONERROR},
        {"Is not discovered positioner! Necessary to repeat positioning.", Dlg_Type::Error, mbYes | mbNo});
    if (answer == IDYES)
        Signals.Repeat_Positioning = true;
    else
        done(QDialog::Rejected);
}

void TMeasure_Form::Answer_Move(const QString& command, const QString& reply)
{
    // In positioning mode 1 the reply to S 133 is ignored, and Position_Check_Ok keeps its value.
    if (Positioning_Mode == 1 && command == u"S 133\r")
        return;
    Signals.Position_Check_Ok = read_position_status(reply) == 1;
}

void TMeasure_Form::Answer_Cover_Signal()
{
    start(Timer_att);
    Set_Message("Открыта крышка!", "Cover open!", clRed);
}

void TMeasure_Form::Answer_End_Of_Load()
{
    if (!Signals.Position_Check_Ok)
        Show_In_Language({"Рекомендуем повторить последний цикл детекции.", "Ошибка в приборе", MB_OK | MB_ICONWARNING},
                         {"We recommend to repeat last detection cycle", Dlg_Type::Warning, mbOK});
    Timer_Wait->stop();
    Message->show();
    Set_Panel_Color(clWhite);

    // Each background range that overlaps the finished load is copied from the FAM and HEX
    // columns. A take with clear starts a new list, and one without clear extends the list begun
    // in the previous load.
    for (const Background_Take& take : background_takes(Prot, Test_Count, Run.Load_Index, Run.Total_Tubes()))
        Take_Background(take);

    if (!Signals.Send_N_Command)
        return;
    // A missing tube is a row of the finished load whose used channels all read empty; its
    // position within the load becomes the N command's parameter.
    const auto missing = Run.Missing_Tube([this](int channel, int row) { return Channel_In_Use(channel, row); });
    if (!missing) {
        Signals.Send_N_Command = false;  // no "N" for this load
        return;
    }
    Signals.Cmd_N_Param.set(QString::number(*missing));
    start(Timer_att);
    Ok_Button->setEnabled(true);
    Ok_Button->setFocus();
    Set_Message("Возможно отсутствуют пробирки!", "Tubes are probably absent!", clRed);
}

void TMeasure_Form::Take_Background(const Background_Take& take)
{
    if (take.clear) {
        List_Fam_fon.clear();
        List_Hex_fon.clear();
    }
    for (int row = take.first_row; row <= take.last_row; ++row) {
        List_Fam_fon << Table->Cells(3, row).trimmed();
        List_Hex_fon << Table->Cells(4, row).trimmed();
    }
    Check_Background_Tubes();
}

void TMeasure_Form::Answer_End_Of_Cycle()
{
    Timer_att->stop();
    Attention->hide();
    Ok_Button->setEnabled(false);
    Cancel_Button->setEnabled(true);
    Set_Message("Проведен цикл детекции.\r\nИзвлеките пробирки!", "Detection cycle  completed.\r\nTake the tubes out!",
                clBlack);
}

void TMeasure_Form::Answer_Last()
{
    // Ok and Back are both enabled so that the operator can close the run or repeat a load.
    Message->setText(Language == 0 ? "Детекция закончена!" : "Detection completed!");
    Run.Detection_Finished = true;
    Ok_Button->setEnabled(true);
    Ok_Button->setFocus();
    Back_Button->setEnabled(true);
}

void TMeasure_Form::Answer_Protocol()
{
    Ok_Button->setEnabled(true);
    Cancel_Button->setEnabled(true);
    Ok_Button->setFocus();
}

void TMeasure_Form::Show_Load_Prompt(int first_row, int last_row)
{
    const QString first = Table->Cells(Tube_Column, first_row).trimmed();
    const QString last = Table->Cells(Tube_Column, last_row).trimmed();
    Message->setText(Language == 0 ? "Установите пробирки с " + first + "  по " + last
                                   : "Install tubes from " + first + "  to " + last);
    // The T command gets the short forms of the first and last tube labels.
    Signals.Cmd_T_Param.set(t_argument(first) + u' ' + t_argument(last));
}

void TMeasure_Form::Set_Message(const QString& russian, const QString& english, TColor font_color)
{
    QPalette palette = Message->palette();
    palette.setColor(QPalette::WindowText, to_qcolor(font_color));
    Message->setPalette(palette);
    Message->setText(Language == 0 ? russian : english);
}

void TMeasure_Form::Set_Panel_Color(TColor color)
{
    set_background(Dialog, color);
    set_background(Message, color);
}
