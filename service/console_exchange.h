#pragma once
// The service console's side of the instrument link: one command and its
// reply on the console's port, the reply shown and interpreted in the
// console, and the port opened again after a USB-serial link dropped. The
// console's buttons, its measuring-cycle worker and the threshold report
// use it.
#include "run/detection_signals.h"
#include "run/instrument_exchange.h"
#include "service/console_replies.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>

// 1 while the console's port could not be opened: nothing is sent.
inline std::atomic<uint8_t> Port_Error{0};
// 1 after an exchange that failed, and the console's stop request when it
// closes; a console command clears it before it sends.
inline std::atomic<int32_t> Link_Error{0};
// The connected instrument's version as the console knows it ("3.2" .. "4.4");
// set from identity replies only.
inline Shared_Text Device_Version;

// The rest belongs to the user-interface thread.
inline std::array<int64_t, 6> Console_Device_Params{3000, 3000, 3000, 3000, 3000, 3000};
inline std::array<int64_t, 4> Console_Dark_Values{};
// Per channel the chart position (from 0) the next measurement fills, and the
// bars themselves; kept between passes and between openings of the console.
inline std::array<int32_t, 4> Bar_Index{0, 3, 6, 9};
inline Bar_Table Bar_Values{};

// One exchange on `comm`: nothing is sent while Port_Error or Link_Error is
// set. The reply comes without its LF CR, or is "\n\r" after the time limit
// (1.7 s; 60 s for "G1"); replies holding "TEST" are dropped and the wait
// goes on. True for a reply or a time-out, and always for "G1" and "G2"
// unless the port failed; false when nothing could be sent, the port failed
// (a vanished port among them) or `sleep` asked to stop. Link_Error becomes
// the negation of the result. Exchanges on the console's port never overlap.
bool Send_Command(TMSComm& comm, const QString& command, QString& reply, const Poll_Sleep& sleep = {});
// The same on the console's own port; false without a console.
bool Send_Command(const QString& command, QString& reply);

// Shows one exchange in the console and interprets measurement, identity
// and parameter replies; false, showing nothing, while Port_Error is set.
// In both cases the pressed command button is released.
bool Process_Answer(const QString& command, const QString& reply);

// The console's command field shows the command without its CR.
void Show_Command(const QString& command);

// Waits, in polls of 250 ms for at most 10 s, until the port of `comm` is in
// the system's port list again, then closes and opens it (also when it did
// not come back) and sends "B\r" as a console command. `wait` sleeps during
// the wait and returns false when the caller must stop: the port is then
// left as it is; `exchange_sleep` is the poll of the "B" exchange. False when
// the caller stopped or the port could not be opened; an open port clears
// Port_Error.
bool Reopen_Port(TMSComm& comm, const Poll_Sleep& wait, const Poll_Sleep& exchange_sleep = {});

// Holds the console's port for a few direct writes and reads.
std::unique_lock<std::mutex> Lock_Console_Port();
