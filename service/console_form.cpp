/*
 * Service console dialog. Each command button sends one instrument command through Send_Command
 * and shows the reply through Process_Answer. The measuring cycle runs on the Full_cycle worker,
 * which gets its settings through the atomic Inputs fields mirrored from the controls. FormShow
 * opens the chosen port, and the port is shared with the worker under Lock_Console_Port. Closing
 * sets Link_Error so that the worker's exchanges are refused, joins the worker and then closes the
 * port; done postpones this while a call handed over by the worker is still running.
 */
#include "service/console_form.h"

#include "app/language_message.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/text/c_scan.h"
#include "platform/text/decimal_separator.h"
#include "platform/widgets/form_events.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/status_bar.h"
#include "platform/threads/steady_sleep.h"
#include "platform/widgets/tcolor.h"
#include "run/instrument_protocol.h"
#include "run/next_windows.h"
#include "service/check_form.h"
#include "service/console_chart.h"
#include "service/console_exchange.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpressionValidator>

using namespace std::chrono_literals;

namespace {

constexpr auto Identity_Wait = 200ms;
constexpr auto Port_Change_Settle = 300ms;

// Reads the number after the first three characters: "COM12" gives 12.
int32_t port_number(const QString& name)
{
    int32_t number = 0;
    scan_int(QStringView(name).mid(3), number);
    return number;
}

void accept_only(QLineEdit* edit, const QString& pattern)
{
    // The edit becomes the validator's parent, so the validator is deleted with it. The pattern
    // limits what can be typed.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

// A multiplier as its edit shows it: three decimals in the system's separator.
QString multiplier_shown(const QString& text)
{
    return FloatToStrF(read_multiplier(text), 5, 3);
}

} // namespace

TForm1::TForm1(QWidget* owner) : QDialog(owner)
{
    setObjectName("TForm1");
    Setup_Design(this);
    // Set first, so that Send_Command and Process_Answer called from here on find this console.
    Form1 = this;

    // Clears what a previous console learned, so that no version or parameters carry over to
    // another instrument.
    Device_Version.set(QString());
    Link_Error = 0;  // the last console's stop request ends with it
    Console_Device_Params.fill(3000);
    Console_Dark_Values.fill(0);
    Chart1->Set_Color(0, to_qcolor(Result_Colors[5]));
    Chart1->Set_Color(1, to_qcolor(Result_Colors[6]));
    Memo1->clear();
    Memo1->setReadOnly(true);
    Memo1->setMaximumBlockCount(10000);  // continuous measurement must not grow it without end
    // The worker is created before the controls are connected, so handlers that start it always
    // find it.
    Cycle_Thread = std::make_unique<Full_cycle>(*this);
    // Parented to the console. FormClose deletes it and clears the global pointer.
    Form_Check = new TForm_Check(this);

    Connect_Controls();
    Mirror_Cycle_Inputs();
    FormActivate();
    new Once_Events(this, [this] { FormShow(); }, {});
}

TForm1::~TForm1()
{
    // FormClose runs only once, through closed_, so a close already made by done is not repeated
    // here.
    FormClose();
    // The global is cleared only if it still refers to this console.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::Connect_Controls()
{
    // Button i sends Command_Text(i), so the order of Cmd must match the cases there.
    for (int i = 0; i < int(Cmd.size()); ++i)
        connect(Cmd[size_t(i)], &QToolButton::clicked, this, [this, i] { Cmd_Click(i); });
    connect(SelfTesting, &QToolButton::clicked, this, &TForm1::SelfTestingClick);
    connect(Cycle_, &QToolButton::clicked, this, &TForm1::Cycle_Click);
    for (QToolButton* toggle : {Continue_cmd, Search_Position, Step_Position})
        connect(toggle, &QToolButton::clicked, this, [this, toggle] { Continue_cmdClick(toggle); });
    connect(Test_Button, &QToolButton::clicked, this, &TForm1::Test_ButtonClick);
    connect(Com_port_List, &QComboBox::activated, this, &TForm1::Com_port_ListChange);
    // Lets Return, Enter and Space in the log act as command buttons; see eventFilter.
    Memo1->installEventFilter(this);

    for (QLineEdit* multiplier : {_fam, _hex, _rox, _cy5}) {
        // Allows digits with at most one "." or "," separator. On editingFinished the text is
        // rewritten in the three-decimal form.
        accept_only(multiplier, "[0-9]*[.,]?[0-9]*");
        connect(multiplier, &QLineEdit::returnPressed, this, [this] { Memo1->setFocus(); });
        connect(multiplier, &QLineEdit::editingFinished, this,
                [multiplier] { multiplier->setText(multiplier_shown(multiplier->text())); });
    }
    for (QLineEdit* count : {N_Pump, N_Steps, Offset}) {
        accept_only(count, "[0-9]*");
        // An emptied count becomes "0" so that Cycle_Click reads a number from it.
        connect(count, &QLineEdit::editingFinished, this, [count] {
            if (count->text().trimmed().isEmpty())
                count->setText("0");
        });
    }
    for (QLineEdit* steps : {Edit_SearchPosition, Edit_StepPosition})
        accept_only(steps, "[0-9]*");

    for (int k = 0; k < 4; ++k)
        connect(View[size_t(k)], &QCheckBox::clicked, this, [this, k](bool ticked) {
            Chart1->Set_Visible(k, ticked);
            Memo1->setFocus();
        });
    // A single checkbox sets the marks of all four channels at once.
    connect(Mark_Fam, &QCheckBox::clicked, this, [this](bool ticked) {
        Memo1->setFocus();
        for (int k = 0; k < 4; ++k)
            Chart1->Set_Marks(k, ticked);
    });
    connect(Print_Button, &QPushButton::clicked, this, &TForm1::Print_ButtonClick);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Stop, &QPushButton::clicked, this, &QDialog::close);

    // Single-shot: the identity query runs once per start, and FormShow starts it.
    Timer_InfoDevice->setSingleShot(true);
    connect(Timer_InfoDevice, &QTimer::timeout, this, &TForm1::Query_Device_Info);
    Timer_stsCycle->setSingleShot(true);
    connect(Timer_stsCycle, &QTimer::timeout, this, &TForm1::Timer_stsCycleTimer);
}

void TForm1::Mirror_Cycle_Inputs()
{
    // Each toggle's state is copied into an atomic field, so the cycle worker can read it without
    // touching widgets.
    const std::pair<QToolButton*, std::atomic<bool>*> toggles[] = {
        {Continue_cmd, &Inputs.Continue_Down},
        {Search_Position, &Inputs.Search_Down},
        {Step_Position, &Inputs.Step_Down},
        {Test_Button, &Inputs.Test_Down},
    };
    for (const auto& toggle : toggles) {
        std::atomic<bool>* down = toggle.second;
        connect(toggle.first, &QToolButton::toggled, this, [down](bool checked) { *down = checked; });
    }
    connect(Edit_SearchPosition, &QLineEdit::textChanged, this,
            [this](const QString& text) { Inputs.Search_Steps.set(text); });
    connect(Edit_StepPosition, &QLineEdit::textChanged, this,
            [this](const QString& text) { Inputs.Step_Steps.set(text); });
    // textChanged only reports changes, so the current texts are copied once here.
    Inputs.Search_Steps.set(Edit_SearchPosition->text());
    Inputs.Step_Steps.set(Edit_StepPosition->text());
}

void TForm1::FormShow()
{
    Com_port_List->clear();
    Com_port_List->addItems(Com_List);
    // Without a known port, the first listed port becomes Com_Port. If the list is empty, Com_Port
    // stays as it was.
    if (Com_Port < 0) {
        if (Com_port_List->count() > 0)
            Com_Port = port_number(Com_port_List->itemText(0));
        Com_port_List->setCurrentIndex(0);
    } else {
        // Example: Com_Port 5 with the entries {"COM3","COM5"} selects index 1. When Com_Port is
        // not among the entries, index 0 is selected, but the port opened below is still Com_Port.
        int chosen = 0;
        for (int i = 0; i < Com_port_List->count(); ++i)
            if (port_number(Com_port_List->itemText(i)) == Com_Port) {
                chosen = i;
                break;
            }
        Com_port_List->setCurrentIndex(chosen);
    }

    // A console opened before on a port that failed says nothing of this one.
    Port_Error = 0;
    bool opened = true;
    try {
        auto lock = Lock_Console_Port();
        Comm.Set_PortOpen(false);
        Comm.Set_CommPort(Com_Port);
        Comm.Set_PortOpen(true);
        // The command is only written; no reply is read here.
        Comm.Output(command_text("X"));
    } catch (const Comm_Error&) {
        opened = false;
    }
    if (!opened) {
        Show_In_Language({"Внимание!  Указанный COM порт либо отсутствует, либо занят другим приложением.",
                          "Ошибка связи", MB_OK | MB_ICONWARNING},
                         {"Attention!  Specified COM port is absent or occupied other application.",
                          Dlg_Type::Warning, mbOK});
        // While Port_Error is set, Send_Command and Query_Device_Info refuse to use the port.
        Port_Error = 1;
    }

    for (QLineEdit* multiplier : {_fam, _hex, _rox, _cy5})
        multiplier->setText(multiplier_shown(multiplier->text()));
    Timer_InfoDevice->start();
}

void TForm1::FormActivate()
{
    const bool english = Language != 0;
    setWindowTitle(english ? "Diagnostics " : "Диагностика ");
    // Both tables have 18 entries indexed like Cmd and like Command_Text's cases, so Cmd must not
    // hold more than 18 buttons.
    static const char* const russian[18] = {
        "Версия", "Позиционирование", "Шаг", "Измерения", "Выкл. двигатель", "Кнопка",
        "Крышка", "Протокол N", "с... по...", "%", "Цикл завершен", "Протокол завершен",
        "Крышка открыта", "Температура 1", "Температура 2", "Логотип", "Некорректный рез-т", "Номер прибора"};
    static const char* const english_captions[18] = {
        "Version", "Positioning", "Step", "Measure", "Drive off", "Knob",
        "Cover", "Protocol N", "from... to...", "%", "Cycle completed", "Protocol completed",
        "Cover open", "Temperature 1", "Temperature 2", "Logotype", "Incorrect result", "Number of Devcie"};
    for (size_t i = 0; i < Cmd.size(); ++i)
        Cmd[i]->setText(english ? english_captions[i] : russian[i]);
    Label_Pump->setText(english ? "Number of tubes" : "Кол-во пробирок");
    Label_Steps->setText(english ? "Number of steps" : "Кол-во шагов");
    Label_Offset->setText(english ? "Offset" : "Смещение");
    Mark_Fam->setText(english ? "Show numerical values" : "Показать рез-т");
    Stop->setText(english ? "Exit" : "Выход");
    SelfTesting->setText(english ? "Self-Testing" : "Самотестирование");
    // The labels are resized to fit, because the English texts are longer.
    for (QLabel* label : {Label_Pump, Label_Steps, Label_Offset})
        label->adjustSize();
}

void TForm1::FormClose()
{
    // Runs once; both done and the destructor call it.
    if (closed_)
        return;
    closed_ = true;
    closing_ = true;
    // Set before the worker is stopped, so that any exchange the worker starts meanwhile is
    // refused and it reaches its end sooner.
    Link_Error = 1;  // every exchange of the worker is refused from now on
    Timer_InfoDevice->stop();
    Timer_stsCycle->stop();
    if (Cycle_Thread) {
        Cycle_Thread->Stop();
        // The worker is joined before Form_Check is deleted and the port is closed, so no exchange
        // of the worker is left running on a closed port.
        Cycle_Thread->WaitFor();
        Cycle_Thread.reset();
    }
    delete Form_Check;
    Form_Check = nullptr;
    // Taken after the join, so that no other holder remains to wait for.
    auto lock = Lock_Console_Port();
    Comm.Set_PortOpen(false);
}

void TForm1::done(int result)
{
    // The close is re-queued on each turn of the event loop until hand_overs_ falls to 0.
    // Meanwhile closing_ ends any wait in Button2Click.
    if (hand_overs_ > 0) {
        // Asked from inside a call the worker handed over: stop the worker
        // now and close once that call has returned.
        closing_ = true;
        Link_Error = 1;
        if (Cycle_Thread)
            Cycle_Thread->Stop();
        QMetaObject::invokeMethod(this, [this, result] { done(result); }, Qt::QueuedConnection);
        return;
    }
    FormClose();
    QDialog::done(result);
}

// Commands with parameters take the current texts of their edits. An index outside 0..17 gives an
// empty command, which Process_Answer only logs.
QString TForm1::Command_Text(int button) const
{
    switch (button) {
    case 0: return command_text("V");
    case 1: return command_text("B");
    case 2: return command_text("S", {Step_Value->text()});
    case 3: return command_text("M");
    case 4: return command_text("F");
    case 5: return command_text("K");
    case 6: return command_text("C");
    case 7: return command_text("P", {Begining_Value->text()});
    case 8: return command_text("T", {From_Value->text(), To_Value->text()});
    case 9: return command_text("W", {Percent_Value->text(), Percent_Protocol->text()});
    case 10: return command_text("E");
    case 11: return command_text("L");
    case 12: return command_text("U");
    case 13: return command_text("X");
    case 14: return command_text("Y");
    case 15: return command_text("A");
    case 16: return command_text("N", {UnCorrect_Result->text()});
    case 17: return command_text("v");
    default: return {};
    }
}

void TForm1::Cmd_Click(int button)
{
    // Cleared before each press, so that a failed exchange earlier does not refuse this one.
    Link_Error = 0;
    const QString command = Command_Text(button);
    QString reply;
    if (Send_Command(command, reply))
        Process_Answer(command, reply);
    else
        No_Answer_Message();
}

void TForm1::No_Answer_Message()
{
    if (Language == 0)
        Application_MessageBox("Прибор не отвечает на команду!", "Ошибка связи", MB_OK | MB_ICONERROR);
    else
        Application_MessageBox("Device does not answer commands!", "Error", MB_OK | MB_ICONERROR);
    // Releases the pressed command button, as Process_Answer does after a reply.
    tmp->setChecked(true);
}

void TForm1::SelfTestingClick()
{
    Link_Error = 0;
    Control->setEnabled(false);
    QString reply;
    // The result is not checked: Send_Command counts "G1" as answered unless the port failed.
    // Control stays disabled for the duration of the call.
    Send_Command(command_text("G1"), reply);  // the self-test takes up to a minute
    Control->setEnabled(true);
    // The result of the self-test itself comes from the "G2" reply; the "G" reply that follows is
    // checked like any other command.
    if (Send_Command(command_text("G2"), reply))
        Process_Answer(command_text("G2"), reply);
    if (Send_Command(command_text("G"), reply))
        Process_Answer(command_text("G"), reply);
    else
        No_Answer_Message();
}

void TForm1::Cycle_Click()
{
    for (size_t k = 0; k < View.size(); ++k) {
        View[k]->setChecked(true);
        Chart1->Set_Visible(int(k), true);
    }
    // Mode 0 with Measuring set before Start, so that Continue_cmdClick refuses every toggle while
    // the cycle runs.
    Inputs.Cycle_Mode = 0;
    Link_Error = 0;
    Memo1->setFocus();
    const int count = console_positions(N_Pump->text());
    // The first channel's chart position and the cycle count both come from N_Pump, read through
    // console_positions.
    Bar_Index[0] = count;
    Inputs.Cycle_Count = count;
    int32_t divider = 0, offset = 0;
    // N_Steps becomes the divider and Offset the step; an edit emptied earlier reads as 0.
    scan_int(N_Steps->text(), divider);
    scan_int(Offset->text(), offset);
    Inputs.Cycle_Divider = divider;
    Inputs.Cycle_Step = offset;
    // A new cycle starts a new threshold check's measurements too.
    Reference_Index = 0;
    Cycle_Values = {};
    Check_Values = {};
    Control->setEnabled(false);
    Inputs.Measuring = true;
    Cycle_Thread->Start();
}

void TForm1::Continue_cmdClick(QToolButton* toggle)
{
    // A measuring cycle runs to its end with the commands locked, the
    // threshold check's and the repeated ones too; a refused toggle leaves
    // the running cycle its mode.
    if (Cycle_->isChecked() || Inputs.Measuring) {
        toggle->setChecked(false);
        return;
    }
    // The mode comes from the toggle's "Tag" property; mode 3 also sets Cycle_Flag before the
    // worker starts.
    const int mode = toggle->property("Tag").toInt();
    Inputs.Cycle_Mode = mode;
    // Bar_Index[0] is reset to Chart_Positions on both press and release.
    Bar_Index[0] = Chart_Positions;
    const bool down = toggle->isChecked();
    // A pressed toggle locks the command buttons. A release unlocks them and does not start the
    // worker; the release reaches the worker through the mirrored Inputs field.
    Control->setEnabled(!down);
    if (!down)
        return;  // released: the worker ends the mode after its pass
    if (mode == 3)
        Inputs.Cycle_Flag = true;
    Cycle_Thread->Start();
}

void TForm1::Test_ButtonClick()
{
    const int answer = Application_MessageBox(
        "Установите в прибор пробирки с раствором холостой пробы(дистил.вода),\r\n"
        " закройте крышку и проведите цикл детекции... ",
        "Порог чувствительности канала " + Channel_Name->currentText(), MB_OKCANCEL | MB_ICONINFORMATION);
    // OK runs a full cycle with Test_Button still pressed, which the worker sees through
    // Inputs.Test_Down. Cancel releases the button.
    if (answer == IDOK)
        Cycle_Click();
    else
        Test_Button->setChecked(false);
}

void TForm1::Com_port_ListChange()
{
    // Cleared first, so that a port which opens now lifts the refusal left by an earlier failure.
    Port_Error = 0;
    QString failure;
    try {
        auto lock = Lock_Console_Port();
        Comm.Set_PortOpen(false);
        Comm.Set_CommPort(port_number(Com_port_List->currentText()));
        Comm.Set_PortOpen(true);
    } catch (const Comm_Error& error) {
        failure = QString::fromStdString(error.what());
        Port_Error = 1;
    }
    // The message is picked by the error text. Other failures show no message but still set
    // Port_Error.
    if (failure.contains(Comm_Port_Already_Open))
        Application_MessageBox("Внимание!  Указанный COM порт занят другим приложением.", "Ошибка связи",
                               MB_OK | MB_ICONWARNING);
    else if (failure.contains(Comm_Invalid_Port))
        Application_MessageBox("Внимание!  Указанный COM порт отсутствует.", "Ошибка связи", MB_OK | MB_ICONWARNING);
    Memo1->setFocus();
    // Gives the newly opened port time before the identity query, which returns false at once if
    // Port_Error is set.
    sleep_steady(Port_Change_Settle);
    Query_Device_Info();
}

bool TForm1::Query_Device_Info()
{
    // Status panels 0 and 3 are blanked first, so that an earlier instrument's name and number do
    // not stay on a failure.
    StatusBar->Set_Panel_Text(0, " ");
    StatusBar->Set_Panel_Text(3, " ");
    if (Port_Error)
        return false;
    try {
        // The lock is held across both queries, so that no exchange of the worker comes between
        // them.
        auto lock = Lock_Console_Port();
        const QString identity = ask_and_wait(Comm, command_text("V"), Identity_Wait);
        if (identity.trimmed().isEmpty())
            return false;
        const QString name = instrument_name_in_reply(identity);
        // The serial number is asked for only when the identity reply names an instrument. A reply
        // without a name still returns true.
        if (!name.isEmpty()) {
            StatusBar->Set_Panel_Text(0, name);
            const QString serial =
                serial_in_parameters_reply(ask_and_wait(Comm, command_text("v"), Identity_Wait));
            if (!serial.isEmpty())
                StatusBar->Set_Panel_Text(3, serial);
        }
    } catch (const Comm_Error&) {
        return false;
    }
    return true;
}

void TForm1::Button2Click()
{
    // The window keeps painting while the port is awaited, takes no input,
    // and a close ends the wait.
    const auto wait = [this](std::chrono::milliseconds duration) {
        // Sleeps in slices of at most 10 ms, capped by the time left, so the wait neither
        // overshoots its end nor stops the window from painting. Example: a 250 ms poll takes
        // about 25 slices.
        const auto end = std::chrono::steady_clock::now() + duration;
        while (!closing_ && std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sleep_steady(std::min<std::chrono::milliseconds>(
                10ms, std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())));
        }
        return !closing_;
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result is not used; the cursor is restored however Reopen_Port ends.
    Reopen_Port(Comm, wait);
    QApplication::restoreOverrideCursor();
}

void TForm1::Print_ButtonClick()
{
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    // If the printer cannot be started, nothing is printed and no message is shown.
    if (!painter.begin(&printer))
        return;
    Chart1->render(&painter);
    painter.end();
}

void TForm1::Timer_stsCycleTimer()
{
    // Restarts the cycle only if sts_cycle is ticked when the timer fires.
    if (sts_cycle->isChecked())
        Cycle_Click();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return or Enter clicks Cmd[3] and Space clicks Cmd[2], the "M" and "S" commands.
        QToolButton* button = key == Qt::Key_Return || key == Qt::Key_Enter ? Cmd[3]
                              : key == Qt::Key_Space                     ? Cmd[2]
                                                                         : nullptr;
        if (button) {
            if (Control->isEnabled())
                button->click();
            // The key is consumed even while Control is disabled, so it never reaches the log. The
            // button is clicked only when Control is enabled.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Open_Service_Console()
{
    // The console lives for the duration of this call; when Show_Modal returns, its destructor
    // runs FormClose unless done already did.
    TForm1 console(Main_Form);
    Show_Modal(console);
}
