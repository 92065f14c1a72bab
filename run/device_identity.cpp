/*
 * Asks the instrument for its identity with fixed waits rather than polling for the reply end: "V"
 * first, then "v" only when the first reply yields a name holding "ZUNA". Each ask flushes pending
 * input first, so an earlier command's late reply is not read as this one's.
 */
#include "run/device_identity.h"

#include "platform/serial/serial_port.h"
#include "run/instrument_exchange.h"
#include "run/instrument_protocol.h"

#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr auto Reply_Wait = 200ms;

// The text that had arrived after the wait; std::nullopt when stopped.
std::optional<QString> ask(TMSComm& port, const QString& word, const Identity_Wait& wait)
{
    flush_input(port);
    port.Output(command_text(word));
    if (!wait(Reply_Wait))
        return std::nullopt;
    return port.Input();
}

} // namespace

Device_Identity query_device_identity(TMSComm& port, const Identity_Wait& wait)
{
    Device_Identity identity;
    // A Comm_Error from either ask is swallowed, so the caller gets whatever was read so far: a
    // name without a serial, or an empty identity.
    try {
        const auto reply = ask(port, "V", wait);
        if (!reply || reply->trimmed().isEmpty())
            return identity;
        identity.name = instrument_name_in_reply(*reply);
        if (identity.name.isEmpty())
            return identity;

        const auto parameters = ask(port, "v", wait);
        if (parameters)
            identity.serial = serial_in_parameters_reply(*parameters);
    } catch (const Comm_Error&) {
    }
    return identity;
}
