#pragma once
// The detection worker: the run's whole command sequence, load by load of
// twelve tubes. It paces the instrument, waits for the key and the cover,
// and hands every reply to the dialog's reply handler in the user-interface
// thread, which sets the flags it polls. It never touches a window, and
// every wait ends as soon as it is asked to stop; after that it sends
// nothing more.
#include "platform/threads/tthread.h"
#include "run/detection_signals.h"
#include "run/device_identity.h"

#include <QString>
#include <QStringList>

class TMSComm;

// What the worker hands to the user-interface thread; each call runs there
// while the worker waits.
class Detection_Hand_Overs {
public:
    virtual void Answer_Sync(bool no_answer, const QString& command, const QString& reply) = 0;
    virtual void Stop_Wait_Timer() = 0;  // an animation is due
    virtual void Paint_Channels() = 0;   // a measurement is due
    virtual void Show_Device_Identity(const Device_Identity& identity) = 0;

protected:
    ~Detection_Hand_Overs() = default;
};

class Meas_Cycle : public TThread {
public:
    // `com_port` reopens the port when it was lost and the operator goes on.
    Meas_Cycle(Detection_Hand_Overs& form, Detection_Signals& shared, TMSComm& port, int com_port);
    ~Meas_Cycle() override;

protected:
    void Execute() override;

private:
    void Measure_Loads();
    // From the load's "T" to its end; true when Back asked for the load again.
    bool Measure_Load();
    // Polls the key until it is pressed; true when Back asked for the load again.
    bool Wait_For_Key(bool back_restarts);
    void Position_Carousel();
    void Measure_Tubes(int positioning_mode);

    void Send(const QString& word, const QStringList& arguments = {});
    // Sends once more on "?" or a wrong echo, then hands the reply (or its
    // absence) on. Nothing is sent while an unanswered command waits for the
    // operator, or once the worker is asked to stop.
    void Send_Meas_Command(const QString& command);
    void Synchronized(void (Detection_Hand_Overs::*call)());

    Detection_Hand_Overs& form_;
    Detection_Signals& s_;
    TMSComm& port_;
    int com_port_;
};
