#pragma once
// What the detection worker and the detection dialog share while a run goes
// on: flags as atomics, texts whole under a lock. The worker polls them
// between its commands; the dialog's reply handler and buttons set them.
// Everything else of the run belongs to the user-interface thread.
#include <QString>

#include <atomic>
#include <mutex>

// A text that two threads read and write whole.
class Shared_Text {
public:
    explicit Shared_Text(QString text = {}) : text_(std::move(text)) {}

    QString get() const
    {
        std::lock_guard lock(mutex_);
        return text_;
    }
    void set(const QString& text)
    {
        std::lock_guard lock(mutex_);
        text_ = text;
    }

private:
    mutable std::mutex mutex_;
    QString text_;
};

struct Detection_Signals {
    std::atomic<bool> No_Answer{false};           // the last command went unanswered
    std::atomic<bool> Key_Pressed{false};         // the instrument's key, or Ok in its place
    std::atomic<bool> Cover_Open{false};
    std::atomic<bool> Wait_Key{false};            // from a load's "T" to its end
    std::atomic<bool> Ok_Pressed{false};          // Ok stood in for the key
    std::atomic<bool> Restart_Cycle{false};       // Back: the load starts again
    std::atomic<bool> Repeat_Positioning{false};
    std::atomic<bool> Position_Check_Ok{false};
    std::atomic<bool> Send_N_Command{false};      // a tube of the load seems missing
    std::atomic<bool> All_Measured{false};
    std::atomic<int> First_Frame{0};              // the animation's next frames
    std::atomic<int> Last_Frame{0};

    // "4.4", "3.3" ...; empty until an identity that names a version. A new
    // dialog starts empty, so one instrument's version never carries over.
    Shared_Text Meas_Device_Version;
    Shared_Text Protocol_Number;
    Shared_Text Cmd_T_Param;                      // "first last" tube labels of the load
    Shared_Text Cmd_W_Param1{QStringLiteral("0")};  // percent of the protocol measured
    Shared_Text Cmd_W_Param2{QStringLiteral("0")};  // percent of the load measured
    Shared_Text Cmd_N_Param;                      // position of a missing tube
};
