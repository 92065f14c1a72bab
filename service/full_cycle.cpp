/*
 * Runs the service console's instrument work on a worker thread that loops, each pass picking one
 * mode from Inputs.Cycle_Mode: a measuring cycle, continuous measurement, positioner search or the
 * scan around the positioner. Every command goes through Exchange, which sends it on the console's
 * port and passes the reply to the user-interface thread through Hand_Over, where it is shown and
 * processed. Start, Stop and Wait_For_Start share start_mutex_ and start_wake_, and a mode that
 * finishes waits there until the console asks for another pass or stops. Link_Error and Terminated
 * together make Failed, which cuts passes short. The threshold check runs as repeated measuring
 * cycles, with Reference_Index choosing whether Cycle_Finished stores blank or reference readings.
 */
#include "service/full_cycle.h"

#include "app/main_globals.h"
#include "platform/text/c_scan.h"
#include "platform/widgets/message_boxes.h"
#include "run/instrument_protocol.h"
#include "service/check_form.h"
#include "service/console_chart.h"
#include "service/console_exchange.h"
#include "service/console_form.h"
#include "service/console_replies.h"

#include <QRandomGenerator>

#include <chrono>

namespace {

const QString No_Answer_Text = "Прибор не отвечает на команду!";
const QString No_Answer_Caption = "Ошибка связи";

QString step_command(int64_t steps)
{
    return command_text("S", {QString::number(steps)});
}

// "S -n": n steps back.
QString back_command(int64_t steps)
{
    return "S -" + QString::number(steps) + "\r";
}

// Reads the edit's text with "%d". A text with no number leaves 0, and a negative count is raised
// to 0, so "abc" and "-3" both give no steps.
int64_t steps_in(const Shared_Text& edit)
{
    int32_t steps = 0;
    scan_int(edit.get(), steps);
    return std::max(steps, 0);
}

} // namespace

Full_cycle::Full_cycle(TForm1& console) : console_(console) {}

// Stop wakes a worker parked in Wait_For_Start, so WaitFor does not wait on a thread asleep on the
// condition variable.
Full_cycle::~Full_cycle()
{
    Stop();
    WaitFor();
}

// The flag is set under the lock before the notify, so the waiting predicate sees it. idle_ is
// cleared here so Idle() reports busy at once, before the worker wakes.
void Full_cycle::Start()
{
    {
        std::lock_guard lock(start_mutex_);
        start_requested_ = true;
        idle_ = false;
    }
    start_wake_.notify_all();
    Resume();
}

// Terminate comes first so that loops checking Terminated stop. stopping_ is never cleared, so
// after a Stop every later Wait_For_Start returns false at once.
void Full_cycle::Stop()
{
    Terminate();
    {
        std::lock_guard lock(start_mutex_);
        stopping_ = true;
    }
    start_wake_.notify_all();
}

bool Full_cycle::Idle() const
{
    std::lock_guard lock(start_mutex_);
    return idle_;
}

// idle_ turns true only when no start is pending. The predicate also covers a start that arrived
// before this wait; that start is consumed without sleeping.
bool Full_cycle::Wait_For_Start()
{
    std::unique_lock lock(start_mutex_);
    if (!start_requested_)
        idle_ = true;
    start_wake_.wait(lock, [this] { return start_requested_ || stopping_; });
    start_requested_ = false;
    idle_ = false;
    // False means a stop woke the worker. Callers ignore it, and Execute's loop ends through
    // Terminated.
    return !stopping_;
}

bool Full_cycle::Hand_Over(const std::function<void()>& call)
{
    // The call runs in the user-interface thread through Synchronize while a
    // TForm1::Hand_Over_Scope is alive. The result is Synchronize's, and Around_Positioner uses it
    // to decide whether to scan.
    return Synchronize([this, call] {
        const TForm1::Hand_Over_Scope running(console_);
        call();
    });
}

bool Full_cycle::Failed() const
{
    return Link_Error || Terminated();
}

void Full_cycle::Execute()
{
    repeat_cycle_ = false;
    while (!Terminated()) {
        {
            // The starts that came before this pass are served by it.
            std::lock_guard lock(start_mutex_);
            start_requested_ = false;
        }
        // Each pass starts with the link counted good, so a failure from an earlier pass does not
        // make Failed() true at once.
        Link_Error = 0;
        // The version is asked for only while none is known. Because no_answer is set, a silent
        // port here is reopened or reported.
        if (Device_Version.get().trimmed().isEmpty())
            Exchange(command_text("V"), true);
        switch (console_.Inputs.Cycle_Mode) {
        case 0:
            Measuring_Cycle();
            break;
        case 1:
            Continuous_Measurement();
            break;
        case 2:
            Positioner_Search();
            break;
        case 3:
            Around_Positioner();
            break;
        default:
            Wait_For_Start();
            break;
        }
    }
}

// answer starts as the previous reply. Waits inside Send_Command and Reopen_Port go through the
// thread's own Sleep. A reply is shown only when one came, and a missing one is pursued only with
// no_answer and while the thread runs.
bool Full_cycle::Exchange(const QString& command, bool no_answer)
{
    QString answer = last_answer_;
    const auto sleep = [this](std::chrono::milliseconds poll) { return Sleep(int(poll.count())); };
    const bool answered = Send_Command(console_.Comm, command, answer, sleep);
    if (answered) {
        Hand_Over([this, command, answer] { Cycle_Show_Answer(command, answer); });
    } else if (no_answer && !Terminated()) {
        // The port may have dropped with a USB-serial link: wait for it to
        // come back and open it again; only a port that stays away stops.
        if (Sleep(100) && !Reopen_Port(console_.Comm, sleep, sleep) && !Terminated())
            Hand_Over([this] { Cycle_No_Answer(); });
    }
    last_answer_ = answer;
    return answered;
}

void Full_cycle::Measuring_Cycle()
{
    // Cleared for each cycle, so at most one no-answer message is shown for it, whether it comes
    // from Cycle_No_Answer or from Cycle_Finished.
    failure_reported_ = false;
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        Exchange(command_text("V"), true);
        const QString version = Device_Version.get();
        // Only these four versions also get the "v" exchange.
        if (version == "3.3" || version == "4.4" || version == "3.5" || version == "3.4")
            Exchange(command_text("v"));
        // The carousel moves zero steps first. Only when that reply holds a '1' does it move 10
        // steps before "B".
        if (Exchange(step_command(0)) && last_answer_.contains(u'1'))
            Exchange(step_command(10));
        Exchange(command_text("B"));
        Sleep(150);
        const int64_t offset = console_.Inputs.Cycle_Step;
        Exchange(step_command(offset));
        Sleep(150);

        // The count is kept within the chart's positions. A count of 0 skips the loop, so the
        // division below never runs with a zero divisor.
        const int count = std::min<int>(console_.Inputs.Cycle_Count, Chart_Positions);
        for (int i = 0; i < count && !Failed(); ++i) {
            // In positioning mode 0 each move is an even share of a turn, truncated: a divider of
            // 1000 over 12 positions gives 83 steps each, 996 in all. Other modes take each step
            // from Step_Table.
            const int64_t step = Positioning_Mode == 0 ? console_.Inputs.Cycle_Divider / count : Step_Table[size_t(i)];
            Exchange(command_text("M"));
            Exchange(step_command(step));
            Sleep(100);
        }
        // Undoes the start offset with the same number of steps in the opposite direction.
        Exchange(step_command(-offset));
        Exchange(command_text("F"));
        // Whole seconds from the cycle's first exchange, the version queries included.
        Cycle_Seconds = int32_t(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
        // A stop in mid-cycle skips everything after this point, the wait included, and Execute
        // then leaves its loop.
        if (Terminated())
            return;

        Hand_Over([this] { Cycle_Finished(); });
        Hand_Over([this] {
            // A cycle measured again runs with the commands locked, as the first did.
            console_.Control->setEnabled(!repeat_cycle_);
            console_.Query_Device_Info();
        });
        if (Terminated())
            return;
        // exchange(false) reads the request and clears it in one step, so one Cancel in
        // Cycle_Finished gives one more cycle.
        if (repeat_cycle_.exchange(false))
            continue;
        if (console_.Inputs.Test_Down) {
            // A check whose measurement failed has nothing to report.
            if (Link_Error) {
                Hand_Over([this] { console_.Test_Button->setChecked(false); });
                break;
            }
            Hand_Over([this] { Cycle_Reference_Prompt(); });
            if (Terminated())
                return;
            // A non-zero index means reference tubes were confirmed for channel Reference_Index,
            // so the cycle is measured again. 0 means the prompts ran past the last channel, and
            // the values are evaluated.
            if (Reference_Index != 0)
                continue;
            Hand_Over([this] { Cycle_Store_Values(); });
        }
        break;
    }
    // Cleared only after every repeat and every reference measurement of this cycle.
    console_.Inputs.Measuring = false;
    // A cycle that failed does not start the next one by itself.
    if (!Link_Error)
        Hand_Over([this] { console_.Timer_stsCycle->start(); });
    Wait_For_Start();
}

void Full_cycle::Continuous_Measurement()
{
    Exchange(command_text("M"), true);
    // Positions_Released looks at all three toggles, so the pass repeats while any of them is
    // down, not only this mode's toggle.
    if (console_.Inputs.Positions_Released() && !Terminated())
        Wait_For_Start();
}

// Each pass moves the edit's number of steps back and then sends "B", and Execute repeats passes
// until the toggles are released.
void Full_cycle::Positioner_Search()
{
    // The rest of a pass is left out once an exchange failed for good.
    if (Sleep(400))
        Exchange(back_command(steps_in(console_.Inputs.Search_Steps)), true);
    if (!Failed() && Sleep(400))
        Exchange(command_text("B"), true);
    if (console_.Inputs.Positions_Released() && !Terminated())
        Wait_For_Start();
}

void Full_cycle::Around_Positioner()
{
    // go sends nothing once Failed() is true, and it reports whether the link is still good after
    // its exchange, so a chain of go calls stops at the first failure.
    const auto go = [this](const QString& command) {
        if (Failed())
            return false;
        Exchange(command, true);
        return !Failed();
    };
    const int64_t n = steps_in(console_.Inputs.Step_Steps);
    bool ok = true;
    if (console_.Inputs.Cycle_Flag) {
        // On the first pass only: a random move of 0 to 49 steps, "B", a pause, then n steps back
        // to where the scan starts.
        ok = go(step_command(QRandomGenerator::global()->bounded(50))) && go(command_text("B")) && Sleep(250)
             && go(back_command(n));
        // Cleared whether or not the first pass got through.
        console_.Inputs.Cycle_Flag = false;
    }
    if (ok && Hand_Over([] { Bar_Index[0] = Chart_Positions; })) {
        // From n steps before the positioner to n steps after it; releasing
        // the toggle ends the scan early, and the way back is the way taken.
        int64_t taken = 0;
        // With n = 2 the loop takes 5 readings, at -2 to +2 around the positioner, and ends at +3.
        // Going back 5 steps returns to -2, where the next pass starts.
        for (; taken < 2 * n + 1 && console_.Inputs.Step_Down; ++taken)
            if (!Sleep(250) || !go(command_text("M")) || !go(step_command(1))) {
                ok = false;
                break;
            }
        // After a broken scan no way back is sent.
        if (ok && taken > 0)
            go(back_command(taken));
    }
    if (console_.Inputs.Positions_Released() && !Terminated())
        Wait_For_Start();
}

// User-interface side.

void Full_cycle::Cycle_Show_Answer(const QString& command, const QString& answer)
{
    // Replies that arrive after the link failed are neither shown nor processed.
    if (Link_Error)
        return;
    if (command.startsWith(u'S')) {
        // For a move, the step count read from its reply replaces the shown value. A reply without
        // one leaves the field as it was.
        const QString steps = steps_in_move_reply(answer);
        if (!steps.isEmpty())
            console_.Step_Value->setText(steps);
    }
    Process_Answer(command, answer);
    // When Link_Error is set after this reply was processed, the running mode's toggle is
    // released.
    if (Link_Error)
        Release_Mode_Toggle();
}

void Full_cycle::Release_Mode_Toggle()
{
    switch (console_.Inputs.Cycle_Mode) {
    case 0: console_.Cycle_->setChecked(false); break;
    case 1: console_.Continue_cmd->setChecked(false); break;
    case 2: console_.Search_Position->setChecked(false); break;
    case 3: console_.Step_Position->setChecked(false); break;
    default: break;
    }
}

void Full_cycle::Cycle_No_Answer()
{
    Release_Mode_Toggle();
    console_.Control->setEnabled(true);
    // Marks the failure as told, so Cycle_Finished does not show the same message again.
    failure_reported_ = true;
    Application_MessageBox(No_Answer_Text, No_Answer_Caption, MB_OK | MB_ICONERROR);
}

void Full_cycle::Cycle_Finished()
{
    console_.Cycle_->setChecked(false);
    console_.Control->setEnabled(true);
    // Read before any of the boxes below, so the copy at the end follows the check state as it was
    // at the cycle's end.
    const bool checking = console_.Test_Button->isChecked();
    if (Link_Error) {
        // The cycle broke off: said once, and nothing of it is evaluated.
        if (!failure_reported_.exchange(true))
            Application_MessageBox(No_Answer_Text, No_Answer_Caption, MB_OK | MB_ICONERROR);
        return;
    }
    // Cancel asks for the cycle again. Measuring_Cycle then repeats it, and Control stays disabled
    // meanwhile.
    if (checking) {
        const int answer = Application_MessageBox(
            "Цикл измерения завершён и Вы можете перейти к следующему шагу тестирования!\r\n"
            "В противном случае Вы можете повторить цикл измерения...",
            QString(), MB_OKCANCEL | MB_ICONINFORMATION);
        repeat_cycle_ = answer == IDCANCEL;
        console_.Control->setEnabled(!repeat_cycle_);
    } else if (!console_.sts_cycle->isChecked()) {
        ShowMessage(Language == 0 ? "Цикл измерения завершён!" : "Cycle of the measurement completed!");
    }

    const QString version = Device_Version.get();
    Bar_Table bars = console_.Chart1->Bars();
    // Cross-talk is corrected only for versions that evaluate the chart and only when the chart
    // has bars. The corrected bars are written back and are also used by the copy below.
    if (evaluates_chart(version) && console_.Chart1->Has_Bars()) {
        correct_cross_talk(bars, version, Console_Device_Params, Console_Dark_Values);
        console_.Chart1->Set_Bars(bars);
    }
    if (checking) {
        const int reference = Reference_Index;
        // With index 0, all four rows of Cycle_Values take the blank tubes' bars. Otherwise only
        // row Reference_Index - 1 of Check_Values is written, so index 2 fills Hex alone. Column 0
        // of the bars is skipped: position i takes column i + 1.
        for (size_t k = 0; k < 4; ++k) {
            if (reference != 0 && k != size_t(reference - 1))
                continue;
            Position_Values& row = reference == 0 ? Cycle_Values[k] : Check_Values[k];
            for (size_t i = 0; i < Chart_Positions; ++i)
                row[i] = bars[k][i + 1];
        }
    }
}

void Full_cycle::Cycle_Reference_Prompt()
{
    const QString version = Device_Version.get();
    const int count = reference_channels(version);
    Reference_Concentration = reference_concentration(version);
    // Moves to the next channel and asks for its reference tubes. OK returns with Reference_Index
    // on that channel and the commands locked for its cycle; Cancel goes on to the following
    // channel. With a count of 4 and index 0, OK at the first prompt leaves index 1, and the next
    // call starts from 2.
    for (++Reference_Index; Reference_Index <= count; ++Reference_Index) {
        const QString name = console_.Channel_Name->itemText(Reference_Index - 1);
        const int answer = Application_MessageBox(
            "Установите в прибор пробирки с эталонным раствором (" + concentration_text(Reference_Concentration)
                + " пкмоль/мкл)\r\nкрасителя " + name + ",  закройте крышку и проведите цикл детекции... ",
            "Порог чувствительности канала " + name, MB_OKCANCEL | MB_ICONINFORMATION);
        if (answer == IDOK) {
            console_.Control->setEnabled(false);
            return;
        }
    }
    // Past the last channel the index is 0, which tells Measuring_Cycle to store the values.
    Reference_Index = 0;
}

void Full_cycle::Cycle_Store_Values()
{
    TForm_Check* check = Form_Check;
    // Without the check window nothing is evaluated or stored.
    if (!check)
        return;
    QLabel* const boxes[] = {check->fam_value, check->hex_value, check->rox_value, check->cy5_value};
    for (size_t c = 0; c < 4; ++c) {
        // Each channel's threshold comes from its blank row, its reference row and the reference
        // concentration.
        const Channel_Threshold found = channel_threshold(Cycle_Values[c], Check_Values[c], Reference_Concentration);
        Check_Threshold[c] = found.threshold;
        boxes[c]->setText(sensitivity_text(found.sensitivity));
    }
    check->FullTime->setText(QString::number(Cycle_Seconds));
    check->FormShow();
    Show_Modal(*check);
    // The check button is released after Show_Modal returns.
    console_.Test_Button->setChecked(false);
}
