// The simulated instrument as a program, for trying Zuna without an
// instrument: prints the path of its serial port (and writes it to
// --port-file), answers until it is stopped, and with --verbose logs every
// command and reply to standard error. Without options it is a bench (see
// bench_scenario.h); the options below change that.
#include "tests/sim/bench_scenario.h"
#include "tests/sim/simulated_instrument.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

const char* const Options =
    "  --profile \"ZUNA V4.4\"      the instrument model (\"ZUNA V3.0\" .. \"ZUNA V4.4\"); V4.4 by default\n"
    "  --port-file PATH           write the path of the serial port to PATH\n"
    "  --readings FAM,HEX,ROX,CY5 every tube reads these values; by default the tubes read a\n"
    "                             fixed mix of positive, negative and doubtful samples, and\n"
    "                             background tubes at positions 11 and 12 of every load\n"
    "  --key-at N                 the N-th poll of each wait finds the key pressed, once (0: never);\n"
    "                             by default the key is pressed once per wait, a second after it began\n"
    "  --bad-link                 the link check reports a bad USB link\n"
    "  --self-test N              the first N commands find the instrument in its self-test\n"
    "  --verbose                  every command and reply on standard error\n";

int usage(const char* program, int status)
{
    std::fprintf(status == 0 ? stdout : stderr, "usage: %s [options]\n%s", program, Options);
    return status;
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
    sim::Scenario scenario = sim::bench_scenario();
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
                    return usage(argv[0], 2);
                scenario.repeating.clear();
            } else if (option == "--key-at" && has_value) {
                scenario.key_press_at = std::atoi(argv[++i]);
                scenario.key_press_after = {};
            } else if (option == "--help")
                return usage(argv[0], 0);
            else if (option == "--self-test" && has_value)
                scenario.self_test_commands = std::atoi(argv[++i]);
            else if (option == "--bad-link")
                scenario.link_status = 1;
            else if (option == "--verbose")
                verbose = true;
            else
                return usage(argv[0], 2);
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
