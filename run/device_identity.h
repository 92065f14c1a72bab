#pragma once
// The detection dialog's own identity query, beside the run's exchange: the
// instrument's name and version for the status bar, and its serial number.
#include <QString>

#include <chrono>
#include <functional>

class TMSComm;

struct Device_Identity {
    QString name;    // "ZUNA V4.4"; empty when the instrument did not say
    QString serial;  // "SN..."; empty when it did not say
};

// Waits the given time; false when the wait was cut short to stop.
using Identity_Wait = std::function<bool(std::chrono::milliseconds)>;

// "V", then "v" when the reply names the instrument; each reply is read
// once after a fixed wait. A serial error or a stop ends the query with what
// was read so far.
Device_Identity query_device_identity(TMSComm& port, const Identity_Wait& wait);
