/*
 * Runs the detection worker's command sequence. After "X" it repeats an identity query and then
 * loads of twelve tubes until terminated. Each load goes through a key wait, a cover check,
 * carousel positioning, twelve measure-and-step moves and unloading, and after the last load comes
 * "L". Every command goes through Send_Meas_Command, which does nothing once an answer was missed
 * or termination was asked. Flags in Detection_Signals, set by the dialog, steer the waits and
 * repeats, while replies, drawing and the identity go to the dialog through Synchronize.
 */
#include "run/measure_cycle.h"

#include "platform/serial/serial_port.h"
#include "run/detection_run.h"
#include "run/instrument_exchange.h"
#include "run/instrument_protocol.h"

namespace {

// The pacing the instrument needs between commands, in milliseconds.
constexpr int Key_Poll = 100;
constexpr int Cover_Check_Pause = 10;
constexpr int Positioning_Pause = 50;
constexpr int Reference_Pause = 150;
constexpr int Start_Move_Pause = 150;
constexpr int Tube_Pause = 100;
constexpr int Unload_Pause = 3000;
constexpr int Last_Unload_Pause = 1000;
constexpr int Cover_Poll = 200;

constexpr int Frames_Per_Tube = 3;
constexpr int Positioning_Last_Frame = 35;
constexpr int Turn_Steps = 48;  // a full turn of the carousel in positioning mode 0

} // namespace

Meas_Cycle::Meas_Cycle(Detection_Hand_Overs& form, Detection_Signals& shared, TMSComm& port, int com_port)
    : form_(form), s_(shared), port_(port), com_port_(com_port)
{
}

Meas_Cycle::~Meas_Cycle()
{
    // The thread is asked to end and then waited for, before the members it uses are destroyed.
    Terminate();
    WaitFor();
}

void Meas_Cycle::Execute()
{
    Send("X");
    bool first_load = true;
    // A load that ends normally returns false, so the next load starts after a fresh "V". A Back
    // restart returns true and sends that load's "T" again at once, without "V".
    while (!Terminated()) {
        Send("V");
        if (parameters_form(s_.Meas_Device_Version.get()) != Parameters_Form::None)
            Send("v");
        if (first_load) {
            first_load = false;
            Send("P", {s_.Protocol_Number.get()});
        }
        while (Measure_Load()) {
        }
    }
}

bool Meas_Cycle::Measure_Load()
{
    Send("T", {s_.Cmd_T_Param.get()});
    s_.Key_Pressed = false;  // a key pressed for an earlier wait does not count
    s_.Wait_Key = true;

    // The key, then the cover: an open cover means the key again.
    for (;;) {
        // A Back request during the key wait abandons the load, and true makes the caller start it
        // again.
        if (Wait_For_Key(true))
            return true;
        Send("C");
        Sleep(Cover_Check_Pause);
        // Cover_Open comes from the dialog's handling of the "C" reply. While the cover is open
        // "U" is sent and the key is awaited again.
        if (s_.Cover_Open)
            Send("U");
        if (!s_.Cover_Open || Terminated())
            break;
    }

    Send("W", {"0", clamp_percent(s_.Cmd_W_Param1.get())});
    Position_Carousel();

    // The mode is read once, so the start step, every tube step and the closing moves of this load
    // all use the same mode even if the user-interface thread changes it meanwhile.
    const int mode = Positioning_Mode;
    const int start = mode == 0 ? 16 : 0;
    Send("S", {QString::number(start)});
    Sleep(Start_Move_Pause);
    Measure_Tubes(mode);

    // The identity is queried only while the link still answers; its fixed waits go through the
    // thread's Sleep, so termination cuts them short. After a lost answer the dialog is shown an
    // empty identity.
    const Device_Identity identity = s_.No_Answer || Terminated()
        ? Device_Identity{}
        : query_device_identity(port_, [this](std::chrono::milliseconds wait) { return Sleep(int(wait.count())); });
    if (!Terminated())
        Synchronize([&] { form_.Show_Device_Identity(identity); });

    if (mode == 0) {
        // With start 16 this sends "S 32".
        Send("S", {QString::number(Turn_Steps - start)});
    } else {
        Send("S", {"0"});
        Send("S", {"133"});
    }
    Send("F");
    // For a missing tube, "N" with its position is sent, then a key wait that Back cannot cut
    // short. Key_Pressed is cleared before and after, so this press is not taken for a later wait.
    if (s_.Send_N_Command) {
        Send("N", {s_.Cmd_N_Param.get()});
        s_.Key_Pressed = false;
        Wait_For_Key(false);
        s_.Key_Pressed = false;
    }

    Send("E");
    if (!Terminated())
        Sleep(s_.All_Measured ? Last_Unload_Pause : Unload_Pause);
    s_.Wait_Key = false;
    do {  // the operator opens the cover to take the tubes out
        Send("C");
        Sleep(Cover_Poll);
    } while (!s_.Cover_Open && !Terminated());
    s_.Ok_Pressed = false;

    // Even after "L", a Back during the key wait restarts the load through the true return.
    if (s_.All_Measured && !Terminated()) {
        Send("L");
        s_.Key_Pressed = false;
        if (Wait_For_Key(true))
            return true;
        s_.Key_Pressed = false;
        // The run is over: only the dialog's close wakes the worker, to end it.
        if (!Terminated())
            Suspend();
    }
    return false;
}

bool Meas_Cycle::Wait_For_Key(bool back_restarts)
{
    do {
        // "K" goes out on every poll, and the dialog sets Key_Pressed from the replies.
        // Termination also ends the loop with false, the same result a key press gives.
        Send("K");
        Sleep(Key_Poll);
        if (back_restarts && s_.Restart_Cycle && !Terminated()) {
            s_.Restart_Cycle = false;
            return true;
        }
    } while (!s_.Key_Pressed && !Terminated());
    return false;
}

void Meas_Cycle::Position_Carousel()
{
    // Repeats while the dialog asks for it through Repeat_Positioning, replaying animation frames
    // 0 to 35 on each pass. The second "S 10" is sent only when Position_Check_Ok is set.
    do {
        s_.First_Frame = 0;
        s_.Last_Frame = Positioning_Last_Frame;
        Send("S", {"10"});
        Sleep(Positioning_Pause);
        Send("S", {"0"});
        if (s_.Position_Check_Ok)
            Send("S", {"10"});
        Sleep(Positioning_Pause);
        Synchronized(&Detection_Hand_Overs::Stop_Wait_Timer);
        Send("B");
        Sleep(Reference_Pause);
    } while (s_.Repeat_Positioning && !Terminated());
}

void Meas_Cycle::Measure_Tubes(int positioning_mode)
{
    for (int i = 0; i < Load_Tubes && !Terminated(); ++i) {
        Synchronized(&Detection_Hand_Overs::Paint_Channels);
        Send("M");
        // Each tube owns three frames: for i = 2, frames 6 to 8.
        s_.First_Frame = Frames_Per_Tube * i;
        s_.Last_Frame = Frames_Per_Tube * i + Frames_Per_Tube - 1;
        Synchronized(&Detection_Hand_Overs::Stop_Wait_Timer);
        Send("S", {QString::number(positioning_mode == 0 ? 4 : Step_Table[size_t(i)])});
        // The load percent comes first, then the protocol percent; both are capped at 97.
        Send("W", {clamp_percent(s_.Cmd_W_Param2.get()), clamp_percent(s_.Cmd_W_Param1.get())});
        Sleep(Tube_Pause);
    }
}

void Meas_Cycle::Send(const QString& word, const QStringList& arguments)
{
    Send_Meas_Command(command_text(word, arguments));
}

void Meas_Cycle::Send_Meas_Command(const QString& command)
{
    // While No_Answer is set, every later command is skipped, so a dead link does not cost two
    // four-second waits for each command.
    if (s_.No_Answer || Terminated())
        return;
    Exchange_Result result;
    try {
        if (!port_.PortOpen()) {  // lost earlier, and the operator went on
            port_.Set_CommPort(com_port_);
            port_.Set_PortOpen(true);
        }
        result = exchange_with_resend(port_, command, is_echoing(s_.Meas_Device_Version.get()),
                                      [this](std::chrono::milliseconds poll) { return Sleep(int(poll.count())); });
    } catch (const Comm_Error&) {
        result.timed_out = true;  // the port is gone: nothing will answer
    }
    // A stop or termination returns without setting No_Answer or calling the dialog, so a time-out
    // caused by stopping is never reported as a lost answer.
    if (result.stopped || Terminated())
        return;
    if (result.timed_out)
        s_.No_Answer = true;
    // The dialog gets each answered or timed-out command with its reply, in the order they are
    // sent, and from these it sets the flags the worker reads next.
    Synchronize([&] { form_.Answer_Sync(result.timed_out, command, result.reply); });
}

void Meas_Cycle::Synchronized(void (Detection_Hand_Overs::*call)())
{
    // Once termination has been asked, nothing more is handed to the dialog.
    if (!Terminated())
        Synchronize([this, call] { (form_.*call)(); });
}
