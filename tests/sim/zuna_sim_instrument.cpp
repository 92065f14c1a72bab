// The simulated instrument as a program, for trying Zuna without an
// instrument: prints the path of its serial port (and writes it to
// --port-file), answers until it is stopped, and with --verbose logs every
// command and reply to standard error. Without options it is a bench (see
// bench_scenario.h); the options below change that.
#include "tests/sim/bench_options.h"
#include "tests/sim/simulated_instrument.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

int usage(const char* program, int status)
{
    std::fprintf(status == 0 ? stdout : stderr, "usage: %s [options]\n%s", program, sim::Bench_Options_Help);
    return status;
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
    sim::Bench_Options options;
    try {
        options = sim::read_bench_options(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return usage(argv[0], 2);
    }
    if (options.help)
        return usage(argv[0], 0);

    sigset_t stop;
    sigemptyset(&stop);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stop, s);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // before the serving thread starts

    sim::Simulated_Instrument instrument(options.scenario);
    std::cout << instrument.port() << std::endl;
    if (!options.port_file.empty()) {
        const std::string partial = options.port_file + ".part";
        std::ofstream(partial) << instrument.port() << '\n';
        std::rename(partial.c_str(), options.port_file.c_str());
    }

    size_t logged = 0;
    const timespec tick{0, 100'000'000};
    while (sigtimedwait(&stop, nullptr, &tick) < 0) {
        if (!options.verbose)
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
