#pragma once
// A USB-serial adapter that can be pulled out and plugged in again: COM101
// (ttyUSB0) in a port list of its own, whose device leads to a simulated
// instrument. Unplugged, COM101 leaves the list and its device is gone.
#include "tests/sim_ports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class Sim_Usb_Port {
public:
    static constexpr int com = 101;

    Sim_Usb_Port() : ports_(sources(dir_.path())) { QDir(dir_.path()).mkpath("dev"); }

    void plug(const sim::Simulated_Instrument& instrument)
    {
        QDir(dir_.path()).mkpath("sys/ttyUSB0/device/driver");
        QFile::remove(device());
        QFile::link(QString::fromStdString(instrument.port()), device());
    }

    void unplug()
    {
        QDir(dir_.path() + "/sys/ttyUSB0").removeRecursively();
        QFile::remove(device());
    }

private:
    static Serial_Port_Sources sources(const QString& root)
    {
        QDir(root).mkpath("sys");
        Serial_Port_Sources s;
        s.sys_class_tty = root + "/sys";
        s.dev = root + "/dev";
        return s;
    }
    QString device() const { return dir_.path() + "/dev/ttyUSB0"; }

    QTemporaryDir dir_;
    Sim_Ports ports_;
};
