#pragma once
// The input of the reply targets: a command up to the first CR, then the
// bytes the instrument sent back (seeds are real exchanges with the
// simulated instrument). Replies are decoded as the serial port decodes them.
#include "platform/text/cp1251.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

struct Fuzz_Exchange {
    QString command;   // without its CR
    QString received;  // as read from the port, end marker included
};

inline Fuzz_Exchange fuzz_exchange(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cr = bytes.indexOf('\r');
    if (cr < 0)
        return {QString(), from_cp1251(bytes)};
    return {from_cp1251(bytes.left(cr)), from_cp1251(bytes.mid(cr + 1))};
}

// A broken promise of a reader ends the run as a crash would.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}
