/*
 * Runs the device test. Run_Device_Test searches for the instrument and, if it is found, shows
 * TForm_Testing modally. Timer_start's handler reopens the shared serial control on Com_Port and
 * resumes the TTesting worker. The worker runs Run_Test and hands progress steps and boxes to the
 * window through Synchronize. It then starts Timer_CloseForm and parks itself. FormClose, reached
 * from done and the destructor, stops the worker before the port is closed.
 */
#include "service/testing_form.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/widgets/form_events.h"
#include "platform/widgets/message_boxes.h"
#include "platform/threads/steady_sleep.h"
#include "run/instrument_exchange.h"
#include "run/instrument_protocol.h"
#include "run/search_device.h"
#include "run/search_window.h"

#include <QApplication>

using namespace std::chrono_literals;

namespace {

const QString Testing_Caption_Ru = "Тестирование прибора...";
const QString Testing_Caption_En = "Testing the device...";

void device_not_found_box()
{
    if (Language == 0)
        Application_MessageBox("Внимание! Прибор не найден!", "Поиск прибора!", MB_OK | MB_ICONWARNING);
    else
        Application_MessageBox("Attention! The Device is not found!", "Searching devices!", MB_OK | MB_ICONWARNING);
}

// Called from the user-interface thread and, through Synchronize, from the worker; Language 0
// picks the Russian text.
void testing_box(const QString& russian, const QString& english)
{
    if (Language == 0)
        Application_MessageBox(russian, Testing_Caption_Ru, MB_OK | MB_ICONWARNING);
    else
        Application_MessageBox(english, Testing_Caption_En, MB_OK | MB_ICONWARNING);
}

// Text and button flags follow the verdict and language; the caption is the same in both.
void show_verdict(Test_Verdict verdict)
{
    const Verdict_Box box = verdict_box(verdict, Language);
    Application_MessageBox(box.text, Test_Verdict_Caption, box.flags);
}

} // namespace

TTesting::TTesting(TForm_Testing& form)
    : Form(form), Test_Comm(form.Testing_Comm), Scaling{Coef_fam, Offset_Fam, Coef_hex, Offset_Hex}
{
}

// Terminate asks the loop and the worker's sleeps to end, and WaitFor blocks, so the thread has
// stopped before the window and port it refers to go away.
TTesting::~TTesting()
{
    Terminate();
    WaitFor();
}

void TTesting::Test_Progress_Step()
{
    // Synchronize runs the step in the user-interface thread, so the progress bar is touched only
    // there.
    Synchronize([this] { Form.Test_Progress_Step(); });
}

void TTesting::Test_Command()
{
    const Exchange_Timing& timing =
        Test_Cmd.contains("G1") ? exchange_timing::Device_Test_Self_Test : exchange_timing::Device_Test;
    // Each poll interval moves the bar and sleeps; Sleep turns false once the worker is asked to
    // stop.
    const Poll_Sleep poll = [this](std::chrono::milliseconds interval) {
        Test_Progress_Step();
        return Sleep(int(interval.count()));
    };
    try {
        const Exchange_Result result = exchange(Test_Comm, Test_Cmd, timing, poll);
        Test_Timeout = result.timed_out ? 1 : 0;
        // A timed-out reply is kept as it came; an answered one loses the echo that starts with
        // the command's first character.
        Test_Reply = result.timed_out ? result.reply : without_echo(result.reply, Test_Cmd[0]);
    } catch (const Comm_Error&) {
        // The port is gone; it has closed itself.
        Test_Timeout = 1;
        Test_Reply.clear();
    }
}

bool TTesting::Send(const QString& command)
{
    Test_Cmd = command;
    Test_Command();
    return Test_Timeout == 0;
}

std::optional<Test_Verdict> TTesting::Run_Test()
{
    // A silent instrument ends the test at once: going on would only add
    // time-outs and end in a verdict on readings that never came.
    const auto unanswered = [this]() -> std::optional<Test_Verdict> {
        // A stop request gives no verdict, so a closed window shows no box.
        if (Terminated())
            return std::nullopt;
        return Test_Verdict::No_Reply;
    };

    if (!Send(command_text("v")))
        return unanswered();
    const auto references = reference_values(Test_Reply);

    // The cover is asked about at most three times, with a box and a 1.5 s pause after each open
    // reply; after the third the test goes on.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Send(command_text("C")))
            return unanswered();
        if (cover_closed(Test_Reply))
            break;
        Synchronize([] { testing_box("Закройте крышку прибора!", "Close the device!"); });
        if (!Sleep(1500))
            return std::nullopt;
    }

    if (!Send(command_text("S", {"10"})))
        return unanswered();
    Test_Progress_Step();
    if (!Sleep(100))
        return std::nullopt;
    if (!Send(command_text("B")))
        return unanswered();
    Test_Progress_Step();
    if (!Sleep(150))
        return std::nullopt;

    // values is [channel][position]. Each position's "M" reading is scaled and stored, then "S" is
    // sent with that position's Step_Table entry. Each position adds two progress steps.
    Test_Values values{};
    for (int i = 0; i < Test_Positions; ++i) {
        if (!Send(command_text("M")))
            return unanswered();
        const auto amplitudes = scaled_amplitudes(read_measurement(Test_Reply), Scaling);
        for (int k = 0; k < Test_Channels; ++k)
            values[size_t(k)][size_t(i)] = amplitudes[size_t(k)];
        Test_Progress_Step();
        if (!Send(command_text("S", {QString::number(Step_Table[size_t(i)])})))
            return unanswered();
        if (!Sleep(100))
            return std::nullopt;
        Test_Progress_Step();
    }
    const bool dirty = dirty_channel(values, references) >= 0;

    // The first silence stops the chain; the verdict reads the first number of the last ("G")
    // reply.
    if (!Send(command_text("G1")) || !Send(command_text("G2")) || !Send(command_text("G")))
        return unanswered();
    return test_verdict(read_number(Test_Reply, 0), dirty);
}

void TTesting::Execute()
{
    while (!Terminated()) {
        if (const std::optional<Test_Verdict> verdict = Run_Test())
            Synchronize([v = *verdict] { show_verdict(v); });
        Synchronize([this] { Form.Timer_CloseForm->start(); });
        // Terminated is checked again, so a stop asked for during the run does not park the
        // worker.
        if (!Terminated())
            Suspend();
    }
}

TForm_Testing::TForm_Testing(QWidget* owner)
    : QDialog(owner), Testing_Comm(MSComm)
{
    Setup_Design(this);
    Testing_Thread = std::make_unique<TTesting>(*this);
    connect(Timer_start, &QTimer::timeout, this, &TForm_Testing::Timer_startTimer);
    connect(Timer_CloseForm, &QTimer::timeout, this, &TForm_Testing::Timer_CloseFormTimer);
    new Once_Events(this, [this] { FormActivate(); }, {});
}

TForm_Testing::~TForm_Testing()
{
    FormClose();
}

void TForm_Testing::FormActivate()
{
    if (Language == 0) {
        Label1->setText("Ждите!  Идёт тестирование прибора!");
    } else {
        Label1->setText(" Wait!   Testing the device!");
        setWindowTitle(Testing_Caption_En);
    }
    Timer_start->start();
}

void TForm_Testing::Timer_startTimer()
{
    // Stopped first, so it runs once; the zeroed bar is repainted before the blocking one-second
    // sleep.
    Timer_start->stop();
    ProgressBar->setValue(0);
    repaint();
    sleep_steady(1000ms);
    testing_box("Внимание! Перед тестированием прибора необходимо удалить все пробирки!",
                "Attention! Before testing the device necessary to remove all tubes!");
    // The warning box is modal, and the window may have closed while it was up.
    if (Closed)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Wait_Cursor = true;
    try {
        Testing_Comm.Set_PortOpen(false);
        Testing_Comm.Set_CommPort(Com_Port);
        Testing_Comm.Set_PortOpen(true);
        // Drops stale bytes so the first reply starts clean.
        flush_input(Testing_Comm);
    } catch (const Comm_Error&) {
        // The instrument went away since the search.
        QApplication::restoreOverrideCursor();
        Wait_Cursor = false;
        Testing_Comm.Set_PortOpen(false);
        device_not_found_box();
        close();
        return;
    }
    if (Testing_Thread->Suspended())
        Testing_Thread->Resume();
}

void TForm_Testing::Timer_CloseFormTimer()
{
    // Waits until the worker has parked after its run, or ended, before closing.
    if (Testing_Thread && (Testing_Thread->Suspended() || Testing_Thread->Finished())) {
        Timer_CloseForm->stop();
        close();
    }
}

void TForm_Testing::FormClose()
{
    if (Closed)
        return;
    Closed = true;
    Timer_start->stop();
    Timer_CloseForm->stop();
    // Asked to stop, the worker's waits end at once; hand-overs it already
    // started are served meanwhile.
    Testing_Thread.reset();
    Testing_Comm.Set_PortOpen(false);
    if (Wait_Cursor)
        QApplication::restoreOverrideCursor();
    Wait_Cursor = false;
}

void TForm_Testing::Test_Progress_Step()
{
    ProgressBar->setValue(next_progress(ProgressBar->value(), ProgressBar->maximum()));
    ProgressBar->repaint();
    repaint();
}

void TForm_Testing::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void Run_Device_Test()
{
    Show_Search_Window();
    int port = -1;
    bool self_test = false;
    Device_Found = Search_Device(port, self_test) ? 1 : 0;
    Hide_Search_Window();
    Main_Form->TestEnableExit();
    // Com_Port keeps the found port, or -1 when the search fails.
    Com_Port = Device_Found ? port : -1;
    if (!Device_Found) {
        device_not_found_box();
        return;
    }
    TForm_Testing form(Main_Form);
    // Form_Testing points at the stack window only while it is shown.
    Form_Testing = &form;
    Show_Modal(form);
    Form_Testing = nullptr;
}
