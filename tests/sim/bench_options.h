#pragma once
// The simulated instrument program's command line: the bench
// (bench_scenario.h) as its options change it.
#include "tests/sim/scenario.h"

#include <string>
#include <vector>

namespace sim {

extern const char* const Bench_Options_Help;

struct Bench_Options {
    Scenario scenario;
    std::string port_file;
    bool verbose = false;
    bool help = false;
};

// The arguments after the program's name. Throws std::invalid_argument,
// with a message to show, for an option it does not know or a value it
// cannot read.
Bench_Options read_bench_options(const std::vector<std::string>& args);

} // namespace sim
