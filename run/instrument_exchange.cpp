/*
 * Sends one command and collects its reply, either by polling until the end marker arrives or, for
 * the fixed-wait case, by a single read after one sleep. Every exchange flushes pending input
 * first, so a late reply to an earlier command is not taken as this one's.
 */
#include "run/instrument_exchange.h"

#include "platform/threads/steady_sleep.h"
#include "run/instrument_protocol.h"

void flush_input(TMSComm& port)
{
    port.Set_InputLen(0);
    port.Input();
}

Exchange_Result exchange(TMSComm& port, const QString& command, const Exchange_Timing& timing,
                         const Poll_Sleep& sleep)
{
    flush_input(port);
    port.Output(command);
    const auto sent = std::chrono::steady_clock::now();

    Exchange_Result result;
    for (;;) {
        if (sleep) {
            if (!sleep(timing.poll)) {
                result.timed_out = result.stopped = true;
                return result;
            }
        } else {
            sleep_steady(timing.poll);
        }
        // The limit is checked before reading, so input that came in during the poll that crossed
        // the limit is never read.
        if (std::chrono::steady_clock::now() - sent > timing.limit) {
            result.timed_out = true;
            return result;
        }
        result.reply += port.Input();
        if (!holds_reply_end(result.reply))
            continue;
        // A self-test reply is thrown away whole; the limit still counts from the original send.
        if (timing.drop_self_test && from_self_test(result.reply)) {
            result.reply.clear();
            continue;
        }
        result.reply = without_reply_end(result.reply);
        return result;
    }
}

Exchange_Result exchange_with_resend(TMSComm& port, const QString& command, bool echoing, const Poll_Sleep& sleep)
{
    const Exchange_Result first = exchange(port, command, exchange_timing::Detection, sleep);
    if (first.stopped)
        return first;
    // A time-out leaves the reply empty or partial, which fails the echo check for the compared
    // letters on an echoing instrument, so the command is resent; on a non-echoing one the
    // time-out is returned as it is.
    if (not_understood(first.reply) || (echoing && !echo_matches(command, first.reply)))
        return exchange(port, command, exchange_timing::Detection, sleep);
    return first;
}

QString ask_and_wait(TMSComm& port, const QString& command, std::chrono::milliseconds wait)
{
    flush_input(port);
    port.Output(command);
    sleep_steady(wait);
    return port.Input();
}
