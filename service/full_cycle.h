#pragma once
// The service console's worker: whole measuring cycles with their chart,
// continuous measurement, the repeated positioner search, the scan around
// the positioner, and the measurements of the threshold check. Every reply
// is shown through the console in the user-interface thread.
#include "platform/threads/tthread.h"
#include "run/detection_signals.h"
#include "service/cycle_evaluation.h"

#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

class TForm1;

// What the console's switches and edits say, for the worker; the console
// writes them as they change.
struct Cycle_Inputs {
    // 0 measuring cycle, 1 continuous measurement, 2 positioner search,
    // 3 measurement around the positioner.
    std::atomic<int32_t> Cycle_Mode{0};
    std::atomic<bool> Cycle_Flag{true};     // the next pass of mode 3 is its first
    std::atomic<int32_t> Cycle_Count{0};    // positions per cycle
    std::atomic<int32_t> Cycle_Divider{0};  // motor steps of a full turn
    std::atomic<int32_t> Cycle_Step{0};     // start offset in motor steps
    // The toggles of modes 1 to 3, and the threshold check's button.
    std::atomic<bool> Continue_Down{false};
    std::atomic<bool> Search_Down{false};
    std::atomic<bool> Step_Down{false};
    std::atomic<bool> Test_Down{false};
    // A measuring cycle runs: from its start until the last of its repeats
    // and of the threshold check's measurements ends.
    std::atomic<bool> Measuring{false};
    Shared_Text Search_Steps{QStringLiteral("1")};  // steps back before each search
    Shared_Text Step_Steps{QStringLiteral("1")};    // steps each side of the positioner

    bool Positions_Released() const { return !Continue_Down && !Search_Down && !Step_Down; }
};

// The threshold check's measurements (rows Fam, Hex, Rox, Cy5), read by the
// check window. The user-interface thread alone uses them: the worker
// reaches them only through its hand-overs.
inline std::array<Position_Values, 4> Cycle_Values{};  // blank tubes
inline std::array<Position_Values, 4> Check_Values{};  // each channel's reference tubes
inline std::array<double, 4> Check_Threshold{};        // counts
inline double Reference_Concentration = 0.001;         // pmol/ul
// 0 while the blank tubes are measured, then the channel + 1 of the reference.
inline std::atomic<int32_t> Reference_Index{0};
// Whole seconds of the last measuring cycle.
inline std::atomic<int32_t> Cycle_Seconds{0};

class Full_cycle : public TThread {
public:
    explicit Full_cycle(TForm1& console);
    ~Full_cycle() override;

    // User-interface thread. Runs the loop once more with the inputs as
    // they are; a start that comes while the worker finishes a pass is kept
    // for when it would wait. The first start begins the thread.
    void Start();
    // User-interface thread: the worker ends at its next wait or exchange.
    void Stop();
    // Waiting for a start.
    bool Idle() const;

protected:
    void Execute() override;

private:
    // Worker side.
    bool Wait_For_Start();
    // One exchange; its reply is shown when it came. With `no_answer` a
    // failed exchange re-opens the port, and a port that cannot be opened
    // stops the mode with a message. Returns the exchange's result.
    bool Exchange(const QString& command, bool no_answer = false);
    bool Failed() const;  // the link failed or the console stops
    void Measuring_Cycle();
    void Continuous_Measurement();
    void Positioner_Search();
    void Around_Positioner();
    bool Hand_Over(const std::function<void()>& call);

    // User-interface side, run through Synchronize.
    void Cycle_Show_Answer(const QString& command, const QString& answer);
    void Cycle_No_Answer();
    void Cycle_Finished();
    void Cycle_Reference_Prompt();
    void Cycle_Store_Values();
    void Release_Mode_Toggle();

    TForm1& console_;
    QString last_answer_;  // the reply of the last exchange that had one
    std::atomic<bool> repeat_cycle_{false};   // Repeat_Cycle: measure the cycle again
    std::atomic<bool> failure_reported_{false};  // this cycle told of a failed link already

    mutable std::mutex start_mutex_;
    std::condition_variable start_wake_;
    bool start_requested_ = false;
    bool stopping_ = false;
    bool idle_ = true;
};
