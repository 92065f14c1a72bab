#pragma once
// The serial-port control of a window: one port chosen by its COM number
// (serial_port_list.h gives the devices), run at 4800 baud, 8 data bits, no
// parity, one stop bit, raw. Nothing blocks: Input returns what has arrived
// so far. Every failure raises Comm_Error, which callers catch where they
// call. A port that disappears while open (a USB adapter pulled out) raises
// Comm_Error once and is closed; after that it is simply not open.
//
// A worker and the user-interface thread may use one control in turn: every
// call runs under the control's lock.
#include <QString>

#include <mutex>
#include <stdexcept>

class Comm_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts that callers look for in Comm_Error::what().
inline constexpr char Comm_Invalid_Port[] = "Invalid port number";
inline constexpr char Comm_Port_Already_Open[] = "Port already open";
inline constexpr char Comm_Port_Not_Open[] = "Operation valid only when the port is open";
inline constexpr char Comm_Port_Lost[] = "Port lost";
inline constexpr char Comm_Write_Timeout[] = "Write time-out";

class TMSComm {
public:
    TMSComm() = default;
    ~TMSComm();
    TMSComm(const TMSComm&) = delete;
    TMSComm& operator=(const TMSComm&) = delete;

    int CommPort() const;
    // Raises Comm_Error while the port is open.
    void Set_CommPort(int port);

    bool PortOpen() const;
    // true opens the port of CommPort and raises Comm_Error when the port is
    // missing or not a serial device (Comm_Invalid_Port), in use by another
    // program or control, or already open here (Comm_Port_Already_Open).
    // false closes; closing a closed port does nothing.
    void Set_PortOpen(bool open);

    int InputLen() const;
    // The most characters one read of Input takes; 0 takes everything.
    void Set_InputLen(int length);

    // What has arrived since the last read, as Windows-1251 text.
    QString Input();
    // Sends the text as Windows-1251 bytes; waits at most 2 s for room.
    void Output(const QString& text);

private:
    void Close_Locked();
    [[noreturn]] void Lose_Locked(const QString& reason);
    QString Port_Name_Locked() const;

    mutable std::mutex mutex_;
    int port_ = 1;
    int fd_ = -1;
    int input_len_ = 0;
    QString device_;
};
