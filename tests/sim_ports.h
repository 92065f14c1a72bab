#pragma once
// Points the program's port list at simulated instruments only, for the life
// of the object: the n-th instrument is COM300 + n. No port of the machine
// running the tests is listed.
#include "platform/serial/serial_port_list.h"
#include "tests/sim/simulated_instrument.h"

#include <initializer_list>

class Sim_Ports {
public:
    explicit Sim_Ports(std::initializer_list<const sim::Simulated_Instrument*> instruments)
        : saved_(serial_port_sources())
    {
        Serial_Port_Sources sources = none();
        for (const sim::Simulated_Instrument* instrument : instruments)
            sources.named << QString::fromStdString(instrument->port());
        set_serial_port_sources(sources);
    }

    // Any sources, restored the same way.
    explicit Sim_Ports(const Serial_Port_Sources& sources) : saved_(serial_port_sources())
    {
        set_serial_port_sources(sources);
    }
    ~Sim_Ports() { set_serial_port_sources(saved_); }
    Sim_Ports(const Sim_Ports&) = delete;
    Sim_Ports& operator=(const Sim_Ports&) = delete;

    static constexpr int first_com = 301;

    // No port list at all, and no device behind any COM number.
    static Serial_Port_Sources none()
    {
        Serial_Port_Sources sources;
        sources.sys_class_tty = "/nonexistent/sys/class/tty";
        sources.dev = "/nonexistent/dev";
        return sources;
    }

private:
    Serial_Port_Sources saved_;
};
