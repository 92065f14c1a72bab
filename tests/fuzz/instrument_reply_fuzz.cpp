// Any bytes as the instrument's reply to a detection command: every reader
// of the run (reply end, echo, not understood, self-test, model, parameters,
// measurement and where it lands, position, link status, numbers, name and
// serial) never crashes and keeps its promises.
#include "fuzz_exchange.h"
#include "run/detection_run.h"
#include "run/instrument_protocol.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Fuzz_Exchange exchange = fuzz_exchange(data, size);
    const QString reply = without_reply_end(exchange.received);
    require(holds_reply_end(exchange.received) ? reply.size() == exchange.received.size() - Reply_End.size()
                                               : reply == exchange.received);

    not_understood(reply);
    from_self_test(reply);
    echo_matches(exchange.command + u'\r', reply);
    if (!exchange.command.isEmpty())
        require(without_echo(reply, exchange.command[0]).size() <= reply.size());

    if (const auto model = model_in_reply(reply)) {
        const auto& models = instrument_models();
        require(std::any_of(models.begin(), models.end(),
                            [&](const Instrument_Model& m) { return m.identity == model->identity; }));
    }

    Device_Parameters device;
    read_parameters(reply, Parameters_Form::Short, device);
    read_parameters(reply, Parameters_Form::Long, device);

    const std::array<int64_t, 8> numbers = read_measurement(reply);
    for (const Instrument_Model& model : instrument_models())
        for (int step = 1; step <= Load_Tubes; ++step) {
            const Measured_Step m = measured_step(numbers, step, model.version, Channel_Gains{}, device.dark);
            require(m.channels == 2 || m.channels == 4);
            for (int k = 0; k < m.channels; ++k)
                require(m.position[size_t(k)] >= 1 && m.position[size_t(k)] <= Load_Tubes);
        }

    read_position_status(reply);
    read_link_status(reply);
    read_number(reply, -1);

    const QString name = instrument_name_in_reply(reply);
    require(name.isEmpty() || name.contains(u"ZUNA"));
    const QString serial = serial_in_parameters_reply(reply);
    require(serial.isEmpty() || serial.contains(u"SN"));
    serial_in_identity_reply(reply);
    return 0;
}
