#pragma once
// The simulated instrument on a pseudo-terminal: it opens the terminal,
// answers every command written to port() as its scenario says, and keeps a
// transcript of what came and what went back, with times. The port is a
// real serial device for the program: it opens it by path.
#include "tests/sim/instrument_state.h"
#include "tests/sim/scenario.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sim {

struct Transcript_Entry {
    std::chrono::steady_clock::time_point received;
    std::string command;               // without its CR
    std::optional<std::string> reply;  // without its end marker; none: no reply
};

class Simulated_Instrument {
public:
    explicit Simulated_Instrument(Scenario scenario = {});
    ~Simulated_Instrument();
    Simulated_Instrument(const Simulated_Instrument&) = delete;
    Simulated_Instrument& operator=(const Simulated_Instrument&) = delete;

    // The path to open, such as "/dev/pts/3".
    const std::string& port() const { return port_; }
    std::chrono::steady_clock::time_point started() const { return started_; }

    std::vector<Transcript_Entry> transcript() const;
    std::vector<std::string> commands() const;
    // Waits at most `limit` until `count` commands have come; true when they have.
    bool wait_for_commands(std::size_t count, Milliseconds limit) const;

    // The port disappears now, as a USB adapter pulled out.
    void vanish();
    bool vanished() const;

private:
    void serve();
    void handle(const std::string& command);
    bool pause(Milliseconds duration);  // false when stopping or vanishing
    void close_master();

    Instrument_State state_;
    int master_ = -1;
    std::string port_;
    std::chrono::steady_clock::time_point started_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Transcript_Entry> transcript_;
    bool stop_ = false;
    bool vanish_requested_ = false;
    std::atomic<bool> vanished_{false};
    std::thread thread_;
};

} // namespace sim
