#pragma once
// The system's serial ports as the instrument search reads them: (value name,
// data) pairs such as ("\Device\Serial0", "COM1"), one per port.
//
// A COM number always names the same device, whatever else is plugged in:
//   COM1   .. COM100   /dev/ttyS0   .. /dev/ttyS99     "\Device\Serial<n>"
//   COM101 .. COM200   /dev/ttyUSB0 .. /dev/ttyUSB99   "\Device\VCP<n>"
//   COM201 .. COM300   /dev/ttyACM0 .. /dev/ttyACM99   "\Device\USBSerial<n>"
//   COM301 .. COM400   the paths named in ZUNA_SERIAL_PORTS, in their order
//                      "\Device\NamedSerial<i>"
// The list holds the named ports first, then every ttyS, ttyUSB and ttyACM
// device under /sys/class/tty that has a driver, by kind and number. A ttyS
// port whose UART type is 0 is left out: the kernel lists unused legacy
// ports too.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Serial_Port_Value {
    QString name;
    QString data;

    bool operator==(const Serial_Port_Value&) const = default;
};

// Paths separated by ':', for the simulated instrument or any port the
// system list misses.
inline constexpr char Named_Ports_Variable[] = "ZUNA_SERIAL_PORTS";

struct Serial_Port_Sources {
    QString sys_class_tty = "/sys/class/tty";
    QString dev = "/dev";
    QStringList named;
};

// This system's folders and the paths of ZUNA_SERIAL_PORTS.
Serial_Port_Sources system_serial_port_sources();

// The sources the program reads: the system's until set otherwise.
Serial_Port_Sources serial_port_sources();
void set_serial_port_sources(const Serial_Port_Sources& sources);

// nullopt when there is no list at all: no tty folder and no named port.
std::optional<QList<Serial_Port_Value>> read_serial_port_list(const Serial_Port_Sources& sources);
std::optional<QList<Serial_Port_Value>> read_serial_port_list();

// The device of a COM number; empty when the number names no port.
QString serial_port_device(int com, const Serial_Port_Sources& sources);
QString serial_port_device(int com);
