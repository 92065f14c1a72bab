// Any bytes as the instrument's reply to a command of the service console or
// the device test: the console's readers (measurement values and the chart
// bars they fill, identity, parameters, move steps, the edits' numbers) and
// the device test's (references, cover, amplitudes, serial number) never
// crash and keep their promises.
#include "fuzz_exchange.h"
#include "run/instrument_protocol.h"
#include "service/console_replies.h"
#include "service/device_test.h"
#include "service/threshold_report.h"

#include <cmath>

namespace {

void console_readers(const QString& command, const QString& reply)
{
    shown_command(command + u'\r');
    const int positions = console_positions(command);
    require(positions >= 0 && positions <= Chart_Positions);
    const double multiplier = read_multiplier(command);
    const std::array<double, 4> values = console_channel_values(reply, {multiplier, 1, 1, 1});
    for (const bool four_channels : {false, true}) {
        std::array<int32_t, 4> index{};
        Bar_Table bars{};
        for (int reading = 0; reading < 2 * Chart_Positions + 1; ++reading) {
            place_measurement(index, bars, values, positions, four_channels);
            for (const int32_t i : index)
                require(i >= 1);
        }
    }

    int positioning_mode = 1;
    QString version = "none";
    apply_identity(reply, positioning_mode, version);
    require(positioning_mode == 0 || positioning_mode == 1);
    for (const char* device : {"3.3", "3.5", "4.4", "3.4", "3.0"}) {
        std::array<int64_t, 6> parameters{};
        std::array<int64_t, 4> dark{};
        apply_parameters(reply, device, parameters, dark);
    }
    steps_in_move_reply(reply);
}

void device_test_readers(const QString& reply)
{
    const std::array<int64_t, Test_Channels> references = reference_values(reply);
    cover_closed(reply);
    const auto amplitudes = scaled_amplitudes(read_measurement(reply), Channel_Scaling{1, 0, 1, 0});
    Test_Values values{};
    for (int k = 0; k < Test_Channels; ++k)
        values[size_t(k)].fill(amplitudes[size_t(k)]);
    const int dirty = dirty_channel(values, references);
    require(dirty >= -1 && dirty < Test_Channels);
    test_verdict(read_number(reply, 0), dirty >= 0);
    const QString serial = serial_in_reply(reply);
    require(serial.isEmpty() || serial.contains(u"SN_"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Fuzz_Exchange exchange = fuzz_exchange(data, size);
    const QString reply = without_reply_end(exchange.received);
    console_readers(exchange.command, reply);
    device_test_readers(exchange.command.isEmpty() ? reply : without_echo(reply, exchange.command[0]));
    return 0;
}
