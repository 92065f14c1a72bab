#pragma once
// The simulated instrument's behaviour without the line: one command in, the
// plan of its reply out.
#include "tests/sim/scenario.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace sim {

struct Reply_Plan {
    std::optional<std::string> text;  // the reply without its end marker; none: silence
    std::string bytes;                // what goes on the line
    Milliseconds delay{0};
    int pieces = 1;
    Milliseconds piece_gap{0};
    bool vanish = false;
};

class Instrument_State {
public:
    explicit Instrument_State(Scenario scenario);

    // `command` comes without its CR; an empty one gets no reply.
    Reply_Plan answer(const std::string& command);

private:
    Reply_Plan plan_for(const std::string& command);
    std::optional<std::string> data_for(const std::string& word);
    std::string measurement();
    const Tube_Readings& readings_of(int row) const;
    const Override* override_for(const std::string& word) const;

    Scenario scenario_;
    int commands_ = 0;
    std::map<std::string, int> occurrences_;
    std::string last_word_;
    int load_ = 0;
    int step_ = 0;  // "M" since the last "T"
    void begin_key_wait();
    bool key_found_pressed();

    int key_polls_ = 0;
    bool key_down_ = false;      // at the last "K"
    bool key_reported_ = false;  // in this wait
    std::chrono::steady_clock::time_point key_wait_began_ = std::chrono::steady_clock::now();
    bool after_e_ = false;
    int cover_polls_ = 0;
    bool cover_open_ = false;
    bool tubes_in_ = false;
    int reference_searches_ = 0;
};

} // namespace sim
