/*
 * Carries the service console's exchanges with the instrument and feeds the replies into the
 * console. Send_Command serializes every exchange on console_port_mutex and keeps Port_Error and
 * Link_Error up to date, and these two flags gate every later send. Process_Answer logs an
 * exchange and dispatches on the command's first letter to the parsers for measurement, identity
 * or parameter replies, which write Bar_Values, Device_Version and the console parameter arrays.
 * Reopen_Port waits for a dropped port to come back and restarts it with the positioning command.
 * Lock_Console_Port hands the same mutex to code that writes to the port directly.
 */
#include "service/console_exchange.h"

#include "run/instrument_protocol.h"
#include "run/search_device.h"
#include "service/console_chart.h"
#include "service/console_form.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Each poll waits before it checks, so within the 10 s limit the list is checked about 40 times at
// most.
constexpr auto Reappear_Poll = 250ms;
constexpr auto Reappear_Limit = 10s;
constexpr auto Reopen_Pause = 100ms;

std::mutex console_port_mutex;

// Matches anywhere in the command text, not only at its start.
bool is_self_test_command(const QString& command)
{
    return command.contains(u"G1") || command.contains(u"G2");
}

// The port's number is in the system's port list.
bool port_listed(int port)
{
    // A port counts only if candidate_ports keeps it, so a listed port whose name fails that
    // filter counts as absent. A list that cannot be read gives false.
    const auto list = read_serial_port_list();
    if (!list)
        return false;
    const std::vector<int> ports = candidate_ports(*list).ports;
    return std::find(ports.begin(), ports.end(), port) != ports.end();
}

QString whole_number(double value)
{
    // Truncates toward zero: 12.7 shows as "12" and -3.9 as "-3".
    return QString::number(std::trunc(value), 'f', 0);
}

void show_measurement(TForm1& console, const QString& reply)
{
    // Each channel's multiplier is read from the console's edit when the reply is shown, so an
    // edit changed between measurements applies from the next reply on.
    const std::array<double, 4> multipliers = {
        read_multiplier(console._fam->text()), read_multiplier(console._hex->text()),
        read_multiplier(console._rox->text()), read_multiplier(console._cy5->text())};
    const std::array<double, 4> values = console_channel_values(reply, multipliers);
    QLabel* const texts[] = {console.Fam, console.Hex, console.Rox, console.Cy5};
    for (size_t k = 0; k < 4; ++k)
        texts[k]->setText(whole_number(values[k]));

    // The positions come from the N_Pump text, and the last argument is true only for version
    // "4.4". Set_Bars then redraws the chart from the updated Bar_Values.
    place_measurement(Bar_Index, Bar_Values, values, console_positions(console.N_Pump->text()),
                      Device_Version.get() == "4.4");
    console.Chart1->Set_Bars(Bar_Values);
}

void show_identity(TForm1& console, const QString& reply)
{
    // The shared values are read into locals, updated by apply_identity and then written back in
    // one step each.
    int mode = Positioning_Mode;
    QString version = Device_Version.get();
    apply_identity(reply, mode, version);
    Positioning_Mode = mode;
    Device_Version.set(version);
    // For any version other than "4.4", marks on channels 2 and 3 are switched off. Nothing here
    // switches them back on.
    if (version != "4.4") {
        console.Chart1->Set_Marks(2, false);
        console.Chart1->Set_Marks(3, false);
    }
}

} // namespace

bool Send_Command(TMSComm& comm, const QString& command, QString& reply, const Poll_Sleep& sleep)
{
    bool result = true;
    // Either flag set means the exchange is refused without sending anything.
    if (Port_Error || Link_Error) {
        result = false;
    } else {
        // Only "G1" gets the self-test time limit; "G2" uses the ordinary console timing.
        const Exchange_Timing& timing =
            command.contains(u"G1") ? exchange_timing::Console_Self_Test : exchange_timing::Console;
        try {
            // The lock is held for the whole exchange. Because std::mutex is not recursive, a
            // thread holding Lock_Console_Port must not call this function.
            std::lock_guard lock(console_port_mutex);
            const Exchange_Result exchanged = exchange(comm, command, timing, sleep);
            if (exchanged.stopped)
                result = false;
            else
                reply = exchanged.timed_out ? Reply_End : exchanged.reply;
        } catch (const Comm_Error&) {
            // The port failed or vanished: a failed exchange, whatever the command.
            Link_Error = 1;
            // Returning here skips the forcing below, so a port failure fails "G1" and "G2" too.
            return false;
        }
    }
    // The self-test commands count as answered whatever the exchange gave, so Link_Error is
    // cleared and the next command is not refused.
    if (is_self_test_command(command))
        result = true;
    Link_Error = result ? 0 : 1;
    return result;
}

bool Send_Command(const QString& command, QString& reply)
{
    // Without a console this returns false and leaves Link_Error untouched.
    return Form1 && Send_Command(Form1->Comm, command, reply);
}

bool Process_Answer(const QString& command, const QString& reply)
{
    TForm1* console = Form1;
    if (!console)
        return false;
    console->Memo1->setFocus();
    const bool result = !Port_Error;
    if (result) {
        Show_Command(command);
        QString shown = reply;
        shown.remove(u'\r');
        console->Memo1->appendPlainText(">" + shown);
        // An empty command gives a null character, so its reply is only logged and not
        // interpreted.
        const QChar word = command.isEmpty() ? QChar() : command[0];
        if (word == u'M')
            show_measurement(*console, reply);
        else if (word == u'V')
            show_identity(*console, reply);
        else if (word == u'v')
            apply_parameters(reply, Device_Version.get(), Console_Device_Params, Console_Dark_Values);
    }
    console->tmp->setChecked(true);
    return result;
}

void Show_Command(const QString& command)
{
    if (Form1)
        Form1->Command_Line->setText(shown_command(command));
}

bool Reopen_Port(TMSComm& comm, const Poll_Sleep& wait, const Poll_Sleep& exchange_sleep)
{
    // The number is read before the port is closed, so the same port is opened again.
    const int port = comm.CommPort();
    // When the port list cannot be read at all, there is no waiting and the port is reopened at
    // once.
    if (read_serial_port_list()) {
        const auto start = std::chrono::steady_clock::now();
        bool found = false;
        while (!found && std::chrono::steady_clock::now() - start < Reappear_Limit) {
            if (!wait(Reappear_Poll))
                return false;
            found = port_listed(port);
        }
    }
    {
        // The lock is scoped so that it is not held during the pause that follows, which leaves
        // the port free for other holders.
        auto lock = Lock_Console_Port();
        comm.Set_PortOpen(false);
    }
    if (!wait(Reopen_Pause))
        return false;
    try {
        auto lock = Lock_Console_Port();
        comm.Set_CommPort(port);
        comm.Set_PortOpen(true);
    } catch (const Comm_Error&) {
        return false;
    }
    Port_Error = 0;
    // The positioning runs as a console command on the port opened again.
    Link_Error = 0;
    QString reply;
    // The "B" reply is ignored, so the result is true once the port has opened, even if the
    // positioning exchange fails.
    Send_Command(comm, command_text("B"), reply, exchange_sleep);
    return true;
}

std::unique_lock<std::mutex> Lock_Console_Port()
{
    return std::unique_lock(console_port_mutex);
}
