#pragma once
// The search for the instrument over the serial ports, and the check of its
// USB link.
#include "platform/serial/serial_port.h"
#include "platform/serial/serial_port_list.h"

#include <QStringList>

#include <vector>

// The main window's serial-port control: the search and the link check use
// it, and the device test borrows it.
inline TMSComm MSComm;

struct Port_Candidates {
    std::vector<int> ports;  // in list order; 0 when the data holds no number
    QStringList names;       // their data ("COM3"), for the port choice of the service console
};

// The serial ports of the port list: a value whose data holds "COM" and
// whose name holds "Serial", "VCP" or "COM"; its number is read after the
// first three characters of the data. Any number of ports fits.
Port_Candidates candidate_ports(const QList<Serial_Port_Value>& list);

// Asks the last port used (Com_Port, 500 ms for the reply) and then every
// port of the list (2000 ms each) with "V\r", and takes the first whose
// reply holds "ZUNA", or "TEST" (the instrument runs its self-test:
// `self_test` is set). Com_List takes the list's ports. A port that cannot
// be opened, or fails while asked, is passed over. Without an answer `port`
// is 1 and the result false. The port is left closed.
bool Search_Device(int& port, bool& self_test);

enum class Link_State { Good, Bad, Lost };

// The link check on Com_Port: with `self_test` the self-test window first;
// then "G\r" and one read 100 ms later. A reply "word n" with n not 0 means
// a bad USB link; no number counts as good. Lost: the port could not be
// opened or failed. The port is left closed.
Link_State Check_Link(bool self_test);
