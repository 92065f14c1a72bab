/*
 * Finds the instrument by asking serial ports for their identity reply, then checks the link on
 * the port found. Search_Device builds a list of tries from the last port used and the filtered
 * system port list, and asks each through identity_reply, which opens the port, lets it settle,
 * asks and closes it. Check_Link reopens Com_Port, optionally opens the self-test window first,
 * sends one query and reads once. Both share the global MSComm and leave it closed, so a caller
 * must reopen the port before using it.
 */
#include "run/search_device.h"

#include "app/main_globals.h"
#include "platform/text/c_scan.h"
#include "platform/threads/steady_sleep.h"
#include "run/instrument_exchange.h"
#include "run/instrument_protocol.h"
#include "service/self_testing.h"

#include <optional>

using namespace std::chrono_literals;

namespace {

// Pause after opening a port before the first write; the search and the link check both use it.
constexpr auto Open_Settle = 100ms;
// The last port used gets the shorter wait. It is not taken out of the port list, so it may be
// asked a second time with the 2000 ms wait.
constexpr auto Last_Port_Wait = 500ms;
constexpr auto Listed_Port_Wait = 2000ms;
constexpr auto Link_Reply_Wait = 100ms;

// Closes first so that the port number can be changed. Any step may throw Comm_Error, and every
// caller catches it.
void open_port(int port)
{
    MSComm.Set_PortOpen(false);
    MSComm.Set_CommPort(port);
    MSComm.Set_PortOpen(true);
}

// The identity reply of one port, or nothing when the port cannot be opened
// or fails while asked.
std::optional<QString> identity_reply(int port, std::chrono::milliseconds wait)
{
    // Only a failed open returns nothing at once. A failure while asking leaves `reply` empty, but
    // the port is still closed below.
    try {
        open_port(port);
    } catch (const Comm_Error&) {
        return std::nullopt;
    }
    sleep_steady(Open_Settle);
    std::optional<QString> reply;
    try {
        reply = ask_and_wait(MSComm, command_text("V"), wait);
    } catch (const Comm_Error&) {
    }
    MSComm.Set_PortOpen(false);
    return reply;
}

} // namespace

Port_Candidates candidate_ports(const QList<Serial_Port_Value>& list)
{
    Port_Candidates candidates;
    for (const Serial_Port_Value& value : list) {
        // Example: name "USB Serial Port" with data "COM7" gives 7, while data "COM4" with the
        // name "Bluetooth Link" is skipped.
        const bool serial_name =
            value.name.contains("Serial") || value.name.contains("VCP") || value.name.contains("COM");
        if (!value.data.contains("COM") || !serial_name)
            continue;
        int32_t number = 0;
        scan_int(QStringView(value.data).mid(3), number);
        candidates.ports.push_back(number);
        candidates.names.append(value.data);
    }
    return candidates;
}

bool Search_Device(int& port, bool& self_test)
{
    std::vector<std::pair<int, std::chrono::milliseconds>> tries;
    if (Com_Port >= 0)
        tries.emplace_back(Com_Port, Last_Port_Wait);
    if (const auto list = read_serial_port_list()) {
        Port_Candidates candidates = candidate_ports(*list);
        Com_List = candidates.names;
        for (int candidate : candidates.ports)
            tries.emplace_back(candidate, Listed_Port_Wait);
    }

    // Stays 1 when no try answers.
    port = 1;
    self_test = false;
    for (const auto& [candidate, wait] : tries) {
        const std::optional<QString> reply = identity_reply(candidate, wait);
        if (!reply)
            continue;
        // "ZUNA" is tested first, so a reply holding both words counts as a normal answer and
        // `self_test` stays false.
        if (reply->contains("ZUNA")) {
            port = candidate;
            return true;
        }
        if (from_self_test(*reply)) {
            port = candidate;
            self_test = true;
            return true;
        }
    }
    return false;
}

Link_State Check_Link(bool self_test)
{
    try {
        open_port(Com_Port);
        sleep_steady(Open_Settle);
        // Drops bytes left from earlier exchanges, so that they are not read as the reply to the
        // query below.
        flush_input(MSComm);
        if (self_test)
            Open_Self_Test_Window();
        MSComm.Output(command_text("G"));
        sleep_steady(Link_Reply_Wait);
        // Only one read is made. A reply that arrives after Link_Reply_Wait is missed and goes to
        // read_link_status as whatever has come in by then.
        const QString reply = MSComm.Input();
        MSComm.Set_PortOpen(false);
        return read_link_status(reply) != 0 ? Link_State::Bad : Link_State::Good;
    } catch (const Comm_Error&) {
        MSComm.Set_PortOpen(false);
        return Link_State::Lost;
    }
}
