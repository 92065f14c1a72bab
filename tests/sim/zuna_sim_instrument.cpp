// The simulated instrument as a program, for trying Zuna without an
// instrument: prints the path of its serial port (and writes it to
// --port-file), answers until it is stopped, and with --verbose logs every
// command and reply to standard error.
//
//   zuna_sim_instrument [--profile "ZUNA V4.4"] [--port-file PATH]
//                       [--readings FAM,HEX,ROX,CY5] [--key-at N]
//                       [--bad-link] [--self-test N] [--verbose]
#include "tests/sim/simulated_instrument.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--profile \"ZUNA V4.4\"] [--port-file PATH] [--readings FAM,HEX,ROX,CY5]\n"
                 "          [--key-at N] [--bad-link] [--self-test N] [--verbose]\n",
                 program);
    return 2;
}

bool read_readings(const std::string& text, sim::Tube_Readings& readings)
{
    std::istringstream in(text);
    std::string item;
    for (size_t k = 0; k < readings.size() && std::getline(in, item, ','); ++k) {
        char* end = nullptr;
        readings[k] = std::strtoll(item.c_str(), &end, 10);
        if (end == item.c_str() || *end)
            return false;
    }
    return true;
}

std::string shown(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    sim::Scenario scenario;
    scenario.other_tubes = {1200, 900, 700, 500};
    std::string port_file;
    bool verbose = false;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string option = argv[i];
            const bool has_value = i + 1 < argc;
            if (option == "--profile" && has_value)
                scenario.profile = sim::profile(argv[++i]);
            else if (option == "--port-file" && has_value)
                port_file = argv[++i];
            else if (option == "--readings" && has_value) {
                if (!read_readings(argv[++i], scenario.other_tubes))
                    return usage(argv[0]);
            } else if (option == "--key-at" && has_value)
                scenario.key_press_at = std::atoi(argv[++i]);
            else if (option == "--self-test" && has_value)
                scenario.self_test_commands = std::atoi(argv[++i]);
            else if (option == "--bad-link")
                scenario.link_status = 1;
            else if (option == "--verbose")
                verbose = true;
            else
                return usage(argv[0]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }

    sigset_t stop;
    sigemptyset(&stop);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stop, s);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // before the serving thread starts

    sim::Simulated_Instrument instrument(scenario);
    std::cout << instrument.port() << std::endl;
    if (!port_file.empty()) {
        const std::string partial = port_file + ".part";
        std::ofstream(partial) << instrument.port() << '\n';
        std::rename(partial.c_str(), port_file.c_str());
    }

    size_t logged = 0;
    const timespec tick{0, 100'000'000};
    while (sigtimedwait(&stop, nullptr, &tick) < 0) {
        if (!verbose)
            continue;
        const auto transcript = instrument.transcript();
        for (; logged < transcript.size(); ++logged) {
            const sim::Transcript_Entry& e = transcript[logged];
            std::fprintf(stderr, "> %s\n< %s\n", shown(e.command).c_str(),
                         e.reply ? shown(*e.reply).c_str() : "(no reply)");
        }
    }
    return 0;
}
