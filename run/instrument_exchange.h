#pragma once
// Command and reply over a serial-port control. The PC is the master: it
// sends one command and waits for its reply before the next. Serial errors
// (Comm_Error) reach the caller.
#include "platform/serial/serial_port.h"

#include <QString>

#include <chrono>
#include <functional>

struct Exchange_Timing {
    std::chrono::milliseconds poll;
    std::chrono::milliseconds limit;  // from the send, on the steady clock
    bool drop_self_test;              // throw "TEST" replies away and wait on
};

// The timings of the three routines that exchange with the instrument.
namespace exchange_timing {
using ms = std::chrono::milliseconds;
inline constexpr Exchange_Timing Detection{ms(50), ms(4000), false};
inline constexpr Exchange_Timing Console{ms(200), ms(1700), true};
inline constexpr Exchange_Timing Console_Self_Test{ms(200), ms(60000), true};  // "G1"
inline constexpr Exchange_Timing Device_Test{ms(50), ms(5000), true};
inline constexpr Exchange_Timing Device_Test_Self_Test{ms(1000), ms(60000), true};  // "G1"
} // namespace exchange_timing

struct Exchange_Result {
    QString reply;  // without its end marker; what had arrived when timed out
    bool timed_out = false;
    bool stopped = false;  // the caller's sleep asked to stop
};

// Sleeps one poll; returns false when the caller has to stop waiting (its
// worker was asked to end), which counts as a time-out.
using Poll_Sleep = std::function<bool(std::chrono::milliseconds)>;

// Throws away what is pending: InputLen 0 and one read of Input.
void flush_input(TMSComm& port);

// Flushes, sends the command, then sleeps a poll and reads until the reply
// holds the end marker or the time limit has passed.
Exchange_Result exchange(TMSComm& port, const QString& command, const Exchange_Timing& timing,
                         const Poll_Sleep& sleep = {});

// The detection run's exchange: the command goes once more when the reply is
// "?" or, from an echoing instrument, does not echo it (a time-out too),
// unless the caller asked to stop.
Exchange_Result exchange_with_resend(TMSComm& port, const QString& command, bool echoing,
                                     const Poll_Sleep& sleep = {});

// The fixed-wait exchange of the search and the link check: flush, send,
// wait, read once. The text is returned as it came, end marker and all.
QString ask_and_wait(TMSComm& port, const QString& command, std::chrono::milliseconds wait);
