#pragma once
// The service console on a simulated instrument: opened as the diagnostics
// command opens it, served until a condition holds, and what the instrument
// heard after the console's own opening questions.
#include "app/main_globals.h"
#include "platform/text/decimal_separator.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/status_bar.h"
#include "run/instrument_protocol.h"
#include "service/check_form.h"
#include "service/console_chart.h"
#include "service/console_exchange.h"
#include "service/console_form.h"
#include "service/full_cycle.h"
#include "tests/serve_events.h"
#include "tests/sim_ports.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

class Service_Console : public ::testing::Test {
protected:
    void SetUp() override
    {
        Language = 0;
        Port_Error = 0;
        Link_Error = 0;
        Bar_Index = {0, 3, 6, 9};
        Bar_Values = {};
        Positioning_Mode = 1;
        Com_List = {"COM301"};
        Com_Port = Sim_Ports::first_com;
        override_decimal_separator(u'.');
    }

    void TearDown() override
    {
        console.reset();
        ports.reset();
        instrument.reset();
        Com_Port = -1;
        Com_List.clear();
        Language = 0;
        Port_Error = 0;
        Link_Error = 0;
        override_decimal_separator(std::nullopt);
    }

    // A simulated instrument, listed as COM301 and the only port unless
    // the test lists its ports itself.
    void start_instrument(sim::Scenario scenario = {}, bool listed = true)
    {
        console.reset();
        ports.reset();  // restores the sources before the new ones are set
        instrument = std::make_unique<sim::Simulated_Instrument>(std::move(scenario));
        if (listed)
            ports = std::make_unique<Sim_Ports>(
                std::initializer_list<const sim::Simulated_Instrument*>{instrument.get()});
    }

    // Shows the console and waits for its opening questions ("X", then
    // "V" and "v" a moment later); the multipliers become 1.
    void open_console(std::size_t opening_commands = 3)
    {
        console = std::make_unique<TForm1>(nullptr);
        console->show();
        ASSERT_TRUE(serve_until([&] { return instrument->commands().size() >= opening_commands; }, 3s));
        serve_for(50ms);
        for (QLineEdit* multiplier : {console->_fam, console->_hex, console->_rox, console->_cy5})
            multiplier->setText("1");
        opening = instrument->commands().size();
    }

    // What the instrument heard after the opening questions.
    Commands heard() const
    {
        const Commands all = instrument->commands();
        return Commands(all.begin() + std::ptrdiff_t(std::min(opening, all.size())), all.end());
    }

    bool worker_idle() const { return !console->Cycle_Thread || console->Cycle_Thread->Idle(); }

    std::unique_ptr<sim::Simulated_Instrument> instrument;
    std::unique_ptr<Sim_Ports> ports;
    std::unique_ptr<TForm1> console;
    std::size_t opening = 0;
};
